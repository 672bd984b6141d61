// The simulator library's exports for tools, beside InstallTarget: the
// machine's instruction-cycle counter and a view of its data memory, for
// tools that look at the machine after every instruction (the command-line
// runner's trace, figures and ADC stimulus). They stay outside the TargetOps
// table, whose fixed layout the debug driver shares. Found with dlsym by
// name; a library without them is an older one that cannot tell.
//
// Call them, and read through the view, only on the thread that steps the
// machine and only while no instruction executes. The view holds the 4096
// data bytes as TargetReadDataByte reads them and stays valid while the
// library is loaded.
#pragma once

#include <cstdint>

extern "C" {
typedef uint64_t (*CycleCountFn)();
typedef const uint8_t* (*DataMemoryFn)();
}

inline constexpr const char* kCycleCountExport = "PemsimCycleCount";
inline constexpr const char* kDataMemoryExport = "PemsimDataMemory";
