// Byte-oriented file operations: F is the file operand, results go by d.
#pragma once

#include "simulator/Alu.h"
#include "simulator/InstructionInfo.h"
#include "simulator/OperandAccess.h"

namespace pemsim {

// The shape of ADDWF, ANDWF, RLCF, ...: R = operation(F); store R by d.
// The operations take the execution as an argument rather than capturing it:
// a closure holding its address would keep it out of registers in the run loop.
template <typename Operation>
[[gnu::always_inline]] inline int ReadModifyStore(const InstructionInfo& row, CExecution& core,
                                                  uint16_t operand, Operation operation) {
    // BeginInstruction takes the row's cycle count before any operand is resolved, read or
    // written.
    core.BeginInstruction(row.cycles);
    const uint32_t address = FileAddress(core, operand);
    // The resolved address is passed on so that StoreByDestination can write the result back to
    // the same register when d selects the file. The operation always sees the value read here,
    // before any store.
    StoreByDestination(core, operand, address, operation(core, ReadData(core, address)));
    return 1;
}

// DECFSZ, INCFSZ, DCFSNZ, INFSNZ: v = F; store v + delta by d; skip by v.
template <typename SkipWhen>
[[gnu::always_inline]] inline int StepAndSkip(CExecution& core, uint16_t operand, int delta,
                                              SkipWhen skipWhen) {
    // Advances past the instruction word itself instead of calling BeginInstruction, and hands the
    // skip outcome to FinishSkip at the end.
    core.pc.Advance(2);
    const uint32_t address = FileAddress(core, operand);
    const uint8_t value = ReadData(core, address);
    // The step wraps in eight bits and no ALU helper is called, so STATUS is not touched here:
    // 0xFF + 1 stores 0x00 and 0x00 - 1 stores 0xFF.
    StoreByDestination(core, operand, address, static_cast<uint8_t>(value + delta));
    // The skip test looks at the value before the step. DECFSZ and DCFSNZ compare it with 1, and
    // INCFSZ and INFSNZ compare it with 0xFF, which are exactly the values whose stepped result is
    // zero.
    core.FinishSkip(skipWhen(value));
    return 1;
}

// TSTFSZ, CPFSEQ, CPFSGT, CPFSLT: skip by F (and W).
template <typename SkipWhen>
[[gnu::always_inline]] inline int TestAndSkip(CExecution& core, uint16_t operand,
                                              SkipWhen skipWhen) {
    // Nothing is stored and no flag changes. W is read for every form, even though the TSTFSZ test
    // ignores it.
    core.pc.Advance(2);
    const uint8_t value = ReadData(core, FileAddress(core, operand));
    core.FinishSkip(skipWhen(value, ReadW(core)));
    return 1;
}

[[gnu::always_inline]] inline int ExecuteAddwf(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    return ReadModifyStore(row, core, operand, [](CExecution& core, uint8_t f) {
        // ADDWF adds W and F with a carry in of 0. ADDWFC below passes the current C bit instead.
        return alu::Add(core.Status(), ReadW(core), f, 0);
    });
}

[[gnu::always_inline]] inline int ExecuteAddwfc(const InstructionInfo& row, CExecution& core,
                                                uint16_t operand) {
    return ReadModifyStore(row, core, operand, [](CExecution& core, uint8_t f) {
        // Carry() returns STATUS & 0x01, so the carry in is exactly 0 or 1. For W = 0x10, F = 0x20
        // and C set, the sum is 0x31.
        return alu::Add(core.Status(), ReadW(core), f, core.Status().Carry());
    });
}

[[gnu::always_inline]] inline int ExecuteAndwf(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    return ReadModifyStore(row, core, operand, [](CExecution& core, uint8_t f) {
        // AND, IOR, XOR, COMF and MOVF all pass their 8-bit result to alu::Logic. MOVF with d
        // selecting the file writes F back unchanged while still passing it through the helper.
        return alu::Logic(core.Status(), ReadW(core) & f);
    });
}

[[gnu::always_inline]] inline int ExecuteIorwf(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    return ReadModifyStore(row, core, operand, [](CExecution& core, uint8_t f) {
        return alu::Logic(core.Status(), ReadW(core) | f);
    });
}

[[gnu::always_inline]] inline int ExecuteXorwf(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    return ReadModifyStore(row, core, operand, [](CExecution& core, uint8_t f) {
        return alu::Logic(core.Status(), f ^ ReadW(core));
    });
}

[[gnu::always_inline]] inline int ExecuteComf(const InstructionInfo& row, CExecution& core,
                                              uint16_t operand) {
    return ReadModifyStore(row, core, operand, [](CExecution& core, uint8_t f) {
        // ~f is computed as int, and the cast keeps its low byte: f = 0x0F gives 0xF0.
        return alu::Logic(core.Status(), static_cast<uint8_t>(~f));
    });
}

[[gnu::always_inline]] inline int ExecuteMovf(const InstructionInfo& row, CExecution& core,
                                              uint16_t operand) {
    return ReadModifyStore(row, core, operand, [](CExecution& core, uint8_t f) {
        return alu::Logic(core.Status(), f);
    });
}

[[gnu::always_inline]] inline int ExecuteDecf(const InstructionInfo& row, CExecution& core,
                                              uint16_t operand) {
    return ReadModifyStore(row, core, operand, [](CExecution& core, uint8_t f) {
        // DECF subtracts 1 from F through alu::Sub with no borrow in, rather than adding 0xFF, so
        // its flags come from the subtraction helper.
        return alu::Sub(core.Status(), f, 1, false);
    });
}

[[gnu::always_inline]] inline int ExecuteIncf(const InstructionInfo& row, CExecution& core,
                                              uint16_t operand) {
    return ReadModifyStore(row, core, operand, [](CExecution& core, uint8_t f) {
        // INCF adds 1 to F through alu::Add with a carry in of 0; for F = 0xFF the 8-bit result is
        // 0x00.
        return alu::Add(core.Status(), f, 1, 0);
    });
}

[[gnu::always_inline]] inline int ExecuteRlcf(const InstructionInfo& row, CExecution& core,
                                              uint16_t operand) {
    return ReadModifyStore(row, core, operand, [](CExecution& core, uint8_t f) {
        // RLCF and RRCF rotate through C. RLNCF and RRNCF rotate the eight bits alone. All four
        // hand the status to their helper.
        return alu::RotateLeftThroughCarry(core.Status(), f);
    });
}

[[gnu::always_inline]] inline int ExecuteRlncf(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    return ReadModifyStore(row, core, operand, [](CExecution& core, uint8_t f) {
        return alu::RotateLeft(core.Status(), f);
    });
}

[[gnu::always_inline]] inline int ExecuteRrcf(const InstructionInfo& row, CExecution& core,
                                              uint16_t operand) {
    return ReadModifyStore(row, core, operand, [](CExecution& core, uint8_t f) {
        return alu::RotateRightThroughCarry(core.Status(), f);
    });
}

[[gnu::always_inline]] inline int ExecuteRrncf(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    return ReadModifyStore(row, core, operand, [](CExecution& core, uint8_t f) {
        return alu::RotateRight(core.Status(), f);
    });
}

[[gnu::always_inline]] inline int ExecuteSubwf(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    return ReadModifyStore(row, core, operand, [](CExecution& core, uint8_t f) {
        // SUBWF is F minus W, and SUBWFB is the same with the borrow taken from STATUS (the true
        // argument). SUBFWB swaps the operands to W minus F with borrow. For F = 0x05 and W =
        // 0x03, SUBWF gives 0x02.
        return alu::Sub(core.Status(), f, ReadW(core), false);
    });
}

[[gnu::always_inline]] inline int ExecuteSubwfb(const InstructionInfo& row, CExecution& core,
                                                uint16_t operand) {
    return ReadModifyStore(row, core, operand, [](CExecution& core, uint8_t f) {
        return alu::Sub(core.Status(), f, ReadW(core), true);
    });
}

[[gnu::always_inline]] inline int ExecuteSubfwb(const InstructionInfo& row, CExecution& core,
                                                uint16_t operand) {
    return ReadModifyStore(row, core, operand, [](CExecution& core, uint8_t f) {
        return alu::Sub(core.Status(), ReadW(core), f, true);
    });
}

[[gnu::always_inline]] inline int ExecuteSwapf(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    return ReadModifyStore(row, core, operand, [](CExecution&, uint8_t f) {
        // SWAPF exchanges the nibbles and leaves STATUS alone, since the operation ignores the
        // execution. For f = 0xA5 it gives 0x5A, the cast dropping the bits that f << 4 pushes
        // above bit 7.
        return static_cast<uint8_t>((f << 4) | (f >> 4));
    });
}

[[gnu::always_inline]] inline int ExecuteDecfsz(const InstructionInfo&, CExecution& core,
                                                uint16_t operand) {
    return StepAndSkip(core, operand, -1, [](uint8_t v) { return v == 1; });
}

[[gnu::always_inline]] inline int ExecuteIncfsz(const InstructionInfo&, CExecution& core,
                                                uint16_t operand) {
    return StepAndSkip(core, operand, 1, [](uint8_t v) { return v == 0xFF; });
}

[[gnu::always_inline]] inline int ExecuteDcfsnz(const InstructionInfo&, CExecution& core,
                                                uint16_t operand) {
    // DCFSNZ and INFSNZ invert the test and skip when the stepped result is not zero: DCFSNZ on
    // 0x05 stores 0x04 and skips.
    return StepAndSkip(core, operand, -1, [](uint8_t v) { return v != 1; });
}

[[gnu::always_inline]] inline int ExecuteInfsnz(const InstructionInfo&, CExecution& core,
                                                uint16_t operand) {
    return StepAndSkip(core, operand, 1, [](uint8_t v) { return v != 0xFF; });
}

[[gnu::always_inline]] inline int ExecuteTstfsz(const InstructionInfo&, CExecution& core,
                                                uint16_t operand) {
    return TestAndSkip(core, operand, [](uint8_t f, uint8_t) { return f == 0; });
}

[[gnu::always_inline]] inline int ExecuteCpfseq(const InstructionInfo&, CExecution& core,
                                                uint16_t operand) {
    // The comparisons are between unsigned bytes: F = 0x80 and W = 0x7F make CPFSGT skip and
    // CPFSLT not skip.
    return TestAndSkip(core, operand, [](uint8_t f, uint8_t w) { return f == w; });
}

[[gnu::always_inline]] inline int ExecuteCpfsgt(const InstructionInfo&, CExecution& core,
                                                uint16_t operand) {
    return TestAndSkip(core, operand, [](uint8_t f, uint8_t w) { return f > w; });
}

[[gnu::always_inline]] inline int ExecuteCpfslt(const InstructionInfo&, CExecution& core,
                                                uint16_t operand) {
    return TestAndSkip(core, operand, [](uint8_t f, uint8_t w) { return f < w; });
}

[[gnu::always_inline]] inline int ExecuteMovwf(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    // MOVWF, CLRF and SETF write without reading the file first. Of the three, only CLRF touches
    // STATUS, through SetZeroForClear.
    core.BeginInstruction(row.cycles);
    WriteData(core, FileAddress(core, operand), ReadW(core));
    return 1;
}

[[gnu::always_inline]] inline int ExecuteClrf(const InstructionInfo& row, CExecution& core,
                                              uint16_t operand) {
    core.BeginInstruction(row.cycles);
    WriteData(core, FileAddress(core, operand), 0);
    alu::SetZeroForClear(core.Status());
    return 1;
}

[[gnu::always_inline]] inline int ExecuteSetf(const InstructionInfo& row, CExecution& core,
                                              uint16_t operand) {
    core.BeginInstruction(row.cycles);
    WriteData(core, FileAddress(core, operand), 0xFF);
    return 1;
}

[[gnu::always_inline]] inline int ExecuteNegf(const InstructionInfo& row, CExecution& core,
                                              uint16_t operand) {
    core.BeginInstruction(row.cycles);
    const uint32_t address = FileAddress(core, operand);
    // The negation is computed in int and cast back, so 0x01 becomes 0xFF and 0x80 stays 0x80. The
    // result then goes through alu::Add with 0 and a carry in of 0, so the flags come from the ALU
    // helper for that value.
    const uint8_t negated = static_cast<uint8_t>(0 - ReadData(core, address));
    WriteData(core, address, alu::Add(core.Status(), negated, 0, 0));
    return 1;
}

[[gnu::always_inline]] inline int ExecuteMulwf(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    core.BeginInstruction(row.cycles);
    // The unsigned 8 × 8 product is at most 0xFF × 0xFF = 0xFE01 and is held in 32 bits, so
    // nothing is lost before the split. No flag changes.
    const uint32_t product =
        static_cast<uint32_t>(ReadW(core)) * ReadData(core, FileAddress(core, operand));
    // PRODH gets the high byte and PRODL the low byte, written in that order; for 0xFE01 these are
    // 0xFE and 0x01.
    WriteData(core, sfr::kPRODH, static_cast<uint8_t>(product >> 8));
    WriteData(core, sfr::kPRODL, static_cast<uint8_t>(product));
    return 1;
}

[[gnu::always_inline]] inline int ExecuteMovff(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    core.BeginInstruction(row.cycles);
    // The second word is fetched before the source is read and is used whole as the destination
    // address. The source is the low 12 bits of the first word.
    const uint16_t destination = core.FetchSecondWord();
    WriteData(core, destination, ReadData(core, operand & 0x0FFF));
    return 1;
}

} // namespace pemsim
