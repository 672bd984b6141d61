// The simulator as a target back end: the driver's operations mapped onto
// the TargetOps table of libPemsim.so through CSimulatorBackend, which
// reports every failure itself.
//
// Owned by CDebug; threads as CTargetBackend says.
#pragma once

#include "common/TextIds.h"
#include "debugdriver/CSimulatorBackend.h"
#include "debugdriver/CTargetBackend.h"

// Holds the simulator backend by value. The Output given at construction reaches the simulator
// only through Bind in Open. Unbind runs on Close and again on destruction, so a target dropped
// while still bound is unbound as well.
class CSimulatorTarget : public CTargetBackend {
public:
    explicit CSimulatorTarget(Output output) : output_(output) {}
    ~CSimulatorTarget() override { simulator_.Unbind(); }

    TargetCapabilities Capabilities() const override;
    int ModuleTextId() const override { return zelt::text::SimulatorModule; }
    bool Open(int32_t extendedInstructions) override;
    // The close mode is ignored; every close unbinds the same way.
    void Close(int32_t) override { simulator_.Unbind(); }

    bool ReadPC(int32_t& pc) override { return simulator_.GetPC(pc); }
    bool WritePC(int32_t pc) override { return simulator_.SetPC(pc); }
    bool Step() override { return simulator_.Step(); }
    bool Reset() override { return simulator_.Reset(); }
    bool Run(CSessionState& session) override;
    void RequestStop() override { simulator_.Stop(); }
    // The backend reports status as an integer; any nonzero value counts as true.
    bool IsRunning() const override { return simulator_.IsRunning() != 0; }
    bool IsSleeping() const override { return simulator_.IsAsleep() != 0; }

    bool SetBreakpoint(int number, const DEBUG_BP& row) override;
    bool ClearBreakpoint(int number, const DEBUG_BP& row) override;
    bool ClearAllBreakpoints() override { return simulator_.ClearAllBreakpoints(); }

    bool ReadProgram(uint32_t address, uint8_t* buffer, size_t length) override;
    bool WriteProgram(uint32_t address, const uint8_t* bytes, size_t length) override;
    bool ReadData(uint32_t address, uint8_t* buffer, size_t length) override;
    bool WriteData(uint32_t address, const uint8_t* bytes, size_t length) override;
    bool ReadRegister(uint32_t address, uint8_t& value) override;
    // The simulator counts cycles, so this replaces the base class's -1.
    int64_t CycleCount() override { return simulator_.CycleCount(); }
    bool WriteRegister(uint32_t address, uint8_t value) override;

private:
    // Used only by Open, which hands it to the backend so the simulator writes its own messages.
    Output output_;
    CSimulatorBackend simulator_;
};
