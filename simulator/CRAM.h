// Data memory of the simulated core: 4096 bytes in sixteen banks of 256,
// with the access-bank map that places access-bank offsets 0x00-0x4F in bank 0
// and 0x50-0xFF in bank 15. The special function registers are ordinary cells
// here; their side effects belong to the side-effect path (OperandAccess.h),
// never to this class, whose reads and writes are the raw path.
//
// Owned by CCore; the register classes keep pointers into its cells. Used only
// by the thread that executes instructions or by the debugger while idle.
#pragma once

#include "simulator/SfrAddress.h"

#include <cstdint>

namespace pemsim {

class CRAM {
public:
    static constexpr uint32_t kSize = 4096; // bytes
    static constexpr uint32_t kAddressMask = kSize - 1;

    CRAM();
    virtual ~CRAM();
    CRAM(const CRAM&) = delete;
    CRAM& operator=(const CRAM&) = delete;

    uint8_t ReadRaw(uint32_t address) const { return bytes_[address & kAddressMask]; }
    void WriteRaw(uint32_t address, uint8_t value) { bytes_[address & kAddressMask] = value; }
    uint8_t* Cell(uint32_t address) { return &bytes_[address & kAddressMask]; }

    // Address of an operand with a = 0: the bank comes from the access-bank map.
    uint32_t AccessBankAddress(uint8_t offset) const { return accessBankAddress_[offset]; }
    // Address of an operand with a = 1: the bank is BSR bits 3..0.
    uint32_t BankedAddress(uint8_t offset) const {
        return (static_cast<uint32_t>(bytes_[sfr::kBSR] & 0x0F) << 8) | offset;
    }

    void Clear();

private:
    struct AccessRange {
        uint8_t bank;
        uint16_t firstOffset;
        uint16_t lastOffset;
    };
    static constexpr AccessRange kAccessBankMap[2] = {{0, 0x00, 0x4F}, {15, 0x50, 0xFF}};

    // Derived once from kAccessBankMap: offset -> 12-bit address.
    uint16_t accessBankAddress_[256];
    alignas(64) uint8_t bytes_[kSize];
};

} // namespace pemsim
