// One entry of the recent-projects list of CGlobalSettings (owned by it).
#pragma once

#include <string>

namespace zelt {

struct RecentProjectEntry {
    std::string Path;       // absolute path of the project file
    std::string LastOpened; // local time of the last opening, strftime "%c %A"; kept, never shown
};

} // namespace zelt
