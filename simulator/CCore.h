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

class CExecution;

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

    // Services of the executors (through CExecution) and the side-effect path.
    // RETFIE's cycles leave timer 0 where it is: the settle point and the
    // deadline move along with the counter.
    void ShiftTimerTracking(uint32_t cycles) {
        timerSettledAt_ += cycles;
        if (timerDeadline_ != CTimer0::kNoOverflow) {
            timerDeadline_ += cycles;
        }
        UpdateEventCycle();
    }
    // After INTCON changed (a write, RETFIE): an overflow already pending
    // may now be taken, right after the current instruction.
    void OnInterruptControlChanged() { UpdateEventCycle(); }
    // Brings timer 0 up to date with the cycles charged since its last settle
    // and takes its settings again. Called whenever T0CON, TMR0L or the timer's
    // high byte may have changed, before each Step and Run (the debugger may
    // also have written INTCON), and when the deadline comes.
    void SettleTimer() {
        timer0.CatchUp(cycleCounter_ - timerSettledAt_);
        StartTimerTracking();
    }
    // Pushes the current PC; an overflow reports, resets the core and pushes nothing.
    void Push() {
        if (stack.Push(pc.Read()) == CStack::PushResult::Overflow) [[unlikely]] {
            OnStackOverflow();
        }
    }
    // The sleeping wait follows the current instruction.
    void EnterSleep() {
        sleeping_.store(1, std::memory_order_relaxed);
        eventCycle_ = 0;
    }
    CROM& Rom() { return *rom_; }
    bool HasProgramMemory() const { return rom_ != nullptr; }

    uint32_t ReadStackLevel(int32_t level);
    // Files a breakpoint; the run loop looks at the address again before it
    // next executes the word there.
    void SetBreakpoint(uint32_t address, uint32_t count);
    // Instruction cycles charged since the last reset (read between instructions).
    uint64_t CycleCount() const { return cycleCounter_; }

private:
    friend class CExecution;

    void BindRegisters();
    void OnStackOverflow();
    void OnStackEmpty();
    bool FetchSlot(CExecution& execution, bool testBreakpoint, CROM::DecodedWord* word);
    void FinishInstruction(CExecution& execution);
    int32_t ExecuteOne(CExecution& execution);
    void RunUntilStop();
    CROM::DecodedWord PrepareSlot(uint32_t address, bool testBreakpoint);
    bool Decode(uint32_t address, CROM::DecodedWord* slot);
    int Dispatch(CExecution& execution, uint8_t row, uint16_t operand);
    void OnEventCycle();
    void SleepingWait();
    void BeginRunState();
    void EndRunState();
    void StartTimerTracking();
    void UpdateEventCycle() {
        const bool interruptDue = timer0.OverflowPending() && intcon.Timer0InterruptEnabled();
        eventCycle_ = interruptDue ? 0 : timerDeadline_;
    }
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
    // The one cycle the run loop compares with after each instruction: the
    // timer deadline, or 0 when something is due right after the current
    // instruction (the sleeping wait, an interrupt that is pending and
    // enabled). Everything that can make one of those due sets it, so the
    // loop does no other timer, interrupt or sleep work per instruction.
    uint64_t eventCycle_ = CTimer0::kNoOverflow;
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
