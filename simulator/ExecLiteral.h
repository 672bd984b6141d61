// Literal and W operations; k is operand bits 7..0.
#pragma once

#include "simulator/Alu.h"
#include "simulator/InstructionInfo.h"
#include "simulator/OperandAccess.h"

namespace pemsim {

// Keeps operand bits 7..0; for ADDLW with k = 0x5A the operand is 0x005A and the literal is 0x5A.
inline uint8_t Literal(uint16_t operand) {
    return static_cast<uint8_t>(operand);
}

// Charges the row's cycles, passes W and k to the operation and writes its result to W. The
// operation receives the core so it can update STATUS through the ALU helpers.
template <typename Operation>
[[gnu::always_inline]] inline int ChangeW(const InstructionInfo& row, CExecution& core,
                                          uint16_t operand, Operation operation) {
    core.BeginInstruction(row.cycles);
    WriteW(core, operation(core, ReadW(core), Literal(operand)));
    return 1;
}

[[gnu::always_inline]] inline int ExecuteAddlw(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    // Adds with a carry-in of 0, so ADDLW and ADDWFC-style carry chaining never mix here.
    return ChangeW(row, core, operand, [](CExecution& core, uint8_t w, uint8_t k) {
        return alu::Add(core.Status(), w, k, 0);
    });
}

[[gnu::always_inline]] inline int ExecuteAndlw(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    return ChangeW(row, core, operand, [](CExecution& core, uint8_t w, uint8_t k) {
        return alu::Logic(core.Status(), w & k);
    });
}

[[gnu::always_inline]] inline int ExecuteIorlw(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    return ChangeW(row, core, operand, [](CExecution& core, uint8_t w, uint8_t k) {
        return alu::Logic(core.Status(), w | k);
    });
}

[[gnu::always_inline]] inline int ExecuteXorlw(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    return ChangeW(row, core, operand, [](CExecution& core, uint8_t w, uint8_t k) {
        return alu::Logic(core.Status(), w ^ k);
    });
}

[[gnu::always_inline]] inline int ExecuteSublw(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    return ChangeW(row, core, operand, [](CExecution& core, uint8_t w, uint8_t k) {
        // The arguments are swapped relative to the lambda's: the result is k minus W, so W = 3
        // and k = 10 give 7.
        return alu::Sub(core.Status(), k, w, false);
    });
}

[[gnu::always_inline]] inline int ExecuteMovlw(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    // Neither reads W nor touches STATUS, so MOVLW leaves every flag as it was.
    return ChangeW(row, core, operand, [](CExecution&, uint8_t, uint8_t k) { return k; });
}

[[gnu::always_inline]] inline int ExecuteDaw(const InstructionInfo& row, CExecution& core,
                                             uint16_t operand) {
    // Ignores k; DAW's mask covers all 16 bits, so its operand is always 0 anyway.
    return ChangeW(row, core, operand, [](CExecution& core, uint8_t w, uint8_t) {
        return alu::DecimalAdjust(core.Status(), w);
    });
}

[[gnu::always_inline]] inline int ExecuteMovlb(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    core.BeginInstruction(row.cycles);
    // Only the low nibble reaches BSR: MOVLB 0x2F leaves BSR at 0x0F.
    WriteData(core, sfr::kBSR, static_cast<uint8_t>(Literal(operand) & 0x0F));
    return 1;
}

[[gnu::always_inline]] inline int ExecuteMullw(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    core.BeginInstruction(row.cycles);
    // The product is at most 255 * 255 = 65025, so 16 bits hold it. W = 0x12 and k = 0x34 give
    // 0x03A8: PRODH = 0x03 and PRODL = 0xA8. W and STATUS are left unchanged.
    const uint32_t product = static_cast<uint32_t>(ReadW(core)) * Literal(operand);
    WriteData(core, sfr::kPRODH, static_cast<uint8_t>(product >> 8));
    WriteData(core, sfr::kPRODL, static_cast<uint8_t>(product));
    return 1;
}

[[gnu::always_inline]] inline int ExecuteLfsr(const InstructionInfo& row, CExecution& core,
                                              uint16_t operand) {
    core.BeginInstruction(row.cycles);
    // Operand bits 3..0 are the high nibble of the 12-bit address, and the second word gives the
    // rest. Operand 0x15 with second word 0x0A gives value 0x50A for FSR1.
    const uint32_t value = static_cast<uint32_t>(operand & 0x0F) * 256 + core.FetchSecondWord();
    static constexpr uint32_t kPointerLow[] = {sfr::kFSR0L, sfr::kFSR1L, sfr::kFSR2L};
    static constexpr uint32_t kPointerHigh[] = {sfr::kFSR0H, sfr::kFSR1H, sfr::kFSR2H};
    // Operand bits 5..4 pick the pointer; LFSR's mask 0xFFC0 leaves only bits 5..0 in the operand.
    const uint32_t pointer = (operand >> 4) & 3;
    // FSR number 3 names no pointer register: the instruction only takes its
    // cycle and its two words.
    if (pointer < 3) {
        // Written raw, so the FSR write bypasses the side-effect path of WriteData.
        core.Ram().WriteRaw(kPointerLow[pointer], static_cast<uint8_t>(value));
        core.Ram().WriteRaw(kPointerHigh[pointer], static_cast<uint8_t>((value >> 8) & 0x0F));
    }
    return 1;
}

} // namespace pemsim
