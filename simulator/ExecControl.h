// Program flow: branches, calls, returns, the stack instructions, NOP and the
// three core-control instructions SLEEP, CLRWDT and RESET.
#pragma once

#include "simulator/InstructionInfo.h"
#include "simulator/OperandAccess.h"

namespace pemsim {

// Signed word offsets: 11 bits for BRA and RCALL, 8 for the conditional branches.
inline int32_t LongOffset(uint16_t operand) {
    // Sign-extends the 11-bit field: 0x3FF stays 1023, while 0x7FF has bit 10 set and becomes
    // 0x7FF - 0x800 = -1. Callers double the result into a byte offset.
    const int32_t n = operand & 0x7FF;
    return (n & 0x400) ? n - 0x800 : n;
}

inline int32_t ShortOffset(uint16_t operand) {
    // The int8_t cast sign-extends the low byte, so 0xFE gives -2 and 0x7F gives 127.
    return static_cast<int8_t>(operand & 0xFF);
}

[[gnu::always_inline]] inline int BranchIf(CExecution& core, uint16_t operand, bool condition) {
    // The PC first moves past the branch, so the offset counts from the next instruction. A branch
    // at 0x100 with offset byte 0xFE lands at 0x102 - 4 = 0x0FE.
    core.pc.Advance(2);
    if (condition) {
        core.pc.Advance(2 * ShortOffset(operand));
        // Taken branches are charged two cycles and untaken ones one cycle. This is why BranchIf
        // charges for itself instead of calling BeginInstruction with a fixed count.
        core.Charge(2);
    } else {
        core.Charge(1);
    }
    return 1;
}

// CALL and GOTO: the target word address is second word bits 11..0 above k low.
inline uint32_t LongTarget(uint16_t operand, uint16_t secondWord) {
    // Joins 12 bits of the second word above the first word's low byte into a word address, then
    // doubles it. Second word 0x012 with low byte 0x34 gives word 0x1234, which is byte address
    // 0x2468.
    return 2 * (static_cast<uint32_t>(secondWord & 0x0FFF) * 256 + (operand & 0xFF));
}

[[gnu::always_inline]] inline void RestoreFastRegisters(CExecution& core) {
    // Undoes the saves made by a CALL with bit 8 set; RETURN and RETFIE call it only when operand
    // bit 0 is set.
    core.Status().Restore();
    core.Shadow().Restore();
}

[[gnu::always_inline]] inline int ExecuteBra(const InstructionInfo& row, CExecution& core,
                                             uint16_t operand) {
    core.BeginInstruction(row.cycles);
    core.pc.Advance(2 * LongOffset(operand));
    return 1;
}

[[gnu::always_inline]] inline int ExecuteRcall(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    core.BeginInstruction(row.cycles);
    // Push runs before the offset is added, so it sees the PC as it was before the jump.
    core.Push();
    core.pc.Advance(2 * LongOffset(operand));
    return 1;
}

[[gnu::always_inline]] inline int ExecuteBc(const InstructionInfo&, CExecution& core,
                                            uint16_t operand) {
    return BranchIf(core, operand, core.Status().Flag(CStatus::kC));
}
[[gnu::always_inline]] inline int ExecuteBnc(const InstructionInfo&, CExecution& core,
                                             uint16_t operand) {
    return BranchIf(core, operand, !core.Status().Flag(CStatus::kC));
}
[[gnu::always_inline]] inline int ExecuteBz(const InstructionInfo&, CExecution& core,
                                            uint16_t operand) {
    return BranchIf(core, operand, core.Status().Flag(CStatus::kZ));
}
[[gnu::always_inline]] inline int ExecuteBnz(const InstructionInfo&, CExecution& core,
                                             uint16_t operand) {
    return BranchIf(core, operand, !core.Status().Flag(CStatus::kZ));
}
[[gnu::always_inline]] inline int ExecuteBn(const InstructionInfo&, CExecution& core,
                                            uint16_t operand) {
    return BranchIf(core, operand, core.Status().Flag(CStatus::kN));
}
[[gnu::always_inline]] inline int ExecuteBnn(const InstructionInfo&, CExecution& core,
                                             uint16_t operand) {
    return BranchIf(core, operand, !core.Status().Flag(CStatus::kN));
}
[[gnu::always_inline]] inline int ExecuteBov(const InstructionInfo&, CExecution& core,
                                             uint16_t operand) {
    return BranchIf(core, operand, core.Status().Flag(CStatus::kOV));
}
[[gnu::always_inline]] inline int ExecuteBnov(const InstructionInfo&, CExecution& core,
                                              uint16_t operand) {
    return BranchIf(core, operand, !core.Status().Flag(CStatus::kOV));
}

[[gnu::always_inline]] inline int ExecuteCall(const InstructionInfo& row, CExecution& core,
                                              uint16_t operand) {
    core.BeginInstruction(row.cycles);
    // Fetched before Push and before pc.Set replaces the PC, since the target is built from it.
    const uint16_t secondWord = core.FetchSecondWord();
    core.Push();
    // Operand bit 8 (0x100) has STATUS and the shadow saved, for a later RETURN or RETFIE with bit
    // 0 set.
    if (operand & 0x100) {
        core.Status().Save();
        core.Shadow().Save();
    }
    // The target is an absolute byte address set directly, unlike the relative branches, which
    // Advance the PC.
    core.pc.Set(LongTarget(operand, secondWord));
    return 1;
}

[[gnu::always_inline]] inline int ExecuteGoto(const InstructionInfo& row, CExecution& core,
                                              uint16_t operand) {
    core.BeginInstruction(row.cycles);
    core.pc.Set(LongTarget(operand, core.FetchSecondWord()));
    return 1;
}

[[gnu::always_inline]] inline int ExecuteReturn(const InstructionInfo& row, CExecution& core,
                                                uint16_t operand) {
    core.BeginInstruction(row.cycles);
    core.Pop();
    if (operand & 1) {
        RestoreFastRegisters(core);
    }
    return 1;
}

[[gnu::always_inline]] inline int ExecuteRetfie(const InstructionInfo& row, CExecution& core,
                                                uint16_t operand) {
    // Its cycles are counted but do not advance timer 0.
    core.ChargeWithoutTimer(row.cycles);
    // Advances the PC itself because the cycles above were charged without BeginInstruction.
    core.pc.Advance(2);
    core.Pop();
    if (operand & 1) {
        RestoreFastRegisters(core);
    }
    core.Intcon().EnableAfterReturn();
    // Called after EnableAfterReturn, so it runs with the interrupt control already changed.
    core.OnInterruptControlChanged();
    return 1;
}

[[gnu::always_inline]] inline int ExecuteRetlw(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    core.BeginInstruction(row.cycles);
    core.Pop();
    // RETLW pops first and then loads W with the low byte of the operand.
    WriteW(core, static_cast<uint8_t>(operand));
    return 1;
}

[[gnu::always_inline]] inline int ExecutePush(const InstructionInfo& row, CExecution& core,
                                              uint16_t) {
    core.BeginInstruction(row.cycles);
    core.Push();
    return 1;
}

[[gnu::always_inline]] inline int ExecutePop(const InstructionInfo& row, CExecution& core,
                                             uint16_t) {
    core.BeginInstruction(row.cycles);
    core.Pop();
    return 1;
}

[[gnu::always_inline]] inline int ExecuteNop(const InstructionInfo& row, CExecution& core,
                                             uint16_t) {
    // NOP only calls BeginInstruction with the row's cycle count.
    core.BeginInstruction(row.cycles);
    return 1;
}

[[gnu::always_inline]] inline int ExecuteSleep(const InstructionInfo& row, CExecution& core,
                                               uint16_t) {
    core.BeginInstruction(row.cycles);
    WriteData(core, sfr::kWDTCON, 0);
    // RCON is read raw, bits 3 and 2 are cleared and bit 7 is set, and the result goes through
    // WriteData: 0x1C becomes 0x90.
    WriteData(core, sfr::kRCON,
              static_cast<uint8_t>((core.Ram().ReadRaw(sfr::kRCON) & 0xF3) | 0x80));
    // EnterSleep is called only after WDTCON and RCON have been written.
    core.EnterSleep();
    return 1;
}

[[gnu::always_inline]] inline int ExecuteClrwdt(const InstructionInfo& row, CExecution& core,
                                                uint16_t) {
    core.BeginInstruction(row.cycles);
    WriteData(core, sfr::kWDTCON, 0);
    // Sets bits 3 and 2 of RCON and keeps the rest: 0x10 becomes 0x1C.
    WriteData(core, sfr::kRCON, static_cast<uint8_t>(core.Ram().ReadRaw(sfr::kRCON) | 0x0C));
    return 1;
}

[[gnu::always_inline]] inline int ExecuteReset(const InstructionInfo& row, CExecution& core,
                                               uint16_t) {
    core.BeginInstruction(row.cycles);
    core.FullReset();
    // Bit 4 of RCON is cleared after FullReset, so it is cleared in whatever RCON the reset
    // leaves: 0x1C becomes 0x0C.
    WriteData(core, sfr::kRCON, static_cast<uint8_t>(core.Ram().ReadRaw(sfr::kRCON) & 0xEF));
    return 1;
}

} // namespace pemsim
