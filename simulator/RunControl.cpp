// The step and the run loop of CCore, with the execution of one instruction,
// the sleeping wait and the interrupt check that follow it.
#include "simulator/CCore.h"

#include "simulator/CDecodeIndex.h"
#include "simulator/Report.h"

#include <chrono>
#include <thread>

namespace pemsim {

namespace {
constexpr auto kSleepPollInterval = std::chrono::milliseconds(100);
} // namespace

// Fetches and decodes the word at `address` into `slot`; false (reported)
// when no row takes it.
bool CCore::Decode(uint32_t address, CROM::DecodedWord* slot) {
    const uint16_t word = rom_->FetchWord(address, false);
    const uint8_t rowNumber = decodeRows_[word];
    if (rowNumber == CDecodeIndex::kNoRow) {
        Report(ReportKind::Error, "Unknown instruction code: 0x%x (PC=0x%x).\r\n", word, address);
        return false;
    }
    const InstructionInfo& row = rows_[rowNumber];
    *slot = CROM::DecodedWord{row.executor, static_cast<uint16_t>(word & ~row.mask), rowNumber};
    return true;
}

inline int32_t CCore::ExecuteOne() {
    const uint32_t address = pc.Read();
    CROM::DecodedWord* slot = rom_->DecodedAt(address);
    CROM::DecodedWord transient;
    if (slot == nullptr) [[unlikely]] {
        // Odd or beyond the program memory: the fetch reports or reads 0.
        slot = &transient;
        if (!Decode(address, slot)) {
            return 0;
        }
    } else if (slot->executor == nullptr) [[unlikely]] {
        if (!Decode(address, slot)) {
            return 0;
        }
    }
    if (slot->executor(rows_[slot->row], *this, slot->operand) == 0) [[unlikely]] {
        return 0;
    }
    if (sleeping_.load(std::memory_order_relaxed)) [[unlikely]] {
        SleepingWait();
    }
    if (timer0.OverflowPending() && intcon.Timer0InterruptEnabled()) [[unlikely]] {
        EnterInterrupt();
    }
    return 1;
}

void CCore::SleepingWait() {
    // Nothing inside the simulator wakes the core: only TargetStop ends the wait.
    while (sleeping_.load(std::memory_order_relaxed) && !stopRequested_.load(std::memory_order_relaxed)) {
        std::this_thread::sleep_for(kSleepPollInterval);
    }
}

void CCore::EnterInterrupt() {
    timer0.TakeOverflow();
    intcon.EnterTimer0Interrupt();
    Push();
    shadow.Save();
    status.Save();
    pc.Set(0x0008);
}

int32_t CCore::Step() {
    running_.store(1, std::memory_order_relaxed);
    sleeping_.store(0, std::memory_order_relaxed);
    stopRequested_.store(0, std::memory_order_relaxed);
    int32_t result = 0;
    pc.FoldPclCell();
    if (rom_) {
        result = ExecuteOne();
    } else {
        Report(ReportKind::Error, "ROM not allocated.\r\n");
    }
    running_.store(0, std::memory_order_relaxed);
    sleeping_.store(0, std::memory_order_relaxed);
    stopRequested_.store(0, std::memory_order_relaxed);
    return result;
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
    Report(ReportKind::StopNotice, "** Stopped at breakpoint address 0x%x. TotalHits = %d.\r\n", address,
           static_cast<int>(record->count));
    return true;
}

int32_t CCore::Run() {
    running_.store(1, std::memory_order_relaxed);
    sleeping_.store(0, std::memory_order_relaxed);
    stopRequested_.store(0, std::memory_order_relaxed);
    pc.FoldPclCell();
    if (!rom_) {
        Report(ReportKind::Error, "ROM not allocated.\r\n");
    } else if (ExecuteOne() != 0) {
        // The first pass skips the breakpoint test, so a run continues from
        // the breakpoint it stopped at. The filter answers the common "no
        // breakpoint here" with one bit test; the table decides the rest.
        while (!stopRequested_.load(std::memory_order_relaxed)) {
            const uint32_t address = pc.Read();
            if (breakpoints.MayHave(address) && StopAtBreakpoint(address)) [[unlikely]] {
                break;
            }
            if (ExecuteOne() == 0) [[unlikely]] {
                break;
            }
        }
    }
    running_.store(0, std::memory_order_relaxed);
    sleeping_.store(0, std::memory_order_relaxed);
    stopRequested_.store(0, std::memory_order_relaxed);
    return 1;
}

} // namespace pemsim
