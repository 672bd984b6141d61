// The Build menu's commands: build, stop, the build settings and the walk
// through the error lines of the output pane.
//
// GUI thread only. The controller and the output pane must outlive the
// frame's actions.
#pragma once

#include "ide/commands/CommandDecl.h"

#include <functional>

namespace zelt {

class CBuildController;
class COutputBar;

struct BuildCommandHost {
    CBuildController* builder = nullptr;
    COutputBar* output = nullptr;
    std::function<bool()> projectOpen;
};

CommandTable BuildCommands(BuildCommandHost host);

} // namespace zelt
