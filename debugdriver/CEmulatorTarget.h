// The emulator board as a target back end: the driver's operations mapped
// onto the board's commands through CEmuDebugCtrl, over USB or the serial
// link. Failures leave the link's reason in LastError.
//
// Owned by CDebug; threads as CTargetBackend says. RequestStop only raises
// the session's stop request: the run loop on the running thread halts the
// board, so the link is never used by two threads at once.
#pragma once

#include "common/TextIds.h"
#include "debugdriver/CEmuDebugCtrl.h"
#include "debugdriver/CTargetBackend.h"

class CEmulatorTarget : public CTargetBackend {
public:
    // `breakpoints` is the driver's table; `windows` the creation record's panes.
    CEmulatorTarget(CEmuDebugCtrl& control, Output output, DEBUG_BP* breakpoints,
                    const DEBUG_CREATE_INFO* windows, WindowHandle frameWindow);

    TargetCapabilities Capabilities() const override;
    int ModuleTextId() const override { return zelt::text::EmulatorModule; }
    bool Open(int32_t extendedInstructions) override;
    void Close(int32_t how) override;
    std::string LastError() const override { return control_.LastError(); }

    bool ReadPC(int32_t& pc) override { return control_.ReadPC(pc); }
    bool WritePC(int32_t pc) override { return control_.WritePC(pc); }
    bool Step() override { return control_.Step(); }
    bool Reset() override { return control_.ResetTarget(); }
    bool Run(CSessionState& session) override;
    void RequestStop() override {}
    bool IsRunning() const override { return false; }
    bool IsSleeping() const override { return false; }

    bool SetBreakpoint(int number, const DEBUG_BP& row) override;
    bool ClearBreakpoint(int number, const DEBUG_BP&) override;
    bool ClearAllBreakpoints() override { return control_.ClearAllBreakpoints(); }

    bool ReadProgram(uint32_t address, uint8_t* buffer, size_t length) override;
    bool WriteProgram(uint32_t address, const uint8_t* bytes, size_t length) override;
    bool ReadData(uint32_t address, uint8_t* buffer, size_t length) override;
    bool WriteData(uint32_t address, const uint8_t* bytes, size_t length) override;
    bool ReadRegister(uint32_t address, uint8_t& value) override;
    bool WriteRegister(uint32_t address, uint8_t value) override;

protected:
    // Connects and, for a board that is not configured yet, configures it.
    bool ConnectBoard(int connectingText, int failedText, int connectedText);

    CEmuDebugCtrl& control_;
    Output output_;

private:
    DEBUG_BP* breakpoints_;
    const DEBUG_CREATE_INFO* windows_;
    WindowHandle frameWindow_;
};
