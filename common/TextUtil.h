// Small text helpers used by every reader of the system's files.
#pragma once

#include <string>
#include <string_view>

namespace zelt {

std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);
std::string_view Trim(std::string_view text);

// ASCII comparisons that ignore letter case, as keys and paths are compared.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);
std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);

// Value of a hexadecimal digit, -1 for any other character.
int HexDigitValue(char c);

// printf into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace zelt
