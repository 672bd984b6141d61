// The step and the run loop of CCore, with the execution of one instruction,
// the sleeping wait and the interrupt check that follow it.
#include "simulator/CCore.h"
#include "simulator/CExecution.h"

#include "simulator/CDecodeIndex.h"
#include "simulator/InstructionTable.h"
#include "simulator/Report.h"

#include <chrono>
#include <thread>

namespace pemsim {

namespace {
constexpr auto kSleepPollInterval = std::chrono::milliseconds(100);
} // namespace

// Every row number of the decode table, for the code made once per row.
// clang-format off
#define PEMSIM_FOR_EACH_ROW(X)                                                 \
    X(0)  X(1)  X(2)  X(3)  X(4)  X(5)  X(6)  X(7)  X(8)  X(9)  X(10) X(11)    \
    X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) X(20) X(21) X(22) X(23)    \
    X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32) X(33) X(34) X(35)    \
    X(36) X(37) X(38) X(39) X(40) X(41) X(42) X(43) X(44) X(45) X(46) X(47)    \
    X(48) X(49) X(50) X(51) X(52) X(53) X(54) X(55) X(56) X(57) X(58) X(59)    \
    X(60) X(61) X(62) X(63) X(64) X(65) X(66) X(67) X(68) X(69) X(70)
// clang-format on
static_assert(std::size(kInstructionRows) == 71, "the row list names every row");

// Calls the executor of row `row`. Each case names its row of the constant
// table, so the compiler turns the call into that executor's inlined body and
// the dispatch into one jump; it stays exactly the table's executor.
// clang-format off
__attribute__((always_inline)) inline int CCore::Dispatch(CExecution& execution, uint8_t row,
                                                         uint16_t operand) {
#define PEMSIM_ROW(n) \
    case n: return kInstructionRows[n].executor(kInstructionRows[n], execution, operand);
    switch (row) {
        PEMSIM_FOR_EACH_ROW(PEMSIM_ROW)
    default:
        // A slot only ever holds a row number the decode index gave.
        __builtin_unreachable();
    }
#undef PEMSIM_ROW
}
// clang-format on

// Fetches and decodes the word at `address` into `slot` (ready); false
// (reported) when no row takes it.
bool CCore::Decode(uint32_t address, CROM::DecodedWord* slot) {
    const uint16_t word = rom_->FetchWord(address, false);
    const uint8_t rowNumber = decodeRows_[word];
    if (rowNumber == CDecodeIndex::kNoRow) {
        Report(ReportKind::Error, "Unknown instruction code: 0x%x (PC=0x%x).\r\n", word, address);
        return false;
    }
    const InstructionInfo& row = rows_[rowNumber];
    *slot = CROM::DecodedWord{static_cast<uint16_t>(word & ~row.mask), rowNumber, CROM::kReady};
    return true;
}

// The word to execute at `address` when its slot is not ready, marked ready;
// an undecoded word when the word is unknown or, with `testBreakpoint`, a
// breakpoint stops the run there. A slot at a breakpoint's address stays not
// ready, so each arrival there comes back here; a missing slot (an odd
// address, one beyond the program memory) is decoded each time.
CROM::DecodedWord CCore::PrepareSlot(uint32_t address, bool testBreakpoint) {
    CROM::DecodedWord word{};
    if (testBreakpoint && breakpoints.MayHave(address) && StopAtBreakpoint(address)) {
        return word;
    }
    CROM::DecodedWord* slot = rom_->DecodedAt(address);
    if (slot == nullptr) {
        Decode(address, &word);
        return word;
    }
    if (slot->state == CROM::kUndecoded && !Decode(address, slot)) {
        return word;
    }
    slot->state = breakpoints.MayHave(address) ? CROM::kLookFirst : CROM::kReady;
    word = *slot;
    word.state = CROM::kReady;
    return word;
}

// The slot to execute at the PC into `word`; false when there is none (an
// unknown word, or with `testBreakpoint` a breakpoint that stops the run).
__attribute__((always_inline)) inline bool
CCore::FetchSlot(CExecution& execution, bool testBreakpoint, CROM::DecodedWord* word) {
    const uint32_t address = execution.pc.Read();
    *word = execution.code.ReadySlot(address);
    if (word->state != CROM::kReady) [[unlikely]] {
        *word = PrepareSlot(address, testBreakpoint);
        if (word->state != CROM::kReady) {
            return false;
        }
    }
    return true;
}

// What follows every executed instruction: the event cycle's work when due.
__attribute__((always_inline)) inline void CCore::FinishInstruction(CExecution& execution) {
    if (execution.Cycles() >= eventCycle_) [[unlikely]] {
        execution.Store();
        OnEventCycle();
        execution.Load();
    }
}

// Executes the instruction at the PC, as a step does: without the breakpoint
// test; 0 when none was executed (an unknown word).
__attribute__((always_inline)) inline int32_t CCore::ExecuteOne(CExecution& execution) {
    CROM::DecodedWord word;
    if (!FetchSlot(execution, false, &word)) {
        return 0;
    }
    if (Dispatch(execution, word.row, word.operand) == 0) [[unlikely]] {
        return 0;
    }
    FinishInstruction(execution);
    return 1;
}

// Executes instructions until a stop, a breakpoint or an unknown word. The
// first instruction is executed without the breakpoint test, so a run
// continues from the breakpoint it stopped at, and before any stop request is
// looked at; after it, only a slot that is not ready can have a breakpoint
// (CCore::SetBreakpoint). Each instruction is ExecuteOne's, with the dispatch
// repeated at the end of every row's code (labels as values, a GCC and Clang
// extension): a single shared indirect jump has to predict every row's
// successor from one place, while one jump per row learns that row's own
// successors, which in a program's loops repeat.
// clang-format off
void CCore::RunUntilStop() {
    CExecution execution(*this);
    CROM::DecodedWord word;
#define PEMSIM_NEXT()                                                                  \
    do {                                                                               \
        if (stopRequested_.load(std::memory_order_relaxed) ||                          \
            !FetchSlot(execution, true, &word)) [[unlikely]] {                         \
            goto stop;                                                                 \
        }                                                                              \
        goto* kRowCode[word.row];                                                      \
    } while (false)
#define PEMSIM_ROW(n)                                                                  \
    row##n:                                                                            \
    if (kInstructionRows[n].executor(kInstructionRows[n], execution, word.operand) == 0) \
        [[unlikely]] {                                                                 \
        goto stop;                                                                     \
    }                                                                                  \
    FinishInstruction(execution);                                                      \
    PEMSIM_NEXT();
#define PEMSIM_LABEL(n) &&row##n,
    static const void* const kRowCode[] = {PEMSIM_FOR_EACH_ROW(PEMSIM_LABEL)};
    static_assert(std::size(kRowCode) == std::size(kInstructionRows), "one label per row");
    if (!FetchSlot(execution, false, &word)) {
        goto stop;
    }
    goto* kRowCode[word.row];
    PEMSIM_FOR_EACH_ROW(PEMSIM_ROW)
stop:
    execution.Store();
#undef PEMSIM_LABEL
#undef PEMSIM_ROW
#undef PEMSIM_NEXT
}
// clang-format on

// What follows an instruction when something is due: the sleeping wait, then
// the interrupt check with timer 0 brought up to date.
void CCore::OnEventCycle() {
    if (sleeping_.load(std::memory_order_relaxed)) {
        SleepingWait();
    }
    SettleTimer();
    if (timer0.OverflowPending() && intcon.Timer0InterruptEnabled()) {
        EnterInterrupt();
    }
}

void CCore::SleepingWait() {
    // Nothing inside the simulator wakes the core: only TargetStop ends the wait.
    while (sleeping_.load(std::memory_order_relaxed) &&
           !stopRequested_.load(std::memory_order_relaxed)) {
        std::this_thread::sleep_for(kSleepPollInterval);
    }
}

// Timer 0 is settled (OnEventCycle).
void CCore::EnterInterrupt() {
    timer0.TakeOverflow();
    intcon.EnterTimer0Interrupt();
    Push();
    shadow.Save();
    status.Save();
    pc.Set(0x0008);
    // The counts restarted: the next overflow is a whole period away.
    StartTimerTracking();
}

int32_t CCore::Step() {
    BeginRunState();
    int32_t result = 0;
    pc.FoldPclCell();
    // The debugger may have written the timer's cells while the core was idle.
    SettleTimer();
    if (rom_) {
        CExecution execution(*this);
        result = ExecuteOne(execution);
        execution.Store();
    } else {
        Report(ReportKind::Error, "ROM not allocated.\r\n");
    }
    EndRunState();
    return result;
}

// A stop made before this point is dropped, as it always was; one made by a
// caller that then sees the running word must end this run. So the request is
// cleared first, and the running word is published after it (release): a
// caller that reads 1 (acquire) and then stops writes after the clear, never
// before it.
void CCore::BeginRunState() {
    stopRequested_.store(0, std::memory_order_relaxed);
    sleeping_.store(0, std::memory_order_relaxed);
    running_.store(1, std::memory_order_release);
}

// The machine's state is complete before a caller can see the run ended.
void CCore::EndRunState() {
    pc.StoreCell();
    sleeping_.store(0, std::memory_order_relaxed);
    stopRequested_.store(0, std::memory_order_relaxed);
    running_.store(0, std::memory_order_release);
}

bool CCore::StopAtBreakpoint(uint32_t address) {
    tagPemsim_BP* record = breakpoints.Find(address);
    if (record == nullptr) {
        return false;
    }
    record->hits += 1;
    if (record->hits < record->count) {
        return false;
    }
    record->hits = 0;
    Report(ReportKind::StopNotice, "** Stopped at breakpoint address 0x%x. TotalHits = %d.\r\n",
           address, static_cast<int>(record->count));
    return true;
}

int32_t CCore::Run() {
    BeginRunState();
    pc.FoldPclCell();
    SettleTimer();
    if (!rom_) {
        Report(ReportKind::Error, "ROM not allocated.\r\n");
    } else {
        RunUntilStop();
    }
    EndRunState();
    return 1;
}

} // namespace pemsim

#undef PEMSIM_FOR_EACH_ROW
