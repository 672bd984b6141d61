// The driver's binding to the simulator library libPemsim.so: loads it from
// the driver's own folder, fills the TargetOps table through InstallTarget,
// opens the simulated chip and maps the driver's operations onto the table,
// reporting each failure in red through Output as a single call.
//
// Owned by CDebug. Run and Step execute on the caller's thread; Stop,
// IsRunning and IsAsleep may be called from another thread meanwhile.
#pragma once

#include "debugdriver/interface/DebugRecords.h"
#include "simulator/TargetOps.h"
#include "simulator/ToolExports.h"

#include <string>

class CSimulatorBackend {
public:
    static constexpr int32_t kProgramMemoryBytes = 262144;

    CSimulatorBackend();
    ~CSimulatorBackend();
    CSimulatorBackend(const CSimulatorBackend&) = delete;
    CSimulatorBackend& operator=(const CSimulatorBackend&) = delete;

    // Folder searched for the library, with a trailing "/"; the driver's own folder by default.
    void SetLibraryFolder(std::string folder) { libraryFolder_ = std::move(folder); }
    static std::string DriverFolder();

    bool Bind(int32_t extendedInstructions, Output output);
    int32_t Unbind();
    bool IsBound() const { return ops_.TargetOpen != nullptr; }

    // Each returns false after writing the failure text (none for Stop).
    bool GetPC(int32_t& pc);
    bool SetPC(int32_t pc);
    bool Step();
    bool Run();
    bool Reset();
    int32_t Stop();
    int32_t IsRunning() const;
    int32_t IsAsleep() const;
    bool SetBreakpoint(uint32_t address, uint32_t hitCount);
    bool ClearBreakpoint(uint32_t address);
    bool ClearAllBreakpoints();
    bool WriteProgram(int32_t address, const uint8_t* bytes, int32_t length);
    bool WriteData(int32_t address, const uint8_t* bytes, int32_t length);
    bool ReadProgram(int32_t address, uint8_t* buffer, int32_t length);
    bool ReadData(int32_t address, uint8_t* buffer, int32_t length);
    bool WriteDataByte(int32_t address, uint8_t value);
    bool ReadDataByte(int32_t address, uint8_t& value);
    // -1 from a library without the cycle counter.
    int64_t CycleCount() const {
        return cycleCount_ != nullptr ? static_cast<int64_t>(cycleCount_()) : -1;
    }

private:
    bool Report(bool ok, const char* failureText);

    TargetOps ops_;
    CycleCountFn cycleCount_ = nullptr;
    void* library_ = nullptr;
    Output output_ = nullptr;
    std::string libraryFolder_;
};
