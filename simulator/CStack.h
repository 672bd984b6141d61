// The hardware return stack: 32 entries of which entry 0 is never pushed, so
// 31 return addresses fit. STKPTR (0xFFC) holds the level in bits 4..0,
// STKUNF in bit 6 and STKFUL in bit 7; TOSU:TOSH:TOSL mirror the entry of the
// current level after every push and pop.
//
// This class keeps the entries and the SFR cells; reporting a fault and the
// core reset that follows are the machine's (CCore::Push, CCore::Pop).
// Owned by CCore; bound to its cells when the machine is opened.
#pragma once

#include <cstdint>

namespace pemsim {

class CStack {
public:
    static constexpr uint32_t kEntries = 32;
    static constexpr uint8_t kLevelMask = 0x1F;
    static constexpr uint8_t kSTKUNF = 0x40;
    static constexpr uint8_t kSTKFUL = 0x80;

    enum class PushResult { Pushed, Overflow };
    enum class PopResult { Popped, Empty };

    CStack();
    virtual ~CStack();

    void Bind(uint8_t* stkptr, uint8_t* tosu, uint8_t* tosh, uint8_t* tosl);

    // Push and Pop read STKPTR once and write each cell once: every write
    // to a cell may alias anything, so a cell read again after one is read
    // from memory again, with the pointer that leads to it.
    PushResult Push(uint32_t value) {
        uint8_t* const stkptr = stkptr_;
        uint8_t pointer = *stkptr;
        const uint8_t level = pointer & kLevelMask;
        if (level >= 30) {
            pointer |= kSTKFUL;
        }
        if (level == kLevelMask) {
            *stkptr = static_cast<uint8_t>(pointer & ~kLevelMask);
            WriteTopOfStack(entries_[0]);
            return PushResult::Overflow;
        }
        const uint8_t above = static_cast<uint8_t>(level + 1);
        entries_[above] = value;
        *stkptr = static_cast<uint8_t>((pointer & ~kLevelMask) | above);
        WriteTopOfStack(value);
        return PushResult::Pushed;
    }
    PopResult Pop(uint32_t* value) {
        uint8_t* const stkptr = stkptr_;
        const uint8_t pointer = *stkptr;
        const uint8_t level = pointer & kLevelMask;
        if (level == 0) {
            *stkptr = static_cast<uint8_t>(pointer | kSTKUNF);
            WriteTopOfStack(entries_[0]);
            return PopResult::Empty;
        }
        *value = entries_[level];
        const uint8_t below = static_cast<uint8_t>(level - 1);
        const uint32_t top = entries_[below];
        *stkptr = static_cast<uint8_t>((pointer & ~kLevelMask) | below);
        WriteTopOfStack(top);
        return PopResult::Popped;
    }
    // Entry `level` (0..31); levels above 31 are the caller's to refuse.
    uint32_t Entry(uint32_t level) const { return entries_[level]; }
    // Clears every entry, STKPTR and the TOS registers (full reset).
    void Reset();

private:
    void WriteTopOfStack(uint32_t top) {
        uint8_t* const tosl = tosl_;
        uint8_t* const tosh = tosh_;
        uint8_t* const tosu = tosu_;
        *tosl = static_cast<uint8_t>(top);
        *tosh = static_cast<uint8_t>(top >> 8);
        *tosu = static_cast<uint8_t>(top >> 16);
    }

    uint32_t entries_[kEntries] = {};
    uint8_t* stkptr_ = nullptr;
    uint8_t* tosu_ = nullptr;
    uint8_t* tosh_ = nullptr;
    uint8_t* tosl_ = nullptr;
};

} // namespace pemsim
