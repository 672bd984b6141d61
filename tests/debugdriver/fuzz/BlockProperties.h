// Checks for the fuzz targets that what BuildDownloadBlocks makes of a segment
// list is a faithful download of it: blocks in ascending order without
// overlap, each of 1 to 255 bytes, covering exactly the addresses of the
// segments (so the byte count is kept) with the byte of the latest segment
// at each address. A broken property aborts with what broke.
#pragma once

#include "debugdriver/interface/DebugRecords.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

inline void FailProperty(const char* what, uint64_t address) {
    std::fprintf(stderr, "property broken: %s at 0x%llx\n", what,
                 static_cast<unsigned long long>(address));
    std::abort();
}

// The bytes a download must write: where segments overlap the later one wins;
// a run that crosses the top of the 32-bit address space loses what lies
// past it, since no target holds it.
inline std::map<uint64_t, uint8_t> ExpectedBytes(const CodeSegmentList& segments) {
    std::map<uint64_t, uint8_t> bytes;
    for (const CodeSegment& segment : segments)
        for (size_t i = 0; i < segment.bytes.size(); ++i)
            if (uint64_t(segment.start) + i <= 0xFFFFFFFFu)
                bytes[uint64_t(segment.start) + i] = segment.bytes[i];
    return bytes;
}

inline void CheckDownloadBlocks(const CodeSegmentList& segments, const CodeSegmentList& blocks) {
    const std::map<uint64_t, uint8_t> expected = ExpectedBytes(segments);
    uint64_t previousEnd = 0;
    size_t written = 0;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const CodeSegment& block = blocks[b];
        if (block.bytes.empty() || block.bytes.size() > 255)
            FailProperty("a block of 0 or more than 255 bytes", block.start);
        if (b > 0 && block.start < previousEnd)
            FailProperty("a block below or over the one before it", block.start);
        for (size_t i = 0; i < block.bytes.size(); ++i) {
            const auto it = expected.find(uint64_t(block.start) + i);
            if (it == expected.end())
                FailProperty("a block byte at an address no segment has", block.start + i);
            if (it->second != block.bytes[i])
                FailProperty("a block byte other than the latest segment's", block.start + i);
        }
        previousEnd = uint64_t(block.start) + block.bytes.size();
        written += block.bytes.size();
    }
    if (written != expected.size())
        FailProperty("the blocks do not hold every byte of the segments", written);
}
