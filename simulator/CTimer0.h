// Timer 0, modelled only as far as its overflow goes. TMR0L and TMR0H hold
// what the program or the debugger wrote and are never counted up; the timer
// accumulates counts (4 per charged instruction cycle while TMR0ON is set) and
// marks an overflow pending once its start value plus the counts passes the
// top (0xFF in 8-bit mode, 0xFFFF in 16-bit mode). The interrupt check takes
// the mark, which also restarts the counts.
//
// The counts are brought up to date in batches rather than per charged cycle:
// Settle reads the settings (TMR0ON, T08BIT, TMR0L and the high byte) and says
// how many charged cycles may pass before the mark would be set; CatchUp later
// adds the cycles charged since then under those same settings. Adding a
// batch gives exactly what adding its cycles one by one would, as long as the
// settings did not change within it, so the owner settles again whenever
// T0CON, TMR0L or the high byte may have changed (CCore::SettleTimer).
//
// Owned by CCore; bound to T0CON, TMR0L and TMR0H when the machine is opened.
#pragma once

#include <cstdint>

namespace pemsim {

class CTimer0 {
public:
    static constexpr uint8_t kTMR0ON = 0x80;
    static constexpr uint8_t kT08BIT = 0x40;
    // Settle's answer when no number of charged cycles sets the mark: the
    // timer is stopped or the mark is already set.
    static constexpr uint64_t kNoOverflow = UINT64_MAX;

    CTimer0();
    virtual ~CTimer0();

    void Bind(uint8_t* t0con, uint8_t* tmr0l, uint8_t* tmr0h);

    // Adds the counts of `cycles` charged cycles under the settings read by
    // the last Settle (nothing while the timer was stopped then).
    void CatchUp(uint64_t cycles);
    // Takes the current settings; returns the number of charged cycles after
    // which the mark will be set (at least 1), or kNoOverflow.
    uint64_t Settle();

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
    // Clears the cells, the high byte, the counts and the mark; Settle follows.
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

    // The settings read by the last Settle.
    bool settledRunning_ = false;
    uint32_t settledStart_ = 0; // TMR0L, or high byte * 256 + TMR0L
    uint32_t settledTop_ = 0xFF;
};

} // namespace pemsim
