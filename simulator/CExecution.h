// The machine as the executors see it while instructions execute: the PC and
// the cycle counter held by this object, everything else the core's.
//
// Every instruction changes the PC and the cycle counter, and the next one
// depends on them; kept in the core's memory they would pass through a store
// and a load per instruction, which bounds the run loop's speed. The loop
// keeps this object in its own frame and never lets its address out, so the
// compiler holds both values in registers. Whatever outside the executors
// reads or changes them (the side-effect path, a stack fault's reset, the
// RESET instruction, the interrupt and sleep handling after an instruction)
// runs between Store, which hands them to the core, and Load, which takes
// them back. The operations that take the object are forced inline for the
// same reason. The program memory's view is copied in for the same reason,
// and the core's parts are reached through the one core reference: every
// further value held here takes a register in the run loop, where the
// compiler already has few to spare.
//
// Lives on the stack of CCore::Step and CCore::RunUntilStop, on the
// executing thread.
#pragma once

#include "simulator/CCore.h"
#include "simulator/CDecodeIndex.h"
#include "simulator/InstructionRows.h"

#include <cstdint>

namespace pemsim {

class CExecution {
public:
    // The PC while instructions execute: the same operations as CPC, in a
    // register. The PCL cell follows when the core takes the value (Store).
    class CRunPC {
    public:
        explicit CRunPC(uint32_t value) : value_(value) {}
        uint32_t Read() const { return value_; }
        void Set(uint32_t value) { value_ = value & 0x00FFFFFFu; }
        void Advance(int32_t bytes) { Set(value_ + static_cast<uint32_t>(bytes)); }

    private:
        uint32_t value_;
    };

    explicit CExecution(CCore& core)
        : pc(core.pc.Read()), code(core.Rom().Code()), core_(core), cycles_(core.cycleCounter_),
          anyRowOf_(CDecodeIndex::Instance().RowsFor(true)) {}
    CExecution(const CExecution&) = delete;
    CExecution& operator=(const CExecution&) = delete;

    // Hands the PC and the counter to the core / takes them back from it.
    [[gnu::always_inline]] void Store() {
        core_.pc.Set(pc.Read());
        core_.cycleCounter_ = cycles_;
    }
    [[gnu::always_inline]] void Load() {
        pc.Set(core_.pc.Read());
        cycles_ = core_.cycleCounter_;
    }
    CCore& Machine() { return core_; }
    uint64_t Cycles() const { return cycles_; }

    // Adds `cycles` to the counter; timer 0 takes the counts at its next
    // settle (CCore::SettleTimer).
    [[gnu::always_inline]] void Charge(uint32_t cycles) { cycles_ += cycles; }
    // Counted cycles that leave timer 0 where it is (RETFIE).
    [[gnu::always_inline]] void ChargeWithoutTimer(uint32_t cycles) {
        cycles_ += cycles;
        core_.ShiftTimerTracking(cycles);
    }
    // Common steps 1 and 2 of an executor: charge the row's cycles, step over the word.
    [[gnu::always_inline]] void BeginInstruction(uint8_t cycles) {
        Charge(cycles);
        pc.Advance(2);
    }
    // The second word of a two-word instruction (bits 11..0), stepping over it.
    [[gnu::always_inline]] uint16_t FetchSecondWord() {
        const uint16_t word = code.FetchWord(pc.Read(), true);
        pc.Advance(2);
        return word;
    }
    // Ends a skip instruction: 1 cycle without a skip; a skip steps over the
    // next instruction (2 words: 4 bytes, 3 cycles; else 2 bytes, 2 cycles).
    [[gnu::always_inline]] void FinishSkip(bool skip) {
        if (skip) {
            SkipNextInstruction();
        } else {
            Charge(1);
        }
    }
    // Pushes the current PC; an overflow reports, resets the core and pushes nothing.
    [[gnu::always_inline]] void Push() {
        if (core_.stack.Push(pc.Read()) == CStack::PushResult::Overflow) [[unlikely]] {
            Store();
            core_.OnStackOverflow();
            Load();
        }
    }
    // Pops into the PC; an empty stack reports, resets the core and leaves PC 0.
    [[gnu::always_inline]] void Pop() {
        uint32_t value = 0;
        if (core_.stack.Pop(&value) == CStack::PopResult::Empty) [[unlikely]] {
            Store();
            core_.OnStackEmpty();
            Load();
            return;
        }
        pc.Set(value);
    }
    [[gnu::always_inline]] void FullReset() {
        Store();
        core_.FullReset();
        Load();
    }
    void EnterSleep() { core_.EnterSleep(); }
    void OnInterruptControlChanged() { core_.OnInterruptControlChanged(); }
    CROM& Rom() { return core_.Rom(); }

    CRunPC pc;
    // The program memory as the loop reads it (the machine has one while
    // instructions execute).
    const CROM::View code;
    // The core's parts, reached from the one core pointer the loop holds
    // (copies of their addresses would each take a register).
    CRAM& Ram() { return core_.ram; }
    const CRAM& Ram() const { return core_.ram; }
    CStatus& Status() { return core_.status; }
    CMiscShadow& Shadow() { return core_.shadow; }
    CINTCon& Intcon() { return core_.intcon; }

private:
    [[gnu::always_inline]] void SkipNextInstruction() {
        // The next instruction is decoded without regard to the extended-only
        // mark; an unknown word counts as one word.
        const uint8_t next = anyRowOf_[code.FetchWord(pc.Read(), false)];
        if (next != CDecodeIndex::kNoRow && kInstructionRowData[next].words == 2) {
            pc.Advance(4);
            Charge(3);
        } else {
            pc.Advance(2);
            Charge(2);
        }
    }

    CCore& core_;
    uint64_t cycles_;
    // The first matching row of every word, extended instructions included.
    const uint8_t* const anyRowOf_;
};

} // namespace pemsim
