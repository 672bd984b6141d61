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

    PushResult Push(uint32_t value) {
        if (Level() >= 30) {
            *stkptr_ |= kSTKFUL;
        }
        if (Level() == kLevelMask) {
            SetLevel(0);
            UpdateTopOfStack();
            return PushResult::Overflow;
        }
        SetLevel(static_cast<uint8_t>(Level() + 1));
        entries_[Level()] = value;
        UpdateTopOfStack();
        return PushResult::Pushed;
    }
    PopResult Pop(uint32_t* value) {
        if (Level() == 0) {
            *stkptr_ |= kSTKUNF;
            UpdateTopOfStack();
            return PopResult::Empty;
        }
        *value = entries_[Level()];
        SetLevel(static_cast<uint8_t>(Level() - 1));
        UpdateTopOfStack();
        return PopResult::Popped;
    }
    // Entry `level` (0..31); levels above 31 are the caller's to refuse.
    uint32_t Entry(uint32_t level) const { return entries_[level]; }
    // Clears every entry, STKPTR and the TOS registers (full reset).
    void Reset();

private:
    uint8_t Level() const { return *stkptr_ & kLevelMask; }
    void SetLevel(uint8_t level) {
        *stkptr_ = static_cast<uint8_t>((*stkptr_ & ~kLevelMask) | (level & kLevelMask));
    }
    void UpdateTopOfStack() {
        const uint32_t top = entries_[Level()];
        *tosl_ = static_cast<uint8_t>(top);
        *tosh_ = static_cast<uint8_t>(top >> 8);
        *tosu_ = static_cast<uint8_t>(top >> 16);
    }

    uint32_t entries_[kEntries] = {};
    uint8_t* stkptr_ = nullptr;
    uint8_t* tosu_ = nullptr;
    uint8_t* tosh_ = nullptr;
    uint8_t* tosl_ = nullptr;
};

} // namespace pemsim
