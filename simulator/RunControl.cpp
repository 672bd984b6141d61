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

// Calls the executor of row `row`. Each case names its row of the constant
// table, so the compiler turns the call into that executor's inlined body and
// the dispatch into one jump; it stays exactly the table's executor.
// clang-format off
__attribute__((always_inline)) inline int CCore::Dispatch(CExecution& execution, uint8_t row,
                                                         uint16_t operand) {
#define PEMSIM_ROW(n) \
    case n: return kInstructionRows[n].executor(kInstructionRows[n], execution, operand);
    switch (row) {
        PEMSIM_ROW(0)  PEMSIM_ROW(1)  PEMSIM_ROW(2)  PEMSIM_ROW(3)  PEMSIM_ROW(4)  PEMSIM_ROW(5)
        PEMSIM_ROW(6)  PEMSIM_ROW(7)  PEMSIM_ROW(8)  PEMSIM_ROW(9)  PEMSIM_ROW(10) PEMSIM_ROW(11)
        PEMSIM_ROW(12) PEMSIM_ROW(13) PEMSIM_ROW(14) PEMSIM_ROW(15) PEMSIM_ROW(16) PEMSIM_ROW(17)
        PEMSIM_ROW(18) PEMSIM_ROW(19) PEMSIM_ROW(20) PEMSIM_ROW(21) PEMSIM_ROW(22) PEMSIM_ROW(23)
        PEMSIM_ROW(24) PEMSIM_ROW(25) PEMSIM_ROW(26) PEMSIM_ROW(27) PEMSIM_ROW(28) PEMSIM_ROW(29)
        PEMSIM_ROW(30) PEMSIM_ROW(31) PEMSIM_ROW(32) PEMSIM_ROW(33) PEMSIM_ROW(34) PEMSIM_ROW(35)
        PEMSIM_ROW(36) PEMSIM_ROW(37) PEMSIM_ROW(38) PEMSIM_ROW(39) PEMSIM_ROW(40) PEMSIM_ROW(41)
        PEMSIM_ROW(42) PEMSIM_ROW(43) PEMSIM_ROW(44) PEMSIM_ROW(45) PEMSIM_ROW(46) PEMSIM_ROW(47)
        PEMSIM_ROW(48) PEMSIM_ROW(49) PEMSIM_ROW(50) PEMSIM_ROW(51) PEMSIM_ROW(52) PEMSIM_ROW(53)
        PEMSIM_ROW(54) PEMSIM_ROW(55) PEMSIM_ROW(56) PEMSIM_ROW(57) PEMSIM_ROW(58) PEMSIM_ROW(59)
        PEMSIM_ROW(60) PEMSIM_ROW(61) PEMSIM_ROW(62) PEMSIM_ROW(63) PEMSIM_ROW(64) PEMSIM_ROW(65)
        PEMSIM_ROW(66) PEMSIM_ROW(67) PEMSIM_ROW(68) PEMSIM_ROW(69) PEMSIM_ROW(70)
    default:
        // A slot only ever holds a row number the decode index gave.
        __builtin_unreachable();
    }
#undef PEMSIM_ROW
}
// clang-format on
static_assert(std::size(kInstructionRows) == 71, "the dispatch has one case per row");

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

// Executes the instruction at the PC; 0 when none was executed (an unknown
// word, or with `testBreakpoint` a breakpoint that stops the run).
__attribute__((always_inline)) inline int32_t CCore::ExecuteOne(CExecution& execution,
                                                                bool testBreakpoint) {
    CROM::DecodedWord word;
    if (!FetchSlot(execution, testBreakpoint, &word)) {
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
// repeated at the end of every row's code. A single shared indirect jump would have to
// predict every row's successor from one place; one jump per row learns each
// row's own successors, which in a program's loops repeat.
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
#define PEMSIM_LABEL(n) &&row##n
    static const void* const kRowCode[] = {
        PEMSIM_LABEL(0),  PEMSIM_LABEL(1),  PEMSIM_LABEL(2),  PEMSIM_LABEL(3),  PEMSIM_LABEL(4),
        PEMSIM_LABEL(5),  PEMSIM_LABEL(6),  PEMSIM_LABEL(7),  PEMSIM_LABEL(8),  PEMSIM_LABEL(9),
        PEMSIM_LABEL(10), PEMSIM_LABEL(11), PEMSIM_LABEL(12), PEMSIM_LABEL(13), PEMSIM_LABEL(14),
        PEMSIM_LABEL(15), PEMSIM_LABEL(16), PEMSIM_LABEL(17), PEMSIM_LABEL(18), PEMSIM_LABEL(19),
        PEMSIM_LABEL(20), PEMSIM_LABEL(21), PEMSIM_LABEL(22), PEMSIM_LABEL(23), PEMSIM_LABEL(24),
        PEMSIM_LABEL(25), PEMSIM_LABEL(26), PEMSIM_LABEL(27), PEMSIM_LABEL(28), PEMSIM_LABEL(29),
        PEMSIM_LABEL(30), PEMSIM_LABEL(31), PEMSIM_LABEL(32), PEMSIM_LABEL(33), PEMSIM_LABEL(34),
        PEMSIM_LABEL(35), PEMSIM_LABEL(36), PEMSIM_LABEL(37), PEMSIM_LABEL(38), PEMSIM_LABEL(39),
        PEMSIM_LABEL(40), PEMSIM_LABEL(41), PEMSIM_LABEL(42), PEMSIM_LABEL(43), PEMSIM_LABEL(44),
        PEMSIM_LABEL(45), PEMSIM_LABEL(46), PEMSIM_LABEL(47), PEMSIM_LABEL(48), PEMSIM_LABEL(49),
        PEMSIM_LABEL(50), PEMSIM_LABEL(51), PEMSIM_LABEL(52), PEMSIM_LABEL(53), PEMSIM_LABEL(54),
        PEMSIM_LABEL(55), PEMSIM_LABEL(56), PEMSIM_LABEL(57), PEMSIM_LABEL(58), PEMSIM_LABEL(59),
        PEMSIM_LABEL(60), PEMSIM_LABEL(61), PEMSIM_LABEL(62), PEMSIM_LABEL(63), PEMSIM_LABEL(64),
        PEMSIM_LABEL(65), PEMSIM_LABEL(66), PEMSIM_LABEL(67), PEMSIM_LABEL(68), PEMSIM_LABEL(69),
        PEMSIM_LABEL(70),
    };
    static_assert(std::size(kRowCode) == std::size(kInstructionRows), "one label per row");
    if (!FetchSlot(execution, false, &word)) {
        goto stop;
    }
    goto* kRowCode[word.row];
    PEMSIM_ROW(0)  PEMSIM_ROW(1)  PEMSIM_ROW(2)  PEMSIM_ROW(3)  PEMSIM_ROW(4)  PEMSIM_ROW(5)
    PEMSIM_ROW(6)  PEMSIM_ROW(7)  PEMSIM_ROW(8)  PEMSIM_ROW(9)  PEMSIM_ROW(10) PEMSIM_ROW(11)
    PEMSIM_ROW(12) PEMSIM_ROW(13) PEMSIM_ROW(14) PEMSIM_ROW(15) PEMSIM_ROW(16) PEMSIM_ROW(17)
    PEMSIM_ROW(18) PEMSIM_ROW(19) PEMSIM_ROW(20) PEMSIM_ROW(21) PEMSIM_ROW(22) PEMSIM_ROW(23)
    PEMSIM_ROW(24) PEMSIM_ROW(25) PEMSIM_ROW(26) PEMSIM_ROW(27) PEMSIM_ROW(28) PEMSIM_ROW(29)
    PEMSIM_ROW(30) PEMSIM_ROW(31) PEMSIM_ROW(32) PEMSIM_ROW(33) PEMSIM_ROW(34) PEMSIM_ROW(35)
    PEMSIM_ROW(36) PEMSIM_ROW(37) PEMSIM_ROW(38) PEMSIM_ROW(39) PEMSIM_ROW(40) PEMSIM_ROW(41)
    PEMSIM_ROW(42) PEMSIM_ROW(43) PEMSIM_ROW(44) PEMSIM_ROW(45) PEMSIM_ROW(46) PEMSIM_ROW(47)
    PEMSIM_ROW(48) PEMSIM_ROW(49) PEMSIM_ROW(50) PEMSIM_ROW(51) PEMSIM_ROW(52) PEMSIM_ROW(53)
    PEMSIM_ROW(54) PEMSIM_ROW(55) PEMSIM_ROW(56) PEMSIM_ROW(57) PEMSIM_ROW(58) PEMSIM_ROW(59)
    PEMSIM_ROW(60) PEMSIM_ROW(61) PEMSIM_ROW(62) PEMSIM_ROW(63) PEMSIM_ROW(64) PEMSIM_ROW(65)
    PEMSIM_ROW(66) PEMSIM_ROW(67) PEMSIM_ROW(68) PEMSIM_ROW(69) PEMSIM_ROW(70)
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
        result = ExecuteOne(execution, false);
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
