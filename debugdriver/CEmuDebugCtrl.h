// Control of the hardware emulator board and of the OTP writer over the host
// link. This build carries no link transport yet: every operation that needs
// the link fails with "not connected" as its last error, so the driver's
// emulator and OTP rows report a clean failure.
//
// Owned by CDebug; used on the caller's thread.
#pragma once

#include "debugdriver/DriverSettings.h"

#include <atomic>
#include <cstdint>
#include <string>

class CEmuDebugCtrl {
public:
    void SetLinkSettings(const driver::DriverSettings& settings) { m_settings = settings; }

    bool Connect();
    void Disconnect(int32_t how);
    bool IsConnected() const { return false; }
    bool HasBoardToConfigure() const { return false; }
    const std::string& LastError() const { return m_lastError; }

    bool Step();
    bool RunUntilStop(const std::atomic<int32_t>* stopRequested);
    bool Reset();
    bool ReadPC(int32_t& pc);
    bool WritePC(int32_t pc);
    bool SetHardwareBreakpoint(int number, int32_t address);
    bool ClearHardwareBreakpoint(int number);
    bool WriteProgram(int32_t address, const uint8_t* bytes, int32_t length);
    bool ReadProgram(int32_t address, uint8_t* buffer, int32_t length);
    bool WriteData(int32_t address, const uint8_t* bytes, int32_t length);
    bool ReadData(int32_t address, uint8_t* buffer, int32_t length);

private:
    bool NotConnected();

    driver::DriverSettings m_settings;
    std::string m_lastError;
};
