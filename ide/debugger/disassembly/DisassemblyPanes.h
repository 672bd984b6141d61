// The Disassembly pane as the disassembly component declares it to the
// frame (PaneDecl): made when first shown, also during a session.
#pragma once

#include "ide/debugger/DebugPanes.h"

namespace zelt {

PaneTable DisassemblyPanes(const DebugPaneHost& host);

} // namespace zelt
