// The arithmetic and logic unit: the only code that changes STATUS flags.
// Each helper computes a result byte and sets exactly the flags its
// instructions set:
//   Add(x, y, c): s = x + y + c; C = s > 0xFF, DC = s > 0x0F, Z, OV = s > 0x7F, N.
//   Sub(x, y, b): s = x - y (minus 1 more when b and C = 0) as a 16-bit
//                 unsigned number; C = s <= 0xFF (no borrow), DC = s <= 0x0F,
//                 Z, OV = s <= 0x7F, N.
//   rotates: Z and N, and C for the rotates through carry.
//   logic (AND, IOR, XOR, NOT, MOVF's test): Z and N.
//
// A reader who knows other 8-bit cores will expect DC to be the carry out of
// the low nibble and OV the signed overflow. This family's instruction-set
// definition compares the whole sum instead (DC: s > 0x0F, OV: s > 0x7F, and
// the mirrored tests after a subtraction), and firmware written for it tests
// the flags that way; the simulator follows the family, not the habit.
#pragma once

#include "simulator/CStatus.h"

#include <cstdint>

namespace pemsim::alu {

inline uint8_t ZeroNegative(uint8_t result) {
    return static_cast<uint8_t>((result == 0 ? CStatus::kZ : 0) |
                                ((result & 0x80) ? CStatus::kN : 0));
}

inline uint8_t Add(CStatus& status, uint8_t x, uint8_t y, uint8_t carryIn) {
    const uint32_t s = static_cast<uint32_t>(x) + y + carryIn;
    const uint8_t result = static_cast<uint8_t>(s);
    const uint8_t flags =
        static_cast<uint8_t>(ZeroNegative(result) | (s > 0xFF ? CStatus::kC : 0) |
                             (s > 0x0F ? CStatus::kDC : 0) | (s > 0x7F ? CStatus::kOV : 0));
    status.SetFlags(CStatus::kC | CStatus::kDC | CStatus::kZ | CStatus::kOV | CStatus::kN, flags);
    return result;
}

// `withBorrow`: subtract one more when C is 0 (SUBWFB, SUBFWB).
inline uint8_t Sub(CStatus& status, uint8_t x, uint8_t y, bool withBorrow) {
    uint32_t s = static_cast<uint32_t>(x) - y;
    if (withBorrow && status.Carry() == 0) {
        s -= 1;
    }
    s &= 0xFFFF;
    const uint8_t result = static_cast<uint8_t>(s);
    const uint8_t flags =
        static_cast<uint8_t>(ZeroNegative(result) | (s <= 0xFF ? CStatus::kC : 0) |
                             (s <= 0x0F ? CStatus::kDC : 0) | (s <= 0x7F ? CStatus::kOV : 0));
    status.SetFlags(CStatus::kC | CStatus::kDC | CStatus::kZ | CStatus::kOV | CStatus::kN, flags);
    return result;
}

// AND, IOR, XOR, COMF and MOVF: the result only sets Z and N.
inline uint8_t Logic(CStatus& status, uint8_t result) {
    status.SetFlags(CStatus::kZ | CStatus::kN, ZeroNegative(result));
    return result;
}

inline uint8_t RotateLeftThroughCarry(CStatus& status, uint8_t x) {
    const uint32_t r = static_cast<uint32_t>(x) * 2 + status.Carry();
    const uint8_t result = static_cast<uint8_t>(r);
    status.SetFlags(CStatus::kC | CStatus::kZ | CStatus::kN,
                    static_cast<uint8_t>(ZeroNegative(result) | ((r & 0x100) ? CStatus::kC : 0)));
    return result;
}

inline uint8_t RotateLeft(CStatus& status, uint8_t x) {
    return Logic(status, static_cast<uint8_t>((x << 1) | (x >> 7)));
}

inline uint8_t RotateRightThroughCarry(CStatus& status, uint8_t x) {
    const uint8_t result = static_cast<uint8_t>(status.Carry() * 128 + x / 2);
    status.SetFlags(CStatus::kC | CStatus::kZ | CStatus::kN,
                    static_cast<uint8_t>(ZeroNegative(result) | ((x & 1) ? CStatus::kC : 0)));
    return result;
}

inline uint8_t RotateRight(CStatus& status, uint8_t x) {
    return Logic(status, static_cast<uint8_t>((x & 1) * 128 + x / 2));
}

// CLRF: Z set, every other flag kept.
inline void SetZeroForClear(CStatus& status) {
    status.SetFlags(CStatus::kZ, CStatus::kZ);
}

// DAW: decimal adjust of W; C is set when the high nibble is adjusted and is
// never cleared.
inline uint8_t DecimalAdjust(CStatus& status, uint8_t w) {
    if (status.Flag(CStatus::kDC) || (w & 0x0F) > 9) {
        w = static_cast<uint8_t>(w + 6);
    }
    if (status.Flag(CStatus::kC) || (w & 0xF0) > 0x90) {
        w = static_cast<uint8_t>(((w + 0x60) & 0xF0) | (w & 0x0F));
        status.SetFlags(CStatus::kC, CStatus::kC);
    }
    return w;
}

} // namespace pemsim::alu
