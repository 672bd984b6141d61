// Reader of INHX32 files (Intel HEX with 32-bit extended linear addresses)
// for the command-line runner: data records (00), end of file (01), extended
// segment (02) and linear (04) addresses; start address records (03, 05) are
// accepted and ignored. The shared reader's strict syntax checks every
// record's length and checksum. Bad input gives a message naming the line and
// the fault; nothing is thrown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pemsim_run {

class CIntelHexImage {
public:
    struct Segment {
        uint32_t address; // first byte address
        std::vector<uint8_t> bytes;
    };

    // Parses the whole text. False with Error() set when it is not a valid
    // INHX32 file; a file without an end-of-file record is refused as cut off.
    bool Parse(std::string_view text);

    const std::vector<Segment>& Segments() const { return segments_; }
    const std::string& Error() const { return error_; }

private:
    void AddData(uint64_t address, const uint8_t* bytes, size_t count);

    uint64_t base_ = 0;
    std::vector<Segment> segments_;
    std::string error_;
};

} // namespace pemsim_run
