/*
 * Parses hexadecimal the way strtoul with base 16 does, with no end pointer and no errno. It skips
 * blanks and a sign, takes "0x" only when a hex digit follows, and reads digits up to the first
 * other character, saturating at the maximum.
 */
#include "common/formats/HexFields.h"

#include "common/TextUtil.h"

#include <limits>

namespace zelt::formats {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

uint64_t HexValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i; // strtoul accepts a sign; a minus wraps, which no code file relies on
    // "0x" with no hex digit after it is no prefix: "0xg" reads the lone "0" and gives 0.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        HexDigitValue(text[i + 2]) >= 0)
        i += 2;
    uint64_t value = 0;
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    for (; i < text.size(); ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0)
            break;
        // Once the value exceeds max>>4, another shift would lose bits, so it becomes all ones and
        // stays there. Example: seventeen "F" digits give 0xFFFFFFFFFFFFFFFF.
        value = value > (kMax >> 4) ? kMax : (value << 4) | static_cast<uint64_t>(digit);
    }
    return value;
}

uint64_t HexField(std::string_view text, size_t position, size_t length) {
    if (position >= text.size())
        return 0;
    // substr shortens the length at the end of the text.
    return HexValue(text.substr(position, length));
}

} // namespace zelt::formats
