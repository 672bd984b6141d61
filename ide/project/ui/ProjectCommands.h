// The Project menu's commands and the folder commands of the files pane,
// acting on the project tree.
//
// GUI thread only. The tree must outlive the frame's actions.
#pragma once

#include "ide/commands/CommandDecl.h"

#include <functional>

namespace zelt {

class CProjectTree;

struct ProjectCommandHost {
    CProjectTree* tree = nullptr;
    // Before the project closes: ends a debug session after asking; false
    // when the user keeps debugging, and the project stays open.
    std::function<bool()> endDebugging;
};

CommandTable ProjectCommands(ProjectCommandHost host);

} // namespace zelt
