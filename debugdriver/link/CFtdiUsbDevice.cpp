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
            m_context = context;
            ftdi_set_bitmode(m_context, 0xFF, BITMODE_RESET);
            return kOk;
        }
    }
    ftdi_free(context);
    return kDeviceNotFound;
}

uint32_t CFtdiUsbDevice::Close() {
    if (!m_context)
        return kInvalidHandle;
    const int result = ftdi_usb_close(m_context);
    ftdi_free(m_context);
    m_context = nullptr;
    return result == 0 ? kOk : kIoError;
}

uint32_t CFtdiUsbDevice::Read(uint8_t* buffer, size_t count, size_t& moved) {
    moved = 0;
    if (!m_context)
        return kInvalidHandle;
    // libftdi returns what the chip holds at once; the read timeout is ours.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_readTimeoutMs);
    while (moved < count) {
        const int got = ftdi_read_data(m_context, buffer + moved, static_cast<int>(count - moved));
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
    if (!m_context)
        return kInvalidHandle;
    const int sent = ftdi_write_data(m_context, bytes, static_cast<int>(count));
    if (sent < 0)
        return kIoError;
    moved = static_cast<size_t>(sent);
    return kOk;
}

uint32_t CFtdiUsbDevice::Purge(uint32_t mask) {
    if (!m_context)
        return kInvalidHandle;
    int result = 0;
    if (mask & kPurgeRx)
        result |= ftdi_tciflush(m_context);
    if (mask & kPurgeTx)
        result |= ftdi_tcoflush(m_context);
    return result == 0 ? kOk : kIoError;
}

uint32_t CFtdiUsbDevice::SetTimeouts(int readMs, int writeMs) {
    if (!m_context)
        return kInvalidHandle;
    m_readTimeoutMs = readMs;
    m_context->usb_read_timeout = readMs;
    m_context->usb_write_timeout = writeMs;
    return kOk;
}

uint32_t CFtdiUsbDevice::SetLatencyTimer(int milliseconds) {
    if (!m_context)
        return kInvalidHandle;
    return ftdi_set_latency_timer(m_context, static_cast<unsigned char>(milliseconds)) == 0
               ? kOk
               : kIoError;
}
