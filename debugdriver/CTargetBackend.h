// One kind of debug target behind the driver: its memory port, run control,
// breakpoints and what it can do. CDebug adapts the IDE's fixed interface
// onto one back end per session (simulator, emulator board, OTP writer).
//
// Owned by CDebug. Run blocks on the caller's thread (the IDE's worker);
// RequestStop, IsRunning and IsSleeping may be called from another thread
// meanwhile. Failures are false results; a back end that reports its own
// failures (the simulator) leaves LastError empty, a link-based one keeps
// the link's text there for the driver to write.
#pragma once

#include "debugdriver/CMemoryPort.h"
#include "debugdriver/CSessionState.h"
#include "debugdriver/interface/DebugRecords.h"

#include <string>

struct TargetCapabilities {
    int8_t memoryAccess;     // GetMemoryAccess bits: 1 readable, 2 writable
    int32_t maxBreakpoints;  // rows the target can hold
    bool executes;           // run, step, reset and the PC exist
    bool singleByteAccess;   // memory items and registers can be read and written
    bool accessWhileRunning; // memory may be touched while a run is in progress
    // The driver's own run loop watches the run: running and sleeping come
    // from the target's status, and a stop request is taken at its next poll.
    bool driverRunLoop;
};

class CTargetBackend : public CMemoryPort {
public:
    virtual TargetCapabilities Capabilities() const = 0;
    // Id of the module name shown when the session closes.
    virtual int ModuleTextId() const = 0;

    // Opens the target, writing its progress and failure messages.
    virtual bool Open(int32_t extendedInstructions) = 0;
    virtual void Close(int32_t how) = 0;
    virtual std::string LastError() const { return std::string(); }

    virtual bool ReadPC(int32_t& pc) = 0;
    virtual bool WritePC(int32_t pc) = 0;
    virtual bool Step() = 0;
    virtual bool Reset() = 0;
    // Runs until the target stops, a stop is requested through `session` or
    // the target fails; keeps the session's Running/Sleeping state current.
    virtual bool Run(CSessionState& session) = 0;
    virtual void RequestStop() = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsSleeping() const = 0;

    virtual bool SetBreakpoint(int number, const DEBUG_BP& row) = 0;
    virtual bool ClearBreakpoint(int number, const DEBUG_BP& row) = 0;
    virtual bool ClearAllBreakpoints() = 0;

    virtual bool ReadRegister(uint32_t address, uint8_t& value) = 0;
    // Instruction cycles the target executed since its last reset; -1 when
    // it cannot tell (the boards count none). Only while it is stopped.
    virtual int64_t CycleCount() { return -1; }
    virtual bool WriteRegister(uint32_t address, uint8_t value) = 0;
};
