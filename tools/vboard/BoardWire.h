// The board's side of the byte protocol as data: the register prefixes, the
// function codes with the registers each command must carry, the
// identification answers and the configuration loader's frame constants.
// Written from the protocol's own description, apart from the driver, so
// that the board is a second witness of the driver's frames. Constants and
// pure functions only; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vboard::wire {

// Write registers: a prefix byte followed by its value.
constexpr uint8_t kExecute = 0x20;
constexpr uint8_t kFunction = 0x21;
constexpr uint8_t kAddressLow = 0x22;
constexpr uint8_t kAddressHigh = 0x23;
constexpr uint8_t kAddressUpper = 0x24;
constexpr uint8_t kData = 0x25;
constexpr uint8_t kData2 = 0x26;

// Read registers: the prefix alone, answered with one byte.
constexpr uint8_t kResult0 = 0x42;
constexpr uint8_t kResult1 = 0x43;
constexpr uint8_t kResult2 = 0x44;
constexpr uint8_t kDataOrAck = 0x45;
constexpr uint8_t kStatus = 0x48; // serial link only
constexpr uint8_t kIdentify = 0xE0;

constexpr uint8_t kAcknowledge = 0x88;
constexpr uint8_t kIdentityKind1 = 0x5F;
constexpr uint8_t kIdentityKind2 = 0xF5;
constexpr uint8_t kIdentityUnconfigured = 0x50;

// The status register of the monitor, read as data address over USB.
constexpr uint16_t kStatusAddress = 0x0E0A;
constexpr uint16_t kLastDataAddress = 0x0FFF;
constexpr uint8_t kBreakpointChannels = 8;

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

// Bit i stands for the register prefix 0x22 + i.
constexpr uint8_t kRegAddressLow = 1 << 0;
constexpr uint8_t kRegAddressHigh = 1 << 1;
constexpr uint8_t kRegAddressUpper = 1 << 2;
constexpr uint8_t kRegData = 1 << 3;
constexpr uint8_t kRegData2 = 1 << 4;
constexpr uint8_t kDataAddress = kRegAddressLow | kRegAddressHigh;
constexpr uint8_t kProgramAddress = kDataAddress | kRegAddressUpper;

constexpr uint8_t RegisterBit(uint8_t prefix) {
    return static_cast<uint8_t>(1u << (prefix - kAddressLow));
}

struct FunctionRow {
    uint8_t code;
    const char* name;
    uint8_t registers; // exactly these, in prefix order, before the execute byte
    bool programAddress;
};

// The row of a function code; nullptr for a code the board does not know.
const FunctionRow* FindFunction(uint8_t code);

// Configuration loader frames: address, function, payload, CRC-16/MODBUS
// over everything before it, low byte first.
constexpr uint8_t kFrameAddress = 0xA7;
constexpr uint8_t kConfigData = 0x64;
constexpr uint8_t kConfigMode = 0x65;
constexpr uint8_t kConfigFinish = 0x66;
constexpr uint8_t kConfigBegin = 0x67;
constexpr uint8_t kExceptionBit = 0x80;
constexpr uint8_t kExceptionIllegalFunction = 1;
constexpr uint8_t kExceptionIllegalValue = 3;
constexpr uint8_t kExceptionBusy = 6;
constexpr uint32_t kMaxConfigurationBytes = 2100000;

uint16_t Crc16Modbus(const uint8_t* bytes, size_t count);

} // namespace vboard::wire
