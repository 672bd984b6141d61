// The OTP writer as a target back end: the same link and connect step as
// the emulator board, program memory read and written in blocks (whatever
// the space), and nothing else: it neither executes nor holds breakpoints.
// Large reads and every write get 20 s transfer timeouts, as programming a
// part takes time.
//
// Owned by CDebug; used on the caller's thread.
#pragma once

#include "common/TextIds.h"
#include "debugdriver/CEmulatorTarget.h"

class COtpWriterTarget : public CEmulatorTarget {
public:
    static constexpr int kLongTimeoutMs = 20000;

    using CEmulatorTarget::CEmulatorTarget;

    TargetCapabilities Capabilities() const override;
    int ModuleTextId() const override { return zelt::text::OtpWriterModule; }
    bool Open(int32_t extendedInstructions) override;

    bool ReadPC(int32_t&) override { return false; }
    bool WritePC(int32_t) override { return false; }
    bool Step() override { return false; }
    bool Reset() override { return false; }
    bool Run(CSessionState&) override { return false; }

    bool SetBreakpoint(int, const DEBUG_BP&) override { return false; }
    bool ClearBreakpoint(int, const DEBUG_BP&) override { return false; }
    bool ClearAllBreakpoints() override { return false; }

    bool ReadProgram(uint32_t address, uint8_t* buffer, size_t length) override;
    bool WriteProgram(uint32_t address, const uint8_t* bytes, size_t length) override;
    bool ReadData(uint32_t address, uint8_t* buffer, size_t length) override {
        return ReadProgram(address, buffer, length);
    }
    bool WriteData(uint32_t address, const uint8_t* bytes, size_t length) override {
        return WriteProgram(address, bytes, length);
    }
    bool ReadRegister(uint32_t, uint8_t&) override { return false; }
    bool WriteRegister(uint32_t, uint8_t) override { return false; }

private:
    // Runs `transfer` with the long timeouts when it is `slow` (on the USB link).
    template <typename Transfer> bool WithLongTimeouts(bool slow, Transfer transfer);
};
