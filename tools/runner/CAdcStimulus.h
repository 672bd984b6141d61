// The ADC stimulus file of pemsim-run: the codes the chip's 24-bit ADC result
// takes during a run, one per line, either alone (a sample every 1/rate
// seconds from time 0) or after the time in seconds at which it appears.
// Blank lines and text after "#" or ";" are ignored; fields are separated by
// blanks or one comma. A code is a decimal number from -8388608 to 16777215
// (a negative one is the 24-bit two's complement) or 0x000000-0xFFFFFF.
// Times are decimal seconds with up to nine fraction digits, never
// decreasing. Every line has the same form.
//
// Bad input gives a message naming the line; nothing is thrown. The work and
// the memory are linear in the size of the text. Plain data after parsing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pemsim_run {

class CAdcStimulus {
public:
    struct Sample {
        uint64_t nanoseconds; // when the code appears
        uint32_t code;        // 24 bits
    };

    // False with Error() set when `text` is not a stimulus; `rate` (samples
    // per second, above 0) times the samples of a file without times.
    bool Parse(std::string_view text, double rate);

    const std::vector<Sample>& Samples() const { return samples_; }
    const std::string& Error() const { return error_; }

    // The instruction cycle at which `sample` appears at oscillator
    // frequency `clockHz` (four periods per instruction cycle).
    static uint64_t CycleOf(const Sample& sample, uint64_t clockHz);

private:
    bool ParseLine(std::string_view line, size_t number, double rate);
    bool Fail(size_t line, const std::string& message);

    std::vector<Sample> samples_;
    bool timed_ = false;
    std::string error_;
};

} // namespace pemsim_run
