// A D2XX-like USB device: open by index, close, read, write, purge, timeouts
// and latency timer, each returning a status (0 for success) and the counts
// moved, as the USB transport expects of the device driver.
//
// Two back ends: libftdi1 for real FTDI devices, and a virtual device on a
// local socket chosen by the environment variable ZELTM16_USB_SOCKET=PATH.
// An object serves one device at a time and one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class CUsbDevice {
public:
    static constexpr uint32_t kOk = 0;
    static constexpr uint32_t kInvalidHandle = 1;
    static constexpr uint32_t kDeviceNotFound = 2;
    static constexpr uint32_t kDeviceNotOpened = 3;
    static constexpr uint32_t kIoError = 4;
    static constexpr uint32_t kPurgeRx = 1;
    static constexpr uint32_t kPurgeTx = 2;

    virtual ~CUsbDevice() = default;
    virtual uint32_t Open(int index) = 0;
    virtual uint32_t Close() = 0;
    virtual bool IsOpen() const = 0;
    // Waits up to the read timeout for `count` bytes; `moved` tells how many came.
    virtual uint32_t Read(uint8_t* buffer, size_t count, size_t& moved) = 0;
    virtual uint32_t Write(const uint8_t* bytes, size_t count, size_t& moved) = 0;
    virtual uint32_t Purge(uint32_t mask) = 0;
    virtual uint32_t SetTimeouts(int readMs, int writeMs) = 0;
    virtual uint32_t SetLatencyTimer(int milliseconds) = 0;

    // The virtual device when ZELTM16_USB_SOCKET is set, libftdi1 otherwise.
    static std::unique_ptr<CUsbDevice> Create();
};
