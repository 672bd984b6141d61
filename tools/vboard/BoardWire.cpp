/*
 * Holds the board's table of function codes, each with its name, the registers a command must set
 * before the execute byte and whether its address is a program address, and computes the
 * CRC-16/MODBUS that closes configuration loader frames. Both are plain lookups over constant data
 * with no state kept.
 */
#include "tools/vboard/BoardWire.h"

namespace vboard::wire {
namespace {

// There is no row for code 15, so FindFunction treats it like any other unknown code and returns
// nullptr.
constexpr FunctionRow kFunctions[] = {
    {kHalt, "Halt", 0, false},
    {kReset, "ResetTarget", 0, false},
    {kStep, "Step", 0, false},
    {kRun, "Run", 0, false},
    {kReadPc, "ReadPC", 0, false},
    {kWritePc, "WritePC", kProgramAddress, true},
    {kReadSpecial, "ReadSpecialRegister", kDataAddress, false},
    {kWriteSpecial, "WriteSpecialRegister", kDataAddress | kRegData, false},
    {kSetBreakpoint, "SetHardwareBreakpoint", kProgramAddress | kRegData, true},
    {kClearBreakpoint, "ClearHardwareBreakpoint", kRegData, false},
    {kReadData, "ReadData", kDataAddress, false},
    {kWriteData, "WriteData", kDataAddress | kRegData, false},
    {kReadProgramByte, "ReadProgramByte", kProgramAddress, true},
    {kWriteProgramByte, "WriteProgramByte", kProgramAddress | kRegData | kRegData2, true},
    {kWriteProgramBlock, "WriteProgramBlock", kProgramAddress | kRegData, true},
    {kReadProgramBlock, "ReadProgramBlock", kProgramAddress | kRegData, true},
    {kReadDataBlock, "ReadDataBlock", kDataAddress | kRegData, false},
};

} // namespace

// Linear scan of the constant table; the codes in it are distinct, so at most one row can match.
const FunctionRow* FindFunction(uint8_t code) {
    for (const FunctionRow& row : kFunctions)
        if (row.code == code)
            return &row;
    return nullptr;
}

// Bit-reflected CRC-16/MODBUS: each byte is XORed into the low byte and shifted out right eight
// times, folding in 0xA001 whenever a 1 bit leaves; with count 0 the initial 0xFFFF comes back
// unchanged.
uint16_t Crc16Modbus(const uint8_t* bytes, size_t count) {
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

} // namespace vboard::wire
