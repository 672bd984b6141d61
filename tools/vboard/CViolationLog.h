// Where the strict board records what the host sent against the protocol:
// one line per violation on a stream (standard error), with the offending
// bytes in hexadecimal, and a count that decides the exit status.
//
// Used by the protocol thread only; the count may be read at the end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CViolationLog {
public:
    explicit CViolationLog(std::FILE* stream = stderr) : stream_(stream) {}

    void Report(const std::string& what, const std::vector<uint8_t>& bytes);
    // A remark that is no violation (a check the board could not make).
    void Note(const std::string& what);
    uint64_t Count() const { return count_; }

    static std::string Hex(const std::vector<uint8_t>& bytes);

private:
    std::FILE* stream_;
    uint64_t count_ = 0;
};
