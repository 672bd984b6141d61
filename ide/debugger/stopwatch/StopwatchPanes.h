// The Stopwatch pane as the stopwatch component declares it to the frame
// (PaneDecl); the debugger's other panes are in DebugPanes.h.
#pragma once

#include "ide/debugger/DebugPanes.h"

namespace zelt {

PaneTable StopwatchPanes(const DebugPaneHost& host);

} // namespace zelt
