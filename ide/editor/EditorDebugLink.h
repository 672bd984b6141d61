// EditorDebugLink: what the source views need to know of a debug session,
// without the editor depending on the debugger.
//
// The debug session controller installs the hooks when a session opens and
// clears them when it ends; the views call them on the GUI thread only. An
// unset hook answers as if no session were open.
#pragma once

#include <functional>
#include <string>

namespace zelt {

struct EditorDebugLink {
    // 1 when the line (0-based) of the file holds code, 0 when it holds none,
    // negative when the debug information does not know the file.
    std::function<int(const std::string& filePath, int line)> lineHasCode;
    // True while a debug session is open (the "Edit-Debug" context menu).
    std::function<bool()> sessionOpen;

    static EditorDebugLink& Current() {
        static EditorDebugLink link;
        return link;
    }
};

} // namespace zelt
