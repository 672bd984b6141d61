// Program flow: branches, calls, returns, the stack instructions, NOP and the
// three core-control instructions SLEEP, CLRWDT and RESET.
#include "simulator/Executors.h"
#include "simulator/OperandAccess.h"

namespace pemsim {

namespace {

// Signed word offsets: 11 bits for BRA and RCALL, 8 for the conditional branches.
int32_t LongOffset(uint16_t operand) {
    // Sign-extends the 11-bit field: 0x3FF stays 1023, while 0x7FF has bit 10 set and becomes
    // 0x7FF - 0x800 = -1.
    const int32_t n = operand & 0x7FF;
    return (n & 0x400) ? n - 0x800 : n;
}

// The int8_t cast sign-extends the low byte, so 0xFE gives -2 and 0x7F gives 127.
int32_t ShortOffset(uint16_t operand) { return static_cast<int8_t>(operand & 0xFF); }

int BranchIf(CCore& core, uint16_t operand, bool condition) {
    // The PC first moves past the branch, so the offset counts from the next instruction. A branch
    // at 0x100 with offset byte 0xFE ends at 0x102 - 4 = 0x0FE.
    core.pc.Advance(2);
    if (condition) {
        core.pc.Advance(2 * ShortOffset(operand));
        // A taken branch is charged two cycles and an untaken one is charged one cycle.
        // BeginInstruction is not used, because the count depends on the condition.
        core.Charge(2);
    } else {
        core.Charge(1);
    }
    return 1;
}

// CALL and GOTO: the target word address is second word bits 11..0 above k low.
uint32_t LongTarget(uint16_t operand, uint16_t secondWord) {
    // Builds a word address from 12 bits of the second word and 8 bits of the first, then doubles
    // it into a byte address. Second word 0x012 and low byte 0x34 give word 0x1234, which is byte
    // address 0x2468.
    return 2 * (static_cast<uint32_t>(secondWord & 0x0FFF) * 256 + (operand & 0xFF));
}

void RestoreFastRegisters(CCore& core) {
    // Restores STATUS and the shadow registers saved by a CALL with bit 8 set; RETURN and RETFIE
    // do this when operand bit 0 is set.
    core.status.Restore();
    core.shadow.Restore();
}

} // namespace

int ExecuteBra(const InstructionInfo& row, CCore& core, uint16_t operand) {
    core.BeginInstruction(row.cycles);
    core.pc.Advance(2 * LongOffset(operand));
    return 1;
}

int ExecuteRcall(const InstructionInfo& row, CCore& core, uint16_t operand) {
    core.BeginInstruction(row.cycles);
    core.Push();
    // Push runs before the offset is added, so it sees the PC as it was before the jump.
    core.pc.Advance(2 * LongOffset(operand));
    return 1;
}

int ExecuteBc(const InstructionInfo&, CCore& core, uint16_t operand) {
    return BranchIf(core, operand, core.status.Flag(CStatus::kC));
}
int ExecuteBnc(const InstructionInfo&, CCore& core, uint16_t operand) {
    return BranchIf(core, operand, !core.status.Flag(CStatus::kC));
}
int ExecuteBz(const InstructionInfo&, CCore& core, uint16_t operand) {
    return BranchIf(core, operand, core.status.Flag(CStatus::kZ));
}
int ExecuteBnz(const InstructionInfo&, CCore& core, uint16_t operand) {
    return BranchIf(core, operand, !core.status.Flag(CStatus::kZ));
}
int ExecuteBn(const InstructionInfo&, CCore& core, uint16_t operand) {
    return BranchIf(core, operand, core.status.Flag(CStatus::kN));
}
int ExecuteBnn(const InstructionInfo&, CCore& core, uint16_t operand) {
    return BranchIf(core, operand, !core.status.Flag(CStatus::kN));
}
int ExecuteBov(const InstructionInfo&, CCore& core, uint16_t operand) {
    return BranchIf(core, operand, core.status.Flag(CStatus::kOV));
}
int ExecuteBnov(const InstructionInfo&, CCore& core, uint16_t operand) {
    return BranchIf(core, operand, !core.status.Flag(CStatus::kOV));
}

int ExecuteCall(const InstructionInfo& row, CCore& core, uint16_t operand) {
    core.BeginInstruction(row.cycles);
    // The second word is fetched before Push, and before pc.Set overwrites the PC. Operand bit 8
    // (0x100) then has STATUS and the shadow saved for a fast return.
    const uint16_t secondWord = core.FetchSecondWord();
    core.Push();
    if (operand & 0x100) {
        core.status.Save();
        core.shadow.Save();
    }
    core.pc.Set(LongTarget(operand, secondWord));
    return 1;
}

int ExecuteGoto(const InstructionInfo& row, CCore& core, uint16_t operand) {
    core.BeginInstruction(row.cycles);
    core.pc.Set(LongTarget(operand, core.FetchSecondWord()));
    return 1;
}

int ExecuteReturn(const InstructionInfo& row, CCore& core, uint16_t operand) {
    core.BeginInstruction(row.cycles);
    core.Pop();
    if (operand & 1) {
        RestoreFastRegisters(core);
    }
    return 1;
}

int ExecuteRetfie(const InstructionInfo& row, CCore& core, uint16_t operand) {
    // Its cycles are counted but do not advance timer 0.
    core.ChargeWithoutTimer(row.cycles);
    // Advances the PC itself because the cycles above were charged without BeginInstruction. It
    // then pops, restores the fast registers when bit 0 is set, and calls intcon.EnableAfterReturn
    // last.
    core.pc.Advance(2);
    core.Pop();
    if (operand & 1) {
        RestoreFastRegisters(core);
    }
    core.intcon.EnableAfterReturn();
    return 1;
}

int ExecuteRetlw(const InstructionInfo& row, CCore& core, uint16_t operand) {
    core.BeginInstruction(row.cycles);
    core.Pop();
    // RETLW pops first and then loads W with the low byte of the operand.
    WriteW(core, static_cast<uint8_t>(operand));
    return 1;
}

int ExecutePush(const InstructionInfo& row, CCore& core, uint16_t) {
    core.BeginInstruction(row.cycles);
    core.Push();
    return 1;
}

int ExecutePop(const InstructionInfo& row, CCore& core, uint16_t) {
    core.BeginInstruction(row.cycles);
    core.Pop();
    return 1;
}

int ExecuteNop(const InstructionInfo& row, CCore& core, uint16_t) {
    core.BeginInstruction(row.cycles);
    return 1;
}

int ExecuteSleep(const InstructionInfo& row, CCore& core, uint16_t) {
    core.BeginInstruction(row.cycles);
    WriteData(core, sfr::kWDTCON, 0);
    // After WDTCON is cleared, RCON is read raw, bits 3 and 2 are cleared and bit 7 is set, and
    // the result goes through WriteData: 0x1C becomes 0x90.
    WriteData(core, sfr::kRCON, static_cast<uint8_t>((core.ram.ReadRaw(sfr::kRCON) & 0xF3) | 0x80));
    core.EnterSleep();
    return 1;
}

int ExecuteClrwdt(const InstructionInfo& row, CCore& core, uint16_t) {
    core.BeginInstruction(row.cycles);
    WriteData(core, sfr::kWDTCON, 0);
    // Sets bits 3 and 2 of RCON and keeps the rest: 0x10 becomes 0x1C.
    WriteData(core, sfr::kRCON, static_cast<uint8_t>(core.ram.ReadRaw(sfr::kRCON) | 0x0C));
    return 1;
}

int ExecuteReset(const InstructionInfo& row, CCore& core, uint16_t) {
    core.BeginInstruction(row.cycles);
    core.FullReset();
    // Bit 4 of RCON is cleared after FullReset, so it is cleared in whatever RCON the reset
    // leaves: 0x1C becomes 0x0C.
    WriteData(core, sfr::kRCON, static_cast<uint8_t>(core.ram.ReadRaw(sfr::kRCON) & 0xEF));
    return 1;
}

} // namespace pemsim
