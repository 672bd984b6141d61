/*
 * Sets up data memory: fills the access-bank offset table, then zeroes all cells.
 */
#include "simulator/CRAM.h"

#include <cstring>

namespace pemsim {

CRAM::CRAM() {
    for (const AccessRange& range : kAccessBankMap) {
        for (uint32_t offset = range.firstOffset; offset <= range.lastOffset; ++offset) {
            // Offset 0x60 falls in the bank 15 range and maps to 15*256+0x60, that is 0xF60.
            accessBankAddress_[offset] = static_cast<uint16_t>(range.bank * 256 + offset);
        }
    }
    Clear();
}

CRAM::~CRAM() = default;

void CRAM::Clear() {
    std::memset(bytes_, 0, sizeof bytes_);
}

} // namespace pemsim
