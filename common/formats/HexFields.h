// Hexadecimal fields of the text code files (INHX32, ASC), converted as the C
// library's strtoul with base 16 does: leading white space skipped, an
// optional sign (ignored), an optional "0x", digits up to the first other
// character, 0 without digits, saturated on overflow. Pure functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zelt::formats {

uint64_t HexValue(std::string_view text);

// The value of the `length` characters at `position` (fewer at the end of
// the text, none past it).
uint64_t HexField(std::string_view text, size_t position, size_t length);

} // namespace zelt::formats
