// The debugger's docking panes (DebugPanes.cpp): Watch, RAM, the two ADC
// waves and LCD/LED, each drawing the session's models or the debugger's
// data (CDebuggerData), made when first shown; and what every debugging
// pane's factory may use (DebugPaneHost), also the Stopwatch's and the
// Disassembly's, which their own components declare (StopwatchPanes.h,
// DisassemblyPanes.h).
//
// GUI thread only. What the host names outlives the panes.
#pragma once

#include "ide/commands/PaneDecl.h"

#include <cstdint>
#include <functional>
#include <string>

class QStatusBar;

namespace zelt {

class CDebugSession;
class CDebuggerData;
class CGlobalSettings;
class CProjectMan;

struct DebugPaneHost {
    CDebugSession* session = nullptr;
    CDebuggerData* data = nullptr;
    CGlobalSettings* settings = nullptr;
    CProjectMan* project = nullptr;
    QStatusBar* statusBar = nullptr; // where the Stopwatch shows its figure
    std::string installationFolder;  // holds Cfg/ and INC/
    // The project's chip: its program memory in bytes, and whether it has
    // the extended instructions.
    std::function<uint32_t()> programBytes;
    std::function<bool()> extendedFamily;
};

PaneTable DebugPanes(const DebugPaneHost& host);

} // namespace zelt
