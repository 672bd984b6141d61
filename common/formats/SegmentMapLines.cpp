/*
 * Reads a data row's head as an address. One trailing 'H' or 'h' is dropped, and one to four
 * hexadecimal digits must remain, so "1fH" gives 0x1F while "H" and "12345" give nothing.
 */
#include "common/formats/SegmentMapLines.h"

namespace zelt {

std::optional<uint16_t> SegmentMapAddress(std::string_view inner) {
    if (!inner.empty() && (inner.back() == 'H' || inner.back() == 'h'))
        inner.remove_suffix(1);
    if (inner.empty() || inner.size() > 4)
        return std::nullopt;
    uint16_t value = 0;
    for (const char c : inner) {
        const int digit = (c >= '0' && c <= '9')   ? c - '0'
                          : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                   : -1;
        if (digit < 0)
            return std::nullopt;
        value = static_cast<uint16_t>(value * 16 + digit);
    }
    return value;
}

} // namespace zelt
