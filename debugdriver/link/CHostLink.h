// The byte channel to the emulator board and the OTP writer: picks USB (port
// type 3) or the serial port (port type 0) from the settings and moves bytes
// over it. The serial link paces every byte with a 400 us busy wait, which
// the board's serial receiver needs; USB sends a whole frame at once. Any
// other port type is refused: it cannot be connected, every transfer fails
// and the error text names the port type, so that every command of the
// emulator control fails alike instead of some pretending to succeed.
//
// Owned by CEmuDebugCtrl; the serial transfers serialise themselves, USB
// transfers are never overlapped by the emulator control.
#pragma once

#include "debugdriver/link/CSerial.h"
#include "debugdriver/link/USB.h"

#include <cstdint>
#include <string>

class CHostLink {
public:
    static constexpr int kPortSerial = 0;
    static constexpr int kPortUsb = 3;
    static constexpr int kPacingMicroseconds = 400;

    void SetPort(int portType, int portIndex, int baudRate);
    int PortType() const { return portType_; }
    bool IsUsb() const { return portType_ == kPortUsb; }
    bool IsSerial() const { return portType_ == kPortSerial; }
    bool IsKnownPort() const { return IsUsb() || IsSerial(); }

    bool LinkConnect();
    bool LinkClose();
    bool LinkIsOpen() const;
    std::string LinkErrorText() const;
    void SetLinkErrorText(const std::string& text);

    bool SendByte(uint8_t byte);
    bool ReceiveByte(uint8_t& byte);
    bool SendBlock(const uint8_t* bytes, size_t count);
    bool ReceiveBlock(uint8_t* buffer, size_t count);

    // The busy wait of the serial link, in units of 10 us.
    static void Pause(int tensOfMicroseconds = kPacingMicroseconds / 10);

    USB& Usb() { return usb_; }
    CSerial& Serial() { return serial_; }

private:
    int portType_ = kPortUsb;
    int portIndex_ = 0;
    int baudRate_ = 115200;
    USB usb_;
    CSerial serial_;
};
