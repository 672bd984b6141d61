// Bit operations on the file operand; b is operand bits 11..9.
#pragma once

#include "simulator/InstructionInfo.h"
#include "simulator/OperandAccess.h"

namespace pemsim {

// Turns the bit number into a one-bit mask: operand 0x0A00 gives (0x0A00 >> 9) & 7 = 5, so the
// mask is 0x20.
inline uint8_t BitMask(uint16_t operand) {
    return static_cast<uint8_t>(1u << ((operand >> 9) & 7));
}

// Shared body of BCF, BSF and BTG. The address is resolved once and the whole byte is read,
// changed by the lambda in the masked bit only, and written back to that same address.
template <typename Change>
[[gnu::always_inline]] inline int ChangeBit(const InstructionInfo& row, CExecution& core,
                                            uint16_t operand, Change change) {
    core.BeginInstruction(row.cycles);
    const uint32_t address = FileAddress(core, operand);
    WriteData(core, address, change(ReadData(core, address), BitMask(operand)));
    return 1;
}

// Shared body of BTFSC and BTFSS, which changes no status flag. It does not call BeginInstruction
// with the row's cycles; it steps the PC over the instruction word itself and passes FinishSkip
// whether the bit matched skipWhenSet.
[[gnu::always_inline]] inline int TestBit(CExecution& core, uint16_t operand, bool skipWhenSet) {
    core.pc.Advance(2);
    const bool set = (ReadData(core, FileAddress(core, operand)) & BitMask(operand)) != 0;
    core.FinishSkip(set == skipWhenSet);
    return 1;
}

[[gnu::always_inline]] inline int ExecuteBcf(const InstructionInfo& row, CExecution& core,
                                             uint16_t operand) {
    return ChangeBit(row, core, operand,
                     [](uint8_t f, uint8_t bit) { return static_cast<uint8_t>(f & ~bit); });
}

[[gnu::always_inline]] inline int ExecuteBsf(const InstructionInfo& row, CExecution& core,
                                             uint16_t operand) {
    return ChangeBit(row, core, operand,
                     [](uint8_t f, uint8_t bit) { return static_cast<uint8_t>(f | bit); });
}

[[gnu::always_inline]] inline int ExecuteBtg(const InstructionInfo& row, CExecution& core,
                                             uint16_t operand) {
    return ChangeBit(row, core, operand,
                     [](uint8_t f, uint8_t bit) { return static_cast<uint8_t>(f ^ bit); });
}

[[gnu::always_inline]] inline int ExecuteBtfsc(const InstructionInfo&, CExecution& core,
                                               uint16_t operand) {
    // BTFSC passes false, so it skips when the tested bit is clear; BTFSS below passes true and
    // skips when it is set.
    return TestBit(core, operand, false);
}

[[gnu::always_inline]] inline int ExecuteBtfss(const InstructionInfo&, CExecution& core,
                                               uint16_t operand) {
    return TestBit(core, operand, true);
}

} // namespace pemsim
