/*
 * Reads an ADC stimulus text into a list of timed 24-bit codes. Parse walks the text line by line
 * and hands each line to ParseLine. ParseLine splits the line with SplitFields, reads the code
 * with ParseCode, and takes the time from ParseSeconds or from the sample's index and the rate,
 * then appends a Sample. Fail records the first error and ends the walk. The form of the first
 * data line (timed or not) is kept in timed_, and every later line must match it. CycleOf turns a
 * sample's time into an instruction cycle.
 */
#include "tools/runner/CAdcStimulus.h"

#include <cmath>

namespace pemsim_run {

namespace {

constexpr uint64_t kNanosecondsPerSecond = 1000000000;
// About 31 years of simulated time: enough for any test, far from overflow.
constexpr uint64_t kLatestSecond = 1000000000;

// Carriage return counts as blank, so files with CRLF line ends parse the same as LF files.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The fields of a line without its comment: one, or two separated by blanks
// or a comma. False for more fields or an empty field.
bool SplitFields(std::string_view line, std::vector<std::string_view>* fields) {
    // Comments start at the first '#' or ';'; when there is none, npos keeps the whole line.
    const size_t comment = line.find_first_of("#;");
    line = line.substr(0, comment);
    size_t at = 0;
    bool afterComma = false;
    while (true) {
        while (at < line.size() && IsBlank(line[at])) {
            ++at;
        }
        if (at == line.size()) {
            // A comma with nothing after it, as in "1,", is refused here.
            return !afterComma;
        }
        if (line[at] == ',') {
            // A leading comma or two commas in a row (",1" or "1,,2") would make an empty field.
            if (fields->empty() || afterComma) {
                return false;
            }
            afterComma = true;
            ++at;
            continue;
        }
        const size_t start = at;
        while (at < line.size() && !IsBlank(line[at]) && line[at] != ',') {
            ++at;
        }
        fields->push_back(line.substr(start, at - start));
        afterComma = false;
        // Gives up at the third field, so "1 2 3" is refused before the rest of the line is read.
        if (fields->size() > 2) {
            return false;
        }
    }
}

bool ParseDigits(std::string_view text, int base, uint64_t limit, uint64_t* value) {
    if (text.empty()) {
        return false;
    }
    uint64_t result = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return false;
        }
        result = result * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        // The limit is checked after every digit, so the value never grows far past it and cannot
        // overflow.
        if (result > limit) {
            return false;
        }
    }
    *value = result;
    return true;
}

bool ParseCode(std::string_view text, uint32_t* code) {
    uint64_t value = 0;
    // "0x" alone is too short to take this branch and then fails as a decimal number.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        if (!ParseDigits(text.substr(2), 16, 0xFFFFFF, &value)) {
            return false;
        }
    } else if (!text.empty() && text[0] == '-') {
        if (!ParseDigits(text.substr(1), 10, 0x800000, &value)) {
            return false;
        }
        // This is the 24-bit two's complement: "-1" gives 0x1000000 - 1 = 0xFFFFFF, "-8388608"
        // gives 0x800000, and "-0" gives 0.
        value = (0x1000000 - value) & 0xFFFFFF;
    } else if (!ParseDigits(text, 10, 0xFFFFFF, &value)) {
        return false;
    }
    *code = static_cast<uint32_t>(value);
    return true;
}

bool ParseSeconds(std::string_view text, uint64_t* nanoseconds) {
    const size_t point = text.find('.');
    uint64_t whole = 0;
    // The whole part must have a digit, so ".5" is refused. With at most 1e9 seconds, the total of
    // 1e18 ns stays below 2^64.
    if (!ParseDigits(text.substr(0, point), 10, kLatestSecond, &whole)) {
        return false;
    }
    uint64_t fraction = 0;
    if (point != std::string_view::npos) {
        const std::string_view digits = text.substr(point + 1);
        // An empty fraction, as in "1.", fails in ParseDigits.
        if (digits.size() > 9 || !ParseDigits(digits, 10, kNanosecondsPerSecond, &fraction)) {
            return false;
        }
        // Scales the fraction to nanoseconds: in "1.5" the 5 is multiplied by ten eight times to
        // 500000000, for 1500000000 ns in all.
        for (size_t i = digits.size(); i < 9; ++i) {
            fraction *= 10;
        }
    }
    *nanoseconds = whole * kNanosecondsPerSecond + fraction;
    return true;
}

} // namespace

bool CAdcStimulus::Parse(std::string_view text, double rate) {
    // State is reset so one object can parse several texts. timed_ needs no reset, since it is
    // compared only once a sample exists.
    samples_.clear();
    error_.clear();
    size_t number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Lines are counted from 1. A last line without a newline is still read, and a final
        // newline adds no empty line.
        if (!ParseLine(text.substr(start, end - start), ++number, rate)) {
            // On failure no partial list is left behind.
            samples_.clear();
            return false;
        }
        start = end + 1;
    }
    // A text of only blank lines and comments is refused.
    if (samples_.empty()) {
        error_ = "no samples";
        return false;
    }
    return true;
}

bool CAdcStimulus::ParseLine(std::string_view line, size_t number, double rate) {
    std::vector<std::string_view> fields;
    if (!SplitFields(line, &fields)) {
        return Fail(number, "expected a code, or a time and a code");
    }
    if (fields.empty()) {
        return true;
    }
    const bool timed = fields.size() == 2;
    // The first data line of each text fixes the form that every later line must keep.
    if (!samples_.empty() && timed != timed_) {
        return Fail(number, timed ? "a time where the lines before have none"
                                  : "no time where the lines before have one");
    }
    timed_ = timed;
    Sample sample{};
    if (!ParseCode(fields.back(), &sample.code)) {
        return Fail(number,
                    "the code \"" + std::string(fields.back()) + "\" is not a 24-bit number");
    }
    if (timed) {
        if (!ParseSeconds(fields[0], &sample.nanoseconds)) {
            return Fail(number,
                        "the time \"" + std::string(fields[0]) + "\" is not a number of seconds");
        }
        if (!samples_.empty() && sample.nanoseconds < samples_.back().nanoseconds) {
            return Fail(number, "the time goes backwards");
        }
    } else {
        // Untimed samples are spaced 1/rate apart from time 0. At rate 1000, the third sample (two
        // before it) lands at 0.002 s, which is 2000000 ns.
        const double seconds = static_cast<double>(samples_.size()) / rate;
        // Written as a negated comparison so that NaN is refused too, as from a rate of 0 on the
        // first sample (0/0).
        if (!(seconds <= static_cast<double>(kLatestSecond))) {
            return Fail(number, "too many samples for the rate");
        }
        sample.nanoseconds = static_cast<uint64_t>(std::llround(seconds * 1e9));
    }
    samples_.push_back(sample);
    return true;
}

bool CAdcStimulus::Fail(size_t line, const std::string& message) {
    error_ = "line " + std::to_string(line) + ": " + message;
    return false;
}

uint64_t CAdcStimulus::CycleOf(const Sample& sample, uint64_t clockHz) {
    // The product is formed in 128 bits because up to 1e18 ns times the clock overflows 64 bits.
    // For example, 1 ms at 4 MHz is 4000 periods, which is 1000 cycles.
    const unsigned __int128 periods =
        static_cast<unsigned __int128>(sample.nanoseconds) * clockHz / kNanosecondsPerSecond;
    return static_cast<uint64_t>(periods / 4);
}

} // namespace pemsim_run
