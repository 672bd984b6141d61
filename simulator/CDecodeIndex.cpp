/*
 * Builds two lookup tables over all 65536 instruction words, once, on first use of Instance, so
 * the executor and the disassembler can decode a word with one array read instead of scanning the
 * instruction table.
 */
#include "simulator/CDecodeIndex.h"

#include "simulator/InstructionTable.h"

namespace pemsim {

CDecodeIndex::CDecodeIndex()
    : rows_(InstructionTable().data()), firstMatch_(new uint8_t[65536]),
      withoutExtended_(new uint8_t[65536]) {
    const auto table = InstructionTable();
    for (uint32_t word = 0; word < 65536; ++word) {
        uint8_t first = kNoRow;
        for (size_t row = 0; row < table.size(); ++row) {
            if (table[row].Matches(static_cast<uint16_t>(word))) {
                first = static_cast<uint8_t>(row);
                // Stopping at the earliest match lets table order settle words that several
                // patterns accept.
                break;
            }
        }
        firstMatch_[word] = first;
        withoutExtended_[word] = (first != kNoRow && table[first].extendedOnly) ? kNoRow : first;
    }
}

CDecodeIndex::~CDecodeIndex() = default;

const InstructionInfo* CDecodeIndex::FirstMatch(uint16_t word) const {
    const uint8_t row = firstMatch_[word];
    return row == kNoRow ? nullptr : &rows_[row];
}

const CDecodeIndex& CDecodeIndex::Instance() {
    // A function-local static is built on first call; later calls return that same object.
    static const CDecodeIndex index;
    return index;
}

} // namespace pemsim
