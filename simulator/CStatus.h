// STATUS (0xFD8) and its shadow. Only the ALU helpers (Alu.h) change the
// flags; executors read them (C for ADDWFC and the rotates, the branch
// conditions) and save or restore the whole register for fast calls and
// interrupts.
//
// Owned by CCore; bound to the STATUS cell when the machine is opened.
#pragma once

#include <cstdint>

namespace pemsim {

class CStatus {
public:
    static constexpr uint8_t kC = 0x01;  // carry; after a subtraction 1 means no borrow
    static constexpr uint8_t kDC = 0x02; // digit carry
    static constexpr uint8_t kZ = 0x04;  // zero
    static constexpr uint8_t kOV = 0x08; // overflow
    static constexpr uint8_t kN = 0x10;  // negative

    CStatus();
    virtual ~CStatus();

    void Bind(uint8_t* statusCell) { cell_ = statusCell; }

    uint8_t Value() const { return *cell_; }
    bool Flag(uint8_t flag) const { return (*cell_ & flag) != 0; }
    uint8_t Carry() const { return *cell_ & kC; }
    // Replaces the flags in `mask` by those in `flags`; the other bits stay.
    void SetFlags(uint8_t mask, uint8_t flags) {
        *cell_ = static_cast<uint8_t>((*cell_ & ~mask) | (flags & mask));
    }

    void Save() { shadow_ = *cell_; }
    void Restore() { *cell_ = shadow_; }
    void Reset() {
        *cell_ = 0;
        shadow_ = 0;
    }

private:
    uint8_t* cell_ = nullptr;
    uint8_t shadow_ = 0;
};

} // namespace pemsim
