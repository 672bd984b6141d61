// Decode index derived once, at library load, from the 71-row table: for
// every one of the 65536 words the row that a scan of the table in order
// finds first. Two views: with extended instructions enabled every first
// match stands; with them disabled a first match that is extended-only makes
// the word unknown, exactly as the scan followed by the row's flag check.
//
// Immutable after construction; read by the executing thread.
#pragma once

#include "simulator/InstructionInfo.h"

#include <cstdint>
#include <memory>

namespace pemsim {

class CDecodeIndex {
public:
    static constexpr uint8_t kNoRow = 0xFF;

    CDecodeIndex();
    virtual ~CDecodeIndex();

    // Row numbers (0-based) per word for one setting of the extended switch.
    const uint8_t* RowsFor(bool extendedEnabled) const {
        return extendedEnabled ? firstMatch_.get() : withoutExtended_.get();
    }
    // The first matching row regardless of the extended mark, or null.
    const InstructionInfo* FirstMatch(uint16_t word) const;
    const InstructionInfo& Row(uint8_t number) const { return rows_[number]; }

    static const CDecodeIndex& Instance();

private:
    const InstructionInfo* rows_;
    std::unique_ptr<uint8_t[]> firstMatch_;
    std::unique_ptr<uint8_t[]> withoutExtended_;
};

} // namespace pemsim
