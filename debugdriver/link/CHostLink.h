// The byte channel to the emulator board and the OTP writer: picks USB (port
// type 3) or the serial port (port type 0) from the settings and moves bytes
// over it. The serial link paces its transfers as the board's serial
// receiver needs: each byte sent or received is followed by 400 us before the
// next transfer begins, and Pause adds a further 400 us. The pause runs out
// while the caller prepares the next transfer, and the wait for what is left
// sleeps (with fine timer slack) instead of spinning. USB sends a whole
// frame at once. Any
// other port type is refused: it cannot be connected, every transfer fails
// and the error text names the port type, so that every command of the
// emulator control fails alike instead of some pretending to succeed.
//
// Owned by CEmuDebugCtrl; the serial transfers serialise themselves, USB
// transfers are never overlapped by the emulator control.
#pragma once

#include "debugdriver/link/CSerial.h"
#include "debugdriver/link/USB.h"

#include <atomic>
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

    // One more pacing interval before the next serial transfer.
    void Pause();
    // A byte the board sends now is left to be read later with the bytes
    // after it; the pace is kept as if it had been read now.
    void DeferReceive();
    // Reads `count` bytes whose receives were deferred, at once.
    bool ReceiveDeferred(uint8_t* buffer, size_t count);

    USB& Usb() { return usb_; }
    CSerial& Serial() { return serial_; }

private:
    void AwaitPace();
    void StartPace();

    int portType_ = kPortUsb;
    // When the next serial transfer may begin, in steady-clock nanoseconds.
    std::atomic<int64_t> readyAt_{0};
    int portIndex_ = 0;
    int baudRate_ = 115200;
    USB usb_;
    CSerial serial_;
};
