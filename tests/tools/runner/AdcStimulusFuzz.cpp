// Fuzzes the runner's ADC stimulus reader: any input gives samples in time
// order or a message naming a line, never a crash, a hang or unbounded memory.
#include "tools/runner/CAdcStimulus.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pemsim_run::CAdcStimulus stimulus;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!stimulus.Parse(text, 1000.0)) {
        return stimulus.Error().empty() ? __builtin_trap(), 0 : 0;
    }
    uint64_t last = 0;
    uint64_t lastCycle = 0;
    for (const pemsim_run::CAdcStimulus::Sample& sample : stimulus.Samples()) {
        const uint64_t cycle = pemsim_run::CAdcStimulus::CycleOf(sample, 40000000);
        if (sample.code > 0xFFFFFF || sample.nanoseconds < last || cycle < lastCycle) {
            __builtin_trap();
        }
        last = sample.nanoseconds;
        lastCycle = cycle;
    }
    return 0;
}
