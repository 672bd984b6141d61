// The simulator library loaded the way the debug driver loads it: by name
// from this program's folder, a zero-filled TargetOps table owned here, the
// Output callback put into it before and after InstallTarget, then TargetOpen
// with 262144 bytes of program memory. Close (also on destruction) calls
// TargetClose and unloads the library. The tool exports (cycle counter, data
// memory view) are taken when the library has them.
#pragma once

#include "simulator/ToolExports.h"
#include "simulator/TargetOps.h"

#include <string>

namespace pemsim_run {

class CSimulatorLibrary {
public:
    static constexpr int32_t kProgramMemorySize = 262144; // bytes

    CSimulatorLibrary() = default;
    ~CSimulatorLibrary();
    CSimulatorLibrary(const CSimulatorLibrary&) = delete;
    CSimulatorLibrary& operator=(const CSimulatorLibrary&) = delete;

    // False with `error` set when the library or its export cannot be had or
    // the machine cannot be opened.
    bool Load(const std::string& path, TargetOutputFn output, bool extended, std::string* error);
    void Close();

    const TargetOps& Ops() const { return ops_; }
    // Instruction cycles since the last reset; 0 from a library without the export.
    uint64_t Cycles() const { return cycleCount_ != nullptr ? cycleCount_() : 0; }
    bool CountsCycles() const { return cycleCount_ != nullptr; }
    // The 4096 data bytes, or null from a library without the export.
    const uint8_t* DataMemory() const { return dataMemory_; }

private:
    void* handle_ = nullptr;
    bool open_ = false;
    TargetOps ops_{};
    CycleCountFn cycleCount_ = nullptr;
    const uint8_t* dataMemory_ = nullptr;
};

} // namespace pemsim_run
