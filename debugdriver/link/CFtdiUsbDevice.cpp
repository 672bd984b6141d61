#include "debugdriver/link/CFtdiUsbDevice.h"

#include <chrono>
#include <ftdi.h>
#include <thread>

namespace {

constexpr int kFtdiVendor = 0x0403;
// The FTDI chips that carry the boards' USB link: FT232R/FT245R, FT2232, FT232H.
constexpr int kFtdiProducts[] = {0x6001, 0x6010, 0x6014, 0x6015};

} // namespace

uint32_t CFtdiUsbDevice::Open(int index) {
    Close();
    ftdi_context* context = ftdi_new();
    if (!context)
        return kDeviceNotOpened;
    for (const int product : kFtdiProducts) {
        if (ftdi_usb_open_desc_index(context, kFtdiVendor, product, nullptr, nullptr,
                                     static_cast<unsigned>(index)) == 0) {
            context_ = context;
            ftdi_set_bitmode(context_, 0xFF, BITMODE_RESET);
            return kOk;
        }
    }
    ftdi_free(context);
    return kDeviceNotFound;
}

uint32_t CFtdiUsbDevice::Close() {
    if (!context_)
        return kInvalidHandle;
    const int result = ftdi_usb_close(context_);
    ftdi_free(context_);
    context_ = nullptr;
    return result == 0 ? kOk : kIoError;
}

uint32_t CFtdiUsbDevice::Read(uint8_t* buffer, size_t count, size_t& moved) {
    moved = 0;
    if (!context_)
        return kInvalidHandle;
    // libftdi returns what the chip holds at once; the read timeout is ours.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(readTimeoutMs_);
    while (moved < count) {
        const int got = ftdi_read_data(context_, buffer + moved, static_cast<int>(count - moved));
        if (got < 0)
            return kIoError;
        moved += static_cast<size_t>(got);
        if (moved == count || std::chrono::steady_clock::now() >= deadline)
            break;
        if (got == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return kOk;
}

uint32_t CFtdiUsbDevice::Write(const uint8_t* bytes, size_t count, size_t& moved) {
    moved = 0;
    if (!context_)
        return kInvalidHandle;
    const int sent = ftdi_write_data(context_, bytes, static_cast<int>(count));
    if (sent < 0)
        return kIoError;
    moved = static_cast<size_t>(sent);
    return kOk;
}

uint32_t CFtdiUsbDevice::Purge(uint32_t mask) {
    if (!context_)
        return kInvalidHandle;
    int result = 0;
    if (mask & kPurgeRx)
        result |= ftdi_tciflush(context_);
    if (mask & kPurgeTx)
        result |= ftdi_tcoflush(context_);
    return result == 0 ? kOk : kIoError;
}

uint32_t CFtdiUsbDevice::SetTimeouts(int readMs, int writeMs) {
    if (!context_)
        return kInvalidHandle;
    readTimeoutMs_ = readMs;
    context_->usb_read_timeout = readMs;
    context_->usb_write_timeout = writeMs;
    return kOk;
}

uint32_t CFtdiUsbDevice::SetLatencyTimer(int milliseconds) {
    if (!context_)
        return kInvalidHandle;
    return ftdi_set_latency_timer(context_, static_cast<unsigned char>(milliseconds)) == 0
               ? kOk
               : kIoError;
}
