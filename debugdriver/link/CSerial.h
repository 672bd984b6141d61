// The serial transport to the emulator board and the OTP writer over
// termios. "COMn" names a device path: the environment variable
// ZELTM16_COMn=PATH points it anywhere (a pseudo-terminal for tests and the
// virtual board); without it COMn is /dev/ttyS(n-1).
//
// Owned by CEmuDebugCtrl. Read and Write hold the access lock for their whole
// duration, so transfers from the caller's thread and the run loop never
// interleave. A failed transfer leaves the port open but purged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

struct SerialConfig {
    int portIndex = 0; // 0 is COM1
    int baudRate = 57600;
    int parityCheck = 1;
    int parity = 1; // 0 none, 1 odd, 2 even
    int dataBits = 8;
    int stopBits = 0; // 0 one, 2 two
    int overlapped = 1;
};

class CSerial {
public:
    static constexpr int kQueueBytes = 1024;
    static constexpr int kTransferWaitMs = 2000;
    static constexpr int kReadIntervalMs = 100;

    CSerial() = default;
    virtual ~CSerial();
    CSerial(const CSerial&) = delete;
    CSerial& operator=(const CSerial&) = delete;

    // "COMn" (n = index + 1) as a device path: $ZELTM16_COMn, else /dev/ttyS<index>.
    static std::string DevicePathFor(int portIndex);

    bool SetConfig(const SerialConfig& config, bool apply);
    bool Open();
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    bool Read(uint8_t* buffer, size_t count);
    bool Write(const uint8_t* bytes, size_t count);
    bool ReadByte(uint8_t& byte) { return Read(&byte, 1); }
    bool WriteByte(uint8_t byte) { return Write(&byte, 1); }

    // How long one transfer may wait for the line (kTransferWaitMs by default).
    void SetTransferWaitMs(int milliseconds) { transferWaitMs_ = milliseconds; }

    const std::string& ErrorText() const { return errorText_; }
    void SetErrorText(std::string text) { errorText_ = std::move(text); }

private:
    bool ApplyLineSettings();
    bool FailCall(const char* operation, int error);
    void PurgeAfterFailure();

    SerialConfig config_;
    int fd_ = -1;
    int transferWaitMs_ = kTransferWaitMs;
    std::mutex access_;
    std::string errorText_;
};
