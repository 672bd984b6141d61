// Hexadecimal fields of the code files, converted as the C library's strtoul
// with base 16 does: leading white space skipped, an optional "0x", digits up
// to the first non-hex character, 0 without digits, saturated on overflow.
#pragma once

#include <cstdint>
#include <string_view>

namespace driver {

uint64_t HexValue(std::string_view text);

// The value of the `length` characters at `position` (fewer at the end of
// the text, none past it).
uint64_t HexField(std::string_view text, size_t position, size_t length);

} // namespace driver
