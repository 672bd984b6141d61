// Numbers as the system's files and dialogs write them.
#pragma once

#include <cstdint>
#include <string_view>

namespace zelt {

// "0x1F" / "0X1F": hexadecimal after the prefix; otherwise text whose last
// character is "h" or "H" ("1Fh") is hexadecimal; otherwise decimal. Reading
// stops at the first character that does not belong to the number; text
// without digits gives 0. The value wraps like an unsigned 32-bit register.
uint32_t ParseNumber(std::string_view text);

} // namespace zelt
