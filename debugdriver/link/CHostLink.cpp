#include "debugdriver/link/CHostLink.h"

#include "common/TextIds.h"
#include "debugdriver/DriverText.h"

#include <chrono>

void CHostLink::SetPort(int portType, int portIndex, int baudRate) {
    portType_ = portType;
    portIndex_ = portIndex;
    baudRate_ = baudRate;
}

void CHostLink::Pause(int tensOfMicroseconds) {
    // A busy wait: the system's sleep granularity is far coarser than 400 us.
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::microseconds(10 * static_cast<int64_t>(tensOfMicroseconds));
    while (std::chrono::steady_clock::now() < until) {
    }
}

bool CHostLink::LinkConnect() {
    if (IsUsb())
        return usb_.Connect();
    if (IsSerial()) {
        SerialConfig config;
        config.portIndex = portIndex_;
        config.baudRate = baudRate_;
        config.parityCheck = 0;
        config.parity = 0;
        config.dataBits = 8;
        config.stopBits = 0;
        config.overlapped = 1;
        serial_.SetConfig(config, false);
        return serial_.Open();
    }
    return false;
}

bool CHostLink::LinkClose() {
    if (IsUsb())
        return usb_.Close();
    if (IsSerial())
        serial_.Close();
    return true;
}

bool CHostLink::LinkIsOpen() const {
    if (IsUsb())
        return usb_.IsOpen();
    if (IsSerial())
        return serial_.IsOpen();
    return false;
}

std::string CHostLink::LinkErrorText() const {
    if (IsUsb())
        return usb_.ErrorText();
    if (IsSerial())
        return serial_.ErrorText();
    return driver::TextOf(zelt::text::UnknownPortType, portType_);
}

void CHostLink::SetLinkErrorText(const std::string& text) {
    if (IsUsb())
        usb_.SetErrorText(text);
    else if (IsSerial())
        serial_.SetErrorText(text);
}

bool CHostLink::SendByte(uint8_t byte) {
    if (IsUsb())
        return usb_.WriteByte(byte);
    if (!IsSerial())
        return false;
    const bool ok = serial_.WriteByte(byte);
    Pause();
    return ok;
}

bool CHostLink::ReceiveByte(uint8_t& byte) {
    if (IsUsb())
        return usb_.ReadByte(byte);
    if (!IsSerial())
        return false;
    const bool ok = serial_.ReadByte(byte);
    Pause();
    return ok;
}

bool CHostLink::SendBlock(const uint8_t* bytes, size_t count) {
    if (IsUsb())
        return usb_.Write(bytes, count);
    if (!IsSerial())
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!SendByte(bytes[i]))
            return false;
    return true;
}

bool CHostLink::ReceiveBlock(uint8_t* buffer, size_t count) {
    if (IsUsb())
        return usb_.Read(buffer, count);
    if (!IsSerial())
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!ReceiveByte(buffer[i]))
            return false;
    return true;
}
