// INTCON (0xFF2): the bits of the one interrupt the core has, the timer 0
// overflow. GIE bit 7, PEIE bit 6, TMR0IE bit 5, TMR0IF bit 2.
//
// Owned by CCore; bound to the INTCON cell when the machine is opened.
#pragma once

#include <cstdint>

namespace pemsim {

class CINTCon {
public:
    static constexpr uint8_t kGIE = 0x80;
    static constexpr uint8_t kPEIE = 0x40;
    static constexpr uint8_t kTMR0IE = 0x20;
    static constexpr uint8_t kTMR0IF = 0x04;

    CINTCon();
    virtual ~CINTCon();

    void Bind(uint8_t* cell) { cell_ = cell; }

    bool Timer0InterruptEnabled() const { return (*cell_ & (kGIE | kTMR0IE)) == (kGIE | kTMR0IE); }
    // Interrupt entry: GIE and PEIE cleared, TMR0IF set.
    void EnterTimer0Interrupt() {
        *cell_ = static_cast<uint8_t>((*cell_ & ~(kGIE | kPEIE)) | kTMR0IF);
    }
    // RETFIE: GIE and PEIE set again.
    void EnableAfterReturn() { *cell_ |= kGIE | kPEIE; }
    void Reset() { *cell_ = 0; }

private:
    uint8_t* cell_ = nullptr;
};

} // namespace pemsim
