#include "debugdriver/link/CHostLink.h"

#include <chrono>

void CHostLink::SetPort(int portType, int portIndex, int baudRate) {
    m_portType = portType;
    m_portIndex = portIndex;
    m_baudRate = baudRate;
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
        return m_usb.Connect();
    if (IsSerial()) {
        SerialConfig config;
        config.portIndex = m_portIndex;
        config.baudRate = m_baudRate;
        config.parityCheck = 0;
        config.parity = 0;
        config.dataBits = 8;
        config.stopBits = 0;
        config.overlapped = 1;
        m_serial.SetConfig(config, false);
        return m_serial.Open();
    }
    return true;
}

bool CHostLink::LinkClose() {
    if (IsUsb())
        return m_usb.Close();
    if (IsSerial())
        m_serial.Close();
    return true;
}

bool CHostLink::LinkIsOpen() const {
    if (IsUsb())
        return m_usb.IsOpen();
    if (IsSerial())
        return m_serial.IsOpen();
    return true;
}

std::string CHostLink::LinkErrorText() const {
    if (IsUsb())
        return m_usb.ErrorText();
    if (IsSerial())
        return m_serial.ErrorText();
    return std::string();
}

void CHostLink::SetLinkErrorText(const std::string& text) {
    if (IsUsb())
        m_usb.SetErrorText(text);
    else if (IsSerial())
        m_serial.SetErrorText(text);
}

bool CHostLink::SendByte(uint8_t byte) {
    if (IsUsb())
        return m_usb.WriteByte(byte);
    if (!IsSerial())
        return true;
    const bool ok = m_serial.WriteByte(byte);
    Pause();
    return ok;
}

bool CHostLink::ReceiveByte(uint8_t& byte) {
    if (IsUsb())
        return m_usb.ReadByte(byte);
    if (!IsSerial())
        return true;
    const bool ok = m_serial.ReadByte(byte);
    Pause();
    return ok;
}

bool CHostLink::SendBlock(const uint8_t* bytes, size_t count) {
    if (IsUsb())
        return m_usb.Write(bytes, count);
    if (!IsSerial())
        return true;
    for (size_t i = 0; i < count; ++i)
        if (!SendByte(bytes[i]))
            return false;
    return true;
}

bool CHostLink::ReceiveBlock(uint8_t* buffer, size_t count) {
    if (IsUsb())
        return m_usb.Read(buffer, count);
    if (!IsSerial())
        return true;
    for (size_t i = 0; i < count; ++i)
        if (!ReceiveByte(buffer[i]))
            return false;
    return true;
}
