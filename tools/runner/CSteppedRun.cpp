#include "tools/runner/CSteppedRun.h"

#include "tools/runner/CellAccess.h"

#include <utility>

namespace pemsim_run {

CSteppedRun::CSteppedRun(const CSimulatorLibrary& simulator, Setup setup)
    : simulator_(simulator), ops_(simulator.Ops()), setup_(std::move(setup)),
      hits_(setup_.breakpoints.size(), 0) {
    if (setup_.adc != nullptr) {
        for (const CAdcStimulus::Sample& sample : setup_.adc->Samples()) {
            sampleCycles_.push_back(CAdcStimulus::CycleOf(sample, setup_.clockHz));
        }
    }
    lastCounter_ = simulator_.Cycles();
    values_ = TraceValues();
    const uint8_t* memory = simulator_.DataMemory();
    for (size_t i = 0; i < values_.size(); ++i) {
        const CellRef& cell = setup_.traceCells[i];
        const bool direct = memory != nullptr && !cell.programCounter;
        traced_.push_back(
            TracedCell{direct ? memory + cell.address : nullptr, &cell, values_[i], cell.bytes});
    }
}

std::vector<uint64_t> CSteppedRun::TraceValues() const {
    std::vector<uint64_t> values;
    for (const CellRef& cell : setup_.traceCells) {
        values.push_back(ReadCell(ops_, cell));
    }
    return values;
}

// A stack fault resets the core and its counter; the time goes on.
void CSteppedRun::UpdateCycles() {
    const uint64_t counter = simulator_.Cycles();
    cycles_ += counter >= lastCounter_ ? counter - lastCounter_ : counter;
    lastCounter_ = counter;
}

bool CSteppedRun::AtBreakpoint(uint32_t pc) {
    for (size_t i = 0; i < setup_.breakpoints.size(); ++i) {
        const RunnerBreakpoint& breakpoint = setup_.breakpoints[i];
        if (breakpoint.address != pc || ++hits_[i] < breakpoint.count) {
            continue;
        }
        hits_[i] = 0;
        stoppedAt_ = i;
        return true;
    }
    return false;
}

uint64_t CSteppedRun::NextSampleCycle() const {
    return nextSample_ < sampleCycles_.size() ? sampleCycles_[nextSample_] : UINT64_MAX;
}

// Only the latest of the samples that came due since the last instruction
// matters: the program could not have read the ones before it.
bool CSteppedRun::FeedAdc() {
    size_t due = nextSample_;
    while (due < sampleCycles_.size() && sampleCycles_[due] <= cycles_) {
        ++due;
    }
    if (due == nextSample_) {
        return false;
    }
    nextSample_ = due;
    const uint32_t code = setup_.adc->Samples()[due - 1].code;
    const uint8_t bytes[3] = {static_cast<uint8_t>(code >> 16), static_cast<uint8_t>(code >> 8),
                              static_cast<uint8_t>(code)};
    ops_.TargetWriteData(static_cast<int32_t>(setup_.adcAddress), bytes, 3);
    if (setup_.secondAdc) {
        ops_.TargetWriteData(static_cast<int32_t>(setup_.adcAddress + 3), bytes, 3);
    }
    return true;
}

// Reads every traced cell and writes a sample when one changed. Run asks it
// only after the bytes it watches changed, or every time for cells it cannot
// watch (the PC, a library without the memory view).
[[gnu::always_inline]] inline void CSteppedRun::SampleTrace() {
    bool changed = false;
    for (TracedCell& traced : traced_) {
        const uint64_t value = traced.bytes == nullptr ? ReadCell(ops_, *traced.cell)
                               : traced.count == 1     ? *traced.bytes
                                                       : AssembleCell(traced.bytes, *traced.cell);
        if (value != traced.value) {
            traced.value = value;
            changed = true;
        }
    }
    if (changed) {
        for (size_t i = 0; i < traced_.size(); ++i) {
            values_[i] = traced_[i].value;
        }
        setup_.trace->Sample(cycles_, values_);
    }
}

// The traced bytes as Run compares them after each instruction. A copy kept
// in Run's own frame, pointers and last values side by side: the
// simulator's step leaves little of this object in the first-level cache,
// and following its records to each cell's bytes cost more than the
// instruction itself. Empty when a cell has no byte in the memory view or
// the cells have too many bytes; then every instruction is sampled.
CSteppedRun::WatchedBytes CSteppedRun::WatchBytes() const {
    WatchedBytes watch;
    for (const TracedCell& traced : traced_) {
        if (traced.bytes == nullptr || watch.count + traced.count > WatchedBytes::kMax) {
            return WatchedBytes{};
        }
        for (int i = 0; i < traced.count; ++i) {
            watch.bytes[watch.count] = traced.bytes + i;
            watch.last[watch.count] = traced.bytes[i];
            ++watch.count;
        }
    }
    return watch;
}

CSteppedRun::End CSteppedRun::Run(const std::function<bool()>& interrupted) {
    const bool checkBreakpoints = !setup_.breakpoints.empty();
    WatchedBytes watch = WatchBytes();
    uint64_t nextDue = NextSampleCycle();
    while (executed_ < setup_.maxSteps) {
        if (interrupted()) {
            return End::Interrupted;
        }
        if (checkBreakpoints && executed_ > 0) {
            int32_t pc = 0;
            ops_.TargetGetPC(&pc);
            if (AtBreakpoint(static_cast<uint32_t>(pc))) {
                return End::Breakpoint;
            }
        }
        // The next sample's cycle is kept here for the same reason as the watched bytes.
        if (cycles_ >= nextDue) {
            if (FeedAdc() && setup_.trace != nullptr) {
                SampleTrace();
            }
            nextDue = NextSampleCycle();
        }
        const int32_t stepped = ops_.TargetStep();
        UpdateCycles();
        if (stepped == 0) {
            return End::StepFailed;
        }
        ++executed_;
        if (setup_.trace != nullptr) {
            if (watch.count > 0) {
                bool same = true;
                for (int i = 0; i < watch.count; ++i) {
                    same &= *watch.bytes[i] == watch.last[i];
                }
                if (same) [[likely]] {
                    continue;
                }
                for (int i = 0; i < watch.count; ++i) {
                    watch.last[i] = *watch.bytes[i];
                }
            }
            SampleTrace();
        }
    }
    return End::Steps;
}

} // namespace pemsim_run
