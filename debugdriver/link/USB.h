// The USB transport to the emulator board and the OTP writer: a D2XX-like
// device (CUsbDevice) with the board's probe, single-byte transfers with
// their error texts, and whole-frame reads and writes.
//
// A handle is kept until the device really closes: a Close that fails leaves
// the link open, so that it can be closed again.
//
// Owned by CEmuDebugCtrl; used by one thread at a time (the emulator control
// never overlaps USB transfers). The error text holds the reason of the last
// failure in the current language.
#pragma once

#include "debugdriver/link/CUsbDevice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class USB {
public:
    static constexpr uint8_t kAcknowledge = 0x88;
    static constexpr int kDefaultTimeoutMs = 1000;

    USB();
    // With the devices `makeDevice` makes at each connect instead of the
    // environment's.
    explicit USB(std::function<std::unique_ptr<CUsbDevice>()> makeDevice);
    virtual ~USB();

    bool Connect();
    bool Close();
    bool IsOpen() const { return device_ && device_->IsOpen(); }
    bool Purge();
    bool PurgeQuiet();
    bool SetTimeouts(int readMs, int writeMs);
    bool SetLatency(int milliseconds);
    bool ReadByte(uint8_t& byte);
    bool WriteByte(uint8_t byte);
    bool Write(const uint8_t* bytes, size_t count);
    bool Read(uint8_t* buffer, size_t count);
    bool Command(uint8_t byte);
    bool Ack();
    bool Probe();

    const std::string& ErrorText() const { return errorText_; }
    void SetErrorText(std::string text) { errorText_ = std::move(text); }
    uint32_t Status() const { return status_; }

private:
    bool Fail(int textId);
    bool CloseDevice();

    std::function<std::unique_ptr<CUsbDevice>()> makeDevice_;
    std::unique_ptr<CUsbDevice> device_;
    uint32_t status_ = 0;
    size_t written_ = 0;
    size_t read_ = 0;
    std::string errorText_;
};
