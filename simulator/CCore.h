// The one simulated machine of the library: program and data memory, the
// register classes bound to their SFR cells, the breakpoint table and the
// run-control words, with the resets, the return-stack operations with their
// faults, the cycle charge, the interrupt check and the run loop.
//
// One process-wide instance (TheCore()) exists from library load to unload;
// its destruction performs Close. Instructions execute only on the thread
// that calls Step or Run; while they execute another thread may call only
// RequestStop, IsRunning and IsAsleep, which touch only the run-state words.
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
    int32_t IsRunning() const { return running_.load(std::memory_order_relaxed); }
    int32_t IsAsleep() const { return sleeping_.load(std::memory_order_relaxed); }

    // Services of the executors.
    // Adds `cycles` to the counter and advances timer 0 by 4 counts each.
    [[gnu::always_inline]] void Charge(uint32_t cycles) {
        cycleCounter_ += cycles;
        timer0.Advance(4 * cycles);
    }
    void ChargeWithoutTimer(uint32_t cycles) { cycleCounter_ += cycles; }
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

private:
    void BindRegisters();
    void SkipNextInstruction();
    void OnStackOverflow();
    void OnStackEmpty();
    int32_t ExecuteOne();
    bool Decode(uint32_t address, CROM::DecodedWord* slot);
    int Dispatch(uint8_t row, uint16_t operand);
    void SleepingWait();
    void EnterInterrupt();
    bool StopAtBreakpoint(uint32_t address);

    // The machine, in the order of its description.
    int32_t extendedEnabled_ = 0;
    std::atomic<int32_t> running_{0};
    std::atomic<int32_t> sleeping_{0};
    std::atomic<int32_t> stopRequested_{0};
    uint64_t cycleCounter_ = 0; // instruction cycles since the last reset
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
