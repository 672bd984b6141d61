/*
 * Drives one FTDI channel through libftdi. Open numbers every attached device's channels with
 * NumberFtdiChannels and opens the chosen one into a fresh context, which context_ holds until
 * Close succeeds. Every other call returns kInvalidHandle without it.
 */
#include "debugdriver/link/CFtdiUsbDevice.h"

#include "debugdriver/link/FtdiChannels.h"

#include <algorithm>
#include <chrono>
#include <ftdi.h>
#include <libusb.h>
#include <thread>
#include <vector>

namespace {

// Where each attached FTDI device sits; `devices` keeps the USB library's
// handles in the same order.
std::vector<driver::FtdiDeviceSite> SitesOf(ftdi_device_list* list,
                                            std::vector<libusb_device*>& devices) {
    std::vector<driver::FtdiDeviceSite> sites;
    for (ftdi_device_list* entry = list; entry; entry = entry->next) {
        libusb_device_descriptor descriptor{};
        // A device whose descriptor cannot be read is skipped in both vectors, so sites and
        // devices stay index-aligned.
        if (libusb_get_device_descriptor(entry->dev, &descriptor) != 0)
            continue;
        driver::FtdiDeviceSite site;
        site.product = descriptor.idProduct;
        site.bus = libusb_get_bus_number(entry->dev);
        uint8_t ports[8] = {};
        // A negative depth (a libusb error) gives an empty port path instead of a negative length.
        const int depth = libusb_get_port_numbers(entry->dev, ports, sizeof ports);
        site.ports.assign(ports, ports + std::max(depth, 0));
        site.address = libusb_get_device_address(entry->dev);
        sites.push_back(std::move(site));
        devices.push_back(entry->dev);
    }
    return sites;
}

} // namespace

// Close frees the context itself on success. On kIoError it keeps the context, so it is freed
// here.
CFtdiUsbDevice::~CFtdiUsbDevice() {
    // At the end the context goes whether or not the device closed.
    if (Close() == kIoError)
        ftdi_free(context_);
}

uint32_t CFtdiUsbDevice::Open(int index) {
    // Close on no device returns kInvalidHandle, which does not stop the open.
    if (Close() == kIoError)
        return kDeviceNotOpened; // the old handle is still held
    ftdi_context* context = ftdi_new();
    if (!context)
        return kDeviceNotOpened;
    // Vendor and product 0: every product id of the FTDI vendor that the
    // library knows, in one list.
    ftdi_device_list* list = nullptr;
    uint32_t result = kDeviceNotFound;
    // A negative index, no devices or an enumeration error all leave kDeviceNotFound.
    if (index >= 0 && ftdi_usb_find_all(context, &list, 0, 0) > 0) {
        std::vector<libusb_device*> devices;
        const std::vector<driver::FtdiChannel> channels =
            driver::NumberFtdiChannels(SitesOf(list, devices));
        if (static_cast<size_t>(index) < channels.size()) {
            const driver::FtdiChannel& channel = channels[static_cast<size_t>(index)];
            // channel.channel counts from INTERFACE_A, so 1 selects INTERFACE_B.
            ftdi_set_interface(context, static_cast<ftdi_interface>(INTERFACE_A + channel.channel));
            if (ftdi_usb_open_dev(context, devices[channel.device]) == 0)
                result = kOk;
        }
    }
    ftdi_list_free(&list);
    if (result != kOk) {
        ftdi_free(context);
        return result;
    }
    context_ = context;
    // Mask 0xFF with BITMODE_RESET puts the chip back in its default mode; the result is not
    // checked.
    ftdi_set_bitmode(context_, 0xFF, BITMODE_RESET);
    return kOk;
}

// A handle that did not close is kept, so that closing can be tried again.
uint32_t CFtdiUsbDevice::Close() {
    if (!context_)
        return kInvalidHandle;
    if (ftdi_usb_close(context_) != 0)
        return kIoError;
    ftdi_free(context_);
    context_ = nullptr;
    return kOk;
}

uint32_t CFtdiUsbDevice::Read(uint8_t* buffer, size_t count, size_t& moved) {
    moved = 0;
    if (!context_)
        return kInvalidHandle;
    // libftdi returns what the chip holds at once; the read timeout is ours.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(readTimeoutMs_);
    // Example: count 64 with 20 bytes ready, then none. Each empty read sleeps 200 µs until 64
    // arrive or readTimeoutMs_ passes. A timeout still returns kOk with moved below count.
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
    // There is one call and no retry, so moved may be below count while the result is kOk.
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
    // readTimeoutMs_ bounds the loop in Read; the context fields are libftdi's per-transfer USB
    // timeouts.
    context_->usb_read_timeout = readMs;
    context_->usb_write_timeout = writeMs;
    return kOk;
}

uint32_t CFtdiUsbDevice::SetLatencyTimer(int milliseconds) {
    if (!context_)
        return kInvalidHandle;
    // The value is cut to one byte, so 300 becomes 44.
    return ftdi_set_latency_timer(context_, static_cast<unsigned char>(milliseconds)) == 0
               ? kOk
               : kIoError;
}
