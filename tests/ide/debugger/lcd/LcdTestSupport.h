// What the LCD model shows, read as a user reads the display example: the
// six digits of the first line from their lit segments, and its lit symbols.
#pragma once

#include "ide/debugger/lcd/CLcdModel.h"

#include <string>

namespace zelt::test {

// The hexadecimal digit a seven-segment pattern shows (bit 0 segment A ...
// bit 6 segment G), as the display example's table draws them; '?' for any
// other pattern.
inline char SevenSegmentDigit(unsigned pattern) {
    static constexpr unsigned kPatterns[16] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07,
                                               0x7F, 0x6F, 0x77, 0x7C, 0x39, 0x5E, 0x79, 0x71};
    for (int i = 0; i < 16; ++i)
        if (kPatterns[i] == pattern)
            return "0123456789ABCDEF"[i];
    return '?';
}

// What the six digits of the first line read, from their lit segments.
inline std::string ShownNumber(const CLcdModel& lcd) {
    std::string text;
    for (int digit = 0; digit < 6; ++digit) {
        unsigned pattern = 0;
        for (int segment = 0; segment < 7; ++segment)
            pattern |= lcd.Display().DigitAt(0, digit).lit[segment] ? 1u << segment : 0u;
        text += SevenSegmentDigit(pattern);
    }
    return text;
}

inline bool SymbolLit(const CLcdModel& lcd, const std::string& name) {
    for (int i = 0; i < kLcdMaxSymbols; ++i)
        if (lcd.Display().SymbolAt(0, i).name == name)
            return lcd.Display().SymbolAt(0, i).lit;
    return false;
}

} // namespace zelt::test
