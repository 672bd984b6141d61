/*
 * Writes a Value Change Dump trace. Open writes the header, one variable per signal with a short
 * identifier from Identifier, and the starting values. Sample then adds a time stamp and the
 * values that differ from the ones last written. End marks the final time, and Close flushes and
 * closes the file. Output collects in buffer_, which Flush writes out once a stamp leaves it past
 * kFlushSize.
 */
#include "tools/runner/CVcdWriter.h"

#include <charconv>
#include <cerrno>
#include <cstring>

namespace pemsim_run {

CVcdWriter::~CVcdWriter() {
    std::string ignored;
    // An error on destruction has nowhere to go, so it is dropped.
    Close(&ignored);
}

// Identifiers are short codes of the printable characters '!' to '~'.
std::string CVcdWriter::Identifier(size_t index) {
    constexpr size_t kFirst = '!';
    constexpr size_t kCount = '~' - '!' + 1;
    std::string text;
    do {
        // Digits are in base 94, least significant first: index 0 gives "!", 93 gives "~", and 94
        // gives '!' followed by '"'.
        text += static_cast<char>(kFirst + index % kCount);
        index /= kCount;
    } while (index != 0);
    return text;
}

bool CVcdWriter::Open(const std::string& path, const std::vector<Signal>& signals,
                      const std::vector<uint64_t>& values, std::string* error) {
    file_ = std::fopen(path.c_str(), "w");
    if (file_ == nullptr) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    signals_ = signals;
    // The starting values become the baseline that Sample compares against.
    last_ = values;
    std::fputs("$version pemsim-run $end\n"
               "$comment one time unit is one instruction cycle $end\n"
               "$timescale 1 ns $end\n"
               "$scope module pemsim $end\n",
               file_);
    for (size_t i = 0; i < signals_.size(); ++i) {
        identifiers_.push_back(Identifier(i));
        std::fprintf(file_, "$var wire %d %s %s $end\n", signals_[i].bits, identifiers_[i].c_str(),
                     signals_[i].name.c_str());
    }
    std::fputs("$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n", file_);
    // Keeps room past the flush size, so a stamp and its values rarely grow the buffer before it
    // is written.
    buffer_.reserve(kFlushSize + 4096);
    for (size_t i = 0; i < signals_.size(); ++i) {
        // Each signal's starting value goes under $dumpvars at time #0.
        WriteValue(i, last_[i]);
    }
    buffer_ += "$end\n";
    return true;
}

// The changes are gathered in a buffer written out in large blocks: a busy
// cell changes every other instruction, and the trace must not slow the
// run down much more than the writing itself costs.
void CVcdWriter::WriteValue(size_t index, uint64_t value) {
    const int bits = signals_[index].bits;
    const size_t start = buffer_.size();
    // Grows the buffer once and writes the digits in place, most significant bit first. A 4-bit
    // value 5 becomes "b0101 ", followed by the identifier.
    buffer_.resize(start + 2 + static_cast<size_t>(bits));
    char* at = buffer_.data() + start;
    *at++ = 'b';
    for (int bit = bits - 1; bit >= 0; --bit) {
        *at++ = static_cast<char>('0' + ((value >> bit) & 1));
    }
    *at = ' ';
    buffer_ += identifiers_[index];
    buffer_ += '\n';
}

void CVcdWriter::WriteStamp(uint64_t cycle) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, cycle);
    buffer_ += '#';
    buffer_.append(digits, result.ptr);
    buffer_ += '\n';
    lastStamp_ = cycle;
    // The size is checked only at stamps, so the buffer may run past kFlushSize by one stamp's
    // values before it is written.
    if (buffer_.size() >= kFlushSize) {
        Flush();
    }
}

void CVcdWriter::Flush() {
    if (!buffer_.empty()) {
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
        buffer_.clear();
    }
}

void CVcdWriter::Sample(uint64_t cycle, const std::vector<uint64_t>& values) {
    bool stamped = false;
    // Values beyond the signals given to Open are ignored.
    for (size_t i = 0; i < values.size() && i < last_.size(); ++i) {
        if (values[i] == last_[i]) {
            continue;
        }
        // A stamp is written only when at least one value changed, and at most once per call.
        if (!stamped) {
            WriteStamp(cycle);
            stamped = true;
        }
        WriteValue(i, values[i]);
        last_[i] = values[i];
    }
}

void CVcdWriter::End(uint64_t cycle) {
    // Marks how long the last values lasted. It is skipped when the file is not open or when the
    // cycle is no later than the last stamp.
    if (file_ != nullptr && cycle > lastStamp_) {
        WriteStamp(cycle);
    }
}

bool CVcdWriter::Close(std::string* error) {
    if (file_ == nullptr) {
        return true;
    }
    Flush();
    // ferror also reports a failure from any earlier fwrite in Flush.
    const bool failed = std::ferror(file_) != 0;
    const bool closed = std::fclose(file_) == 0;
    // Cleared so that a second Close, as from the destructor, returns true at once.
    file_ = nullptr;
    if (failed || !closed) {
        *error = "cannot write " + path_;
        return false;
    }
    return true;
}

} // namespace pemsim_run
