// A real FTDI USB-serial device through libftdi1, opened by its index in one
// numbering of every attached FTDI device and channel (FtdiChannels.h).
#pragma once

#include "debugdriver/link/CUsbDevice.h"

struct ftdi_context;

class CFtdiUsbDevice : public CUsbDevice {
public:
    CFtdiUsbDevice() = default;
    ~CFtdiUsbDevice() override;
    CFtdiUsbDevice(const CFtdiUsbDevice&) = delete;
    CFtdiUsbDevice& operator=(const CFtdiUsbDevice&) = delete;

    uint32_t Open(int index) override;
    uint32_t Close() override;
    bool IsOpen() const override { return context_ != nullptr; }
    uint32_t Read(uint8_t* buffer, size_t count, size_t& moved) override;
    uint32_t Write(const uint8_t* bytes, size_t count, size_t& moved) override;
    uint32_t Purge(uint32_t mask) override;
    uint32_t SetTimeouts(int readMs, int writeMs) override;
    uint32_t SetLatencyTimer(int milliseconds) override;

private:
    ftdi_context* context_ = nullptr;
    int readTimeoutMs_ = 1000;
};
