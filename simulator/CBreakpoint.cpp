/*
 * Files, removes and looks up breakpoint records keyed by full address, keeping the low-16-bit
 * filter in step with the map on every change.
 */
#include "simulator/CBreakpoint.h"

namespace pemsim {

CBreakpoint::CBreakpoint() = default;
CBreakpoint::~CBreakpoint() = default;

void CBreakpoint::Set(uint32_t address, uint32_t count) {
    records_[address] = std::make_unique<tagPemsim_BP>(tagPemsim_BP{address, count, 0});
    const uint32_t slot = address & 0xFFFF;
    // Example: address 0x10041 gives slot 0x41, so word 1, bit 1 of the filter.
    filter_[slot >> 6] |= uint64_t{1} << (slot & 63);
}

void CBreakpoint::Clear(uint32_t address) {
    // Addresses equal in their low 16 bits share one bit, so the filter is rebuilt from the
    // records left rather than one bit cleared.
    if (records_.erase(address) != 0) {
        RebuildFilter();
    }
}

void CBreakpoint::ClearAll() {
    records_.clear();
    filter_.fill(0);
}

tagPemsim_BP* CBreakpoint::Find(uint32_t address) {
    const auto found = records_.find(address);
    return found == records_.end() ? nullptr : found->second.get();
}

void CBreakpoint::RebuildFilter() {
    filter_.fill(0);
    for (const auto& [address, record] : records_) {
        const uint32_t slot = address & 0xFFFF;
        filter_[slot >> 6] |= uint64_t{1} << (slot & 63);
    }
}

} // namespace pemsim
