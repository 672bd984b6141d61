/*
 * Chooses base 16 or 10 from a prefix or suffix, then accumulates digits until the first character
 * that is not one.
 */
#include "ParseNumber.h"

#include "TextUtil.h"

namespace zelt {
namespace {

uint32_t ParseHex(std::string_view digits) {
    uint32_t value = 0;
    for (char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            break;
        // For "1Fh" the loop stops at 'h': 1 * 16 + 15 = 31.
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

uint32_t ParseDecimal(std::string_view digits) {
    uint32_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            break;
        // Unsigned arithmetic, so overflow wraps modulo 2^32.
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    return value;
}

} // namespace

uint32_t ParseNumber(std::string_view text) {
    // The prefix wins over the suffix: "0x1Ah" reads 1, A, stops at 'h' and gives 26.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return ParseHex(text.substr(2));
    if (!text.empty() && (text.back() == 'h' || text.back() == 'H'))
        return ParseHex(text);
    return ParseDecimal(text);
}

} // namespace zelt
