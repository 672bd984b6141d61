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

// Runs after every instruction, so it stays lean: the simulator's own work
// leaves little of this state in the first-level cache, so each traced cell
// is one small record read straight through the simulator's memory view (a
// call through the table per cell would cost more than the instruction
// itself), and the writer is called only when a value changed.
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

CSteppedRun::End CSteppedRun::Run(const std::function<bool()>& interrupted) {
    const bool checkBreakpoints = !setup_.breakpoints.empty();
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
        if (nextSample_ < sampleCycles_.size() && FeedAdc() && setup_.trace != nullptr) {
            SampleTrace();
        }
        const int32_t stepped = ops_.TargetStep();
        UpdateCycles();
        if (stepped == 0) {
            return End::StepFailed;
        }
        ++executed_;
        if (setup_.trace != nullptr) {
            SampleTrace();
        }
    }
    return End::Steps;
}

} // namespace pemsim_run
