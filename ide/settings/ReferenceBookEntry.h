// One document of the reference-book pane, listed in Global.ini under "Books"
// (owned by CGlobalSettings).
#pragma once

#include <string>

namespace zelt {

struct ReferenceBookEntry {
    std::string Path;     // as written in the file: absolute or relative to the program folder
    std::string FullPath; // Path made absolute against the program folder (native separators)
    std::string Title;    // the name the pane shows
    int PaneData = 0;     // the reference-book pane's own bookkeeping; 0 after loading
};

} // namespace zelt
