// Timer 0, modelled only as far as its overflow goes. TMR0L and TMR0H hold
// what the program or the debugger wrote and are never counted up; the timer
// accumulates counts (4 per charged instruction cycle while TMR0ON is set) and
// marks an overflow pending once its start value plus the counts passes the
// top (0xFF in 8-bit mode, 0xFFFF in 16-bit mode). The interrupt check takes
// the mark, which also restarts the counts.
//
// Owned by CCore; bound to T0CON, TMR0L and TMR0H when the machine is opened.
#pragma once

#include <cstdint>

namespace pemsim {

class CTimer0 {
public:
    static constexpr uint8_t kTMR0ON = 0x80;
    static constexpr uint8_t kT08BIT = 0x40;

    CTimer0();
    virtual ~CTimer0();

    void Bind(uint8_t* t0con, uint8_t* tmr0l, uint8_t* tmr0h);

    [[gnu::always_inline]] void Advance(uint32_t counts) {
        const uint8_t control = *t0con_;
        if ((control & kTMR0ON) == 0) {
            return;
        }
        accumulated_ += counts;
        // Until the mark is set the counts stay below 0x10000, so the 32-bit
        // sum cannot wrap; afterwards it is not looked at.
        if (!overflowPending_) {
            const uint32_t start =
                (control & kT08BIT) ? *tmr0l_ : (uint32_t{highByte_} << 8 | *tmr0l_);
            const uint32_t top = (control & kT08BIT) ? 0xFFu : 0xFFFFu;
            overflowPending_ = start + accumulated_ > top;
        }
    }
    bool OverflowPending() const { return overflowPending_ != 0; }
    // Clears a pending overflow and the counts; true when one was pending.
    bool TakeOverflow() {
        if (!overflowPending_) {
            return false;
        }
        overflowPending_ = 0;
        accumulated_ = 0;
        return true;
    }
    void Reset();

    // The side effects of TMR0L (used by the side-effect path).
    void OnTmr0lRead() { *tmr0h_ = highByte_; }
    void OnTmr0lWritten() { highByte_ = *tmr0h_; }

private:
    uint8_t* t0con_ = nullptr;
    uint8_t* tmr0l_ = nullptr;
    uint8_t* tmr0h_ = nullptr;
    uint8_t highByte_ = 0;
    uint32_t accumulated_ = 0; // counts since the last overflow taken or reset
    int32_t overflowPending_ = 0;
};

} // namespace pemsim
