#include "simulator/CTimer0.h"

namespace pemsim {

CTimer0::CTimer0() = default;
CTimer0::~CTimer0() = default;

void CTimer0::Bind(uint8_t* t0con, uint8_t* tmr0l, uint8_t* tmr0h) {
    t0con_ = t0con;
    tmr0l_ = tmr0l;
    tmr0h_ = tmr0h;
}

void CTimer0::CatchUp(uint64_t cycles) {
    if (!settledRunning_ || cycles == 0) {
        return;
    }
    const uint64_t counts = 4 * cycles;
    // Once set, the mark stays and the counts are not looked at until the
    // interrupt takes them; before, they are below 0x10000 and cannot wrap.
    if (!overflowPending_) {
        overflowPending_ = settledStart_ + accumulated_ + counts > settledTop_;
    }
    accumulated_ += static_cast<uint32_t>(counts);
}

uint64_t CTimer0::Settle() {
    const uint8_t control = *t0con_;
    const bool eightBit = (control & kT08BIT) != 0;
    settledRunning_ = (control & kTMR0ON) != 0;
    settledStart_ = eightBit ? *tmr0l_ : (uint32_t{highByte_} << 8 | *tmr0l_);
    settledTop_ = eightBit ? 0xFFu : 0xFFFFu;
    if (!settledRunning_ || overflowPending_) {
        return kNoOverflow;
    }
    // The mark is set by the first charged cycle whose counts carry the
    // position past the top. A position already past it (a larger start
    // written after counts accumulated) still waits for one charged cycle,
    // since only an advance sets the mark.
    const int64_t needed = int64_t{settledTop_} + 1 - settledStart_ - accumulated_;
    return needed <= 0 ? 1 : static_cast<uint64_t>((needed + 3) / 4);
}

void CTimer0::Reset() {
    *t0con_ = 0;
    *tmr0l_ = 0;
    *tmr0h_ = 0;
    highByte_ = 0;
    accumulated_ = 0;
    overflowPending_ = 0;
}

} // namespace pemsim
