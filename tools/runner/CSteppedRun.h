// The runner's run one instruction at a time (TargetStep), for what needs to
// see every instruction boundary: an instruction count, the ADC stimulus
// written when the simulated time reaches each sample, and the trace sampled
// after every instruction. Breakpoints are checked here as TargetRun checks
// them: before each instruction but the first, stopping on the COUNT-th
// arrival.
//
// Time is the simulator's cycle counter, kept rising across the core resets
// a stack fault causes. Borrows everything it is given; the thread that runs it.
#pragma once

#include "tools/runner/CAdcStimulus.h"
#include "tools/runner/CSimulatorLibrary.h"
#include "tools/runner/CVcdWriter.h"
#include "tools/runner/RunnerOptions.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace pemsim_run {

class CSteppedRun {
public:
    struct Setup {
        uint64_t maxSteps = UINT64_MAX;
        std::vector<RunnerBreakpoint> breakpoints;
        const CAdcStimulus* adc = nullptr; // null: no stimulus
        uint32_t adcAddress = 0;
        bool secondAdc = false; // the same code at adcAddress + 3
        uint64_t clockHz = 4000000;
        CVcdWriter* trace = nullptr; // opened by the caller with TraceValues()
        std::vector<CellRef> traceCells;
    };
    enum class End { Steps, Breakpoint, StepFailed, Interrupted };

    CSteppedRun(const CSimulatorLibrary& simulator, Setup setup);

    // Runs until the steps are done, a breakpoint stops it, a step fails or
    // `interrupted` answers true (asked before every instruction).
    End Run(const std::function<bool()>& interrupted);

    uint64_t Executed() const { return executed_; }
    uint64_t Cycles() const { return cycles_; }
    // The breakpoint that ended the run.
    const RunnerBreakpoint& StoppedAt() const { return setup_.breakpoints[stoppedAt_]; }
    // The traced cells' current values.
    std::vector<uint64_t> TraceValues() const;

private:
    bool AtBreakpoint(uint32_t pc);
    // Writes the sample that came due, if any; true when it wrote one.
    bool FeedAdc();
    // The cycle at which the next sample comes due; UINT64_MAX after the last.
    uint64_t NextSampleCycle() const;
    void SampleTrace();
    void UpdateCycles();

    const CSimulatorLibrary& simulator_;
    const TargetOps& ops_;
    Setup setup_;
    std::vector<uint32_t> hits_;
    std::vector<uint64_t> sampleCycles_;
    size_t nextSample_ = 0;
    size_t stoppedAt_ = 0;
    uint64_t executed_ = 0;
    uint64_t cycles_ = 0;
    uint64_t lastCounter_ = 0;
    std::vector<uint64_t> values_;
    struct TracedCell {
        const uint8_t* bytes; // in the memory view; null: read through the table
        const CellRef* cell;
        uint64_t value;
        uint8_t count;
    };
    std::vector<TracedCell> traced_;
    struct WatchedBytes {
        static constexpr int kMax = 8;
        const uint8_t* bytes[kMax];
        uint8_t last[kMax];
        int count = 0;
    };
    WatchedBytes WatchBytes() const;
};

} // namespace pemsim_run
