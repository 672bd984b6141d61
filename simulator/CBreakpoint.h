// The breakpoint table: at most one record per program byte address, each
// with the arrival count on which a run stops and the arrivals counted so far.
//
// Beside the hash map the table keeps a 65536-bit filter over the low 16 bits
// of every filed address, so the run loop's question "is there a breakpoint
// at this address" costs one bit test when the answer is no; the map still
// decides every yes.
//
// Owned by CCore; touched only by the thread that runs or by the debugger
// while the core is idle.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace pemsim {

struct tagPemsim_BP {
    uint32_t address;
    uint32_t count; // stop on this arrival (0 or 1: the first)
    uint32_t hits;  // arrivals so far; 0 after every stop it caused
};

class CBreakpoint {
public:
    CBreakpoint();
    virtual ~CBreakpoint();
    CBreakpoint(const CBreakpoint&) = delete;
    CBreakpoint& operator=(const CBreakpoint&) = delete;

    // Files a new record, replacing (and so restarting) one at that address.
    void Set(uint32_t address, uint32_t count);
    void Clear(uint32_t address);
    void ClearAll();

    bool MayHave(uint32_t address) const {
        const uint32_t slot = address & 0xFFFF;
        return (filter_[slot >> 6] >> (slot & 63)) & 1;
    }
    tagPemsim_BP* Find(uint32_t address);

private:
    void RebuildFilter();

    std::unordered_map<uint32_t, std::unique_ptr<tagPemsim_BP>> records_;
    std::array<uint64_t, 65536 / 64> filter_{};
};

} // namespace pemsim
