// The virtual USB device: a byte stream over a local (AF_UNIX) stream socket
// served by the virtual board (vboard --usb PATH). Only index 0 exists.
// Purge drops whatever has arrived and not been read; the latency timer has
// nothing to tune and succeeds.
#pragma once

#include "debugdriver/link/CUsbDevice.h"

#include <string>

class CSocketUsbDevice : public CUsbDevice {
public:
    explicit CSocketUsbDevice(std::string path) : path_(std::move(path)) {}
    ~CSocketUsbDevice() override { Close(); }

    uint32_t Open(int index) override;
    uint32_t Close() override;
    bool IsOpen() const override { return socket_ >= 0; }
    uint32_t Read(uint8_t* buffer, size_t count, size_t& moved) override;
    uint32_t Write(const uint8_t* bytes, size_t count, size_t& moved) override;
    uint32_t Purge(uint32_t mask) override;
    uint32_t SetTimeouts(int readMs, int writeMs) override;
    uint32_t SetLatencyTimer(int) override { return IsOpen() ? kOk : kInvalidHandle; }

private:
    std::string path_;
    int socket_ = -1;
    int readTimeoutMs_ = 1000;
    int writeTimeoutMs_ = 1000;
};
