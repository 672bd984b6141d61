// The one simulated machine of the library: program and data memory, the
// register classes bound to their SFR cells, the breakpoint table and the
// run-control words, with the resets, the return-stack operations with their
// faults, the cycle charge, the interrupt check and the run loop.
//
// One process-wide instance (TheCore()) exists from library load to unload;
// its destruction performs Close. Instructions execute only on the thread
// that calls Step or Run; while they execute another thread may call only
// RequestStop, IsRunning and IsAsleep, which touch only the run-state words.
// A RequestStop made after IsRunning answered 1 always ends that run (or
// finds it already ended); one made before the run started is dropped.
#pragma once

#include "simulator/CBreakpoint.h"
#include "simulator/CConfig.h"
#include "simulator/CINTCon.h"
#include "simulator/CMiscShadow.h"
#include "simulator/CPC.h"
#include "simulator/CRAM.h"
#include "simulator/CROM.h"
#include "simulator/CStack.h"
#include "simulator/CStatus.h"
#include "simulator/CTimer0.h"
#include "simulator/InstructionInfo.h"
#include "simulator/TargetOps.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace pemsim {

class CCore {
public:
    CCore();
    virtual ~CCore();
    CCore(const CCore&) = delete;
    CCore& operator=(const CCore&) = delete;

    // Lifecycle (TargetOpen, TargetClose, TargetReset). Open returns 0 only
    // when the program memory cannot be allocated.
    int32_t Open(const TargetConfig& config);
    void Close();
    void FullReset();
    // After a stack fault: PC, STATUS, shadows, timer 0, INTCON and the cycle
    // counter cleared; stack and breakpoints kept.
    void CoreReset();

    // Run control (RunControl.cpp).
    int32_t Step();
    int32_t Run();
    void RequestStop() { stopRequested_.store(1, std::memory_order_relaxed); }
    int32_t IsRunning() const { return running_.load(std::memory_order_acquire); }
    int32_t IsAsleep() const { return sleeping_.load(std::memory_order_relaxed); }

    // Services of the executors.
    // Adds `cycles` to the counter and advances timer 0 by 4 counts each. The
    // timer takes the counts in a batch at its next settle (SettleTimer).
    [[gnu::always_inline]] void Charge(uint32_t cycles) { cycleCounter_ += cycles; }
    // Counted cycles that leave timer 0 where it is (RETFIE): the settle
    // point and the deadline move along with the counter.
    void ChargeWithoutTimer(uint32_t cycles) {
        cycleCounter_ += cycles;
        timerSettledAt_ += cycles;
        if (timerDeadline_ != CTimer0::kNoOverflow) {
            timerDeadline_ += cycles;
        }
    }
    // Brings timer 0 up to date with the cycles charged since its last settle
    // and takes its settings again. Called whenever T0CON, TMR0L or the timer's
    // high byte may have changed, before each Step and Run, and when the
    // deadline comes.
    void SettleTimer() {
        timer0.CatchUp(cycleCounter_ - timerSettledAt_);
        StartTimerTracking();
    }
    // Common steps 1 and 2 of an executor: charge the row's cycles, step over the word.
    [[gnu::always_inline]] void BeginInstruction(uint8_t cycles) {
        Charge(cycles);
        pc.Advance(2);
    }
    // The second word of a two-word instruction (bits 11..0), stepping over it.
    uint16_t FetchSecondWord() {
        const uint16_t word = rom_->FetchWord(pc.Read(), true);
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
    void Push() {
        if (stack.Push(pc.Read()) == CStack::PushResult::Overflow) [[unlikely]] {
            OnStackOverflow();
        }
    }
    // Pops into the PC; an empty stack reports, resets the core and leaves PC 0.
    void Pop() {
        uint32_t value = 0;
        if (stack.Pop(&value) == CStack::PopResult::Empty) [[unlikely]] {
            OnStackEmpty();
            return;
        }
        pc.Set(value);
    }
    void EnterSleep() { sleeping_.store(1, std::memory_order_relaxed); }
    CROM& Rom() { return *rom_; }
    bool HasProgramMemory() const { return rom_ != nullptr; }

    uint32_t ReadStackLevel(int32_t level);
    // Instruction cycles charged since the last reset (read between instructions).
    uint64_t CycleCount() const { return cycleCounter_; }

private:
    void BindRegisters();
    void SkipNextInstruction();
    void OnStackOverflow();
    void OnStackEmpty();
    int32_t ExecuteOne();
    bool Decode(uint32_t address, CROM::DecodedWord* slot);
    int Dispatch(uint8_t row, uint16_t operand);
    void SleepingWait();
    void BeginRunState();
    void EndRunState();
    void StartTimerTracking();
    void EnterInterrupt();
    bool StopAtBreakpoint(uint32_t address);

    // The machine, in the order of its description.
    int32_t extendedEnabled_ = 0;
    std::atomic<int32_t> running_{0};
    std::atomic<int32_t> sleeping_{0};
    std::atomic<int32_t> stopRequested_{0};
    uint64_t cycleCounter_ = 0; // instruction cycles since the last reset
    // Timer 0 bookkeeping of the run loop: the counter value at the timer's
    // last settle (moved on by cycles that do not advance the timer) and the
    // value at which its overflow becomes pending (kNoOverflow: never, until
    // the next settle). Between the two no per-cycle timer work is needed.
    uint64_t timerSettledAt_ = 0;
    uint64_t timerDeadline_ = CTimer0::kNoOverflow;
    std::unique_ptr<CROM> rom_;

public:
    // The parts the executors and the side-effect path work on directly.
    CRAM ram;
    CPC pc;
    CStatus status;
    CBreakpoint breakpoints;
    CStack stack;
    CTimer0 timer0;
    CMiscShadow shadow;
    CConfig config;
    CINTCon intcon;

private:
    // Row numbers per word for the current extended switch (CDecodeIndex),
    // and the table they number.
    const uint8_t* decodeRows_ = nullptr;
    const InstructionInfo* rows_ = nullptr;
};

CCore& TheCore();

} // namespace pemsim
