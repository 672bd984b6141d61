// The simulator library's second export, beside InstallTarget: the machine's
// instruction-cycle counter, for the tools that time a run in cycles (the
// command-line runner's trace and figures). It stays outside the TargetOps
// table, whose fixed layout the debug driver shares. Found with dlsym under
// kCycleCountExport; a library without it is an older one that cannot tell.
//
// Call it only while no instruction executes (between steps, after a run).
#pragma once

#include <cstdint>

extern "C" {
typedef uint64_t (*CycleCountFn)();
}

inline constexpr const char* kCycleCountExport = "PemsimCycleCount";
