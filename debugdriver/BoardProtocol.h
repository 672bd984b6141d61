// The emulator board's byte protocol, as both ends speak it: the driver's
// emulator control and the virtual board. One definition, so that the two
// can never drift apart. Plain constants, any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace driver::board {

// Register prefixes of the board's command interface.
constexpr uint8_t kExecute = 0x20;
constexpr uint8_t kFunction = 0x21;
constexpr uint8_t kAddressLow = 0x22;
constexpr uint8_t kAddressHigh = 0x23;
constexpr uint8_t kAddressUpper = 0x24;
constexpr uint8_t kData = 0x25;
constexpr uint8_t kData2 = 0x26;
constexpr uint8_t kResult0 = 0x42;
constexpr uint8_t kResult1 = 0x43;
constexpr uint8_t kResult2 = 0x44;
constexpr uint8_t kDataOrAck = 0x45;
constexpr uint8_t kStatus = 0x48;
constexpr uint8_t kIdentify = 0xE0;

// Function codes, written to kFunction before kExecute.
enum Function : uint8_t {
    kHalt = 1,
    kReset = 2,
    kStep = 3,
    kRun = 4,
    kReadPc = 5,
    kWritePc = 6,
    kReadSpecial = 7,
    kWriteSpecial = 8,
    kSetBreakpoint = 9,
    kClearBreakpoint = 10,
    kReadData = 11,
    kWriteData = 12,
    kReadProgramByte = 13,
    kWriteProgramByte = 14,
    kWriteProgramBlock = 16,
    kReadProgramBlock = 17,
    kReadDataBlock = 18,
};

// Configuration frames: kFrameAddress, function, payload, CRC-16/MODBUS low
// byte first. An exception answer sets bit 7 of the function.
constexpr uint8_t kFrameAddress = 0xA7;
constexpr uint8_t kConfigData = 0x64;
constexpr uint8_t kConfigMode = 0x65;
constexpr uint8_t kConfigFinish = 0x66;
constexpr uint8_t kConfigBegin = 0x67;
constexpr uint8_t kFrameException = 0x80;
constexpr uint8_t kExceptionBadData = 3;
constexpr uint8_t kExceptionBusy = 6;

// Appends the frame's CRC-16/MODBUS, low byte first.
void AppendFrameCrc(std::vector<uint8_t>& frame);

} // namespace driver::board
