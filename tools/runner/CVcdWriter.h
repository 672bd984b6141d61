// A Value Change Dump of chosen cells, as waveform viewers read it: one
// variable per cell, a time stamp (in instruction cycles) wherever one or more
// values change. The header states that one time unit is one instruction
// cycle; VCD only knows powers of ten of seconds, so the unit is written as
// 1 ns.
//
// Owns its output file; one thread.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace pemsim_run {

class CVcdWriter {
public:
    struct Signal {
        std::string name; // no blanks
        int bits;         // 1 to 64
    };

    CVcdWriter() = default;
    ~CVcdWriter();
    CVcdWriter(const CVcdWriter&) = delete;
    CVcdWriter& operator=(const CVcdWriter&) = delete;

    // Creates `path` and writes the header with the initial `values` at time
    // 0; false with `error` set when the file cannot be written.
    bool Open(const std::string& path, const std::vector<Signal>& signals,
              const std::vector<uint64_t>& values, std::string* error);
    // Records the values at `cycle` (not earlier than the last); only the
    // changed ones are written.
    void Sample(uint64_t cycle, const std::vector<uint64_t>& values);
    // Marks the end of the run at `cycle`, so that viewers show the last values' extent.
    void End(uint64_t cycle);
    // Flushes and closes; false with `error` set when a write failed.
    bool Close(std::string* error);

private:
    static constexpr size_t kFlushSize = 1 << 20;

    void WriteValue(size_t index, uint64_t value);
    void WriteStamp(uint64_t cycle);
    void Flush();
    static std::string Identifier(size_t index);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::vector<Signal> signals_;
    std::vector<std::string> identifiers_;
    std::vector<uint64_t> last_;
    uint64_t lastStamp_ = 0;
    std::string buffer_;
};

} // namespace pemsim_run
