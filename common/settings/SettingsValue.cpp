/*
 * Reads decimal setting values with clamping, and checks for or cuts off line breaks in values
 * that will be written; each function works on its argument alone.
 */
#include "common/settings/SettingsValue.h"

#include "common/TextUtil.h"

#include <climits>

namespace zelt {

int SettingsInt(std::string_view text) {
    text = TrimLeft(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        // Capping at INT_MAX + 1 keeps the long long from overflowing on long digit runs and still
        // lets "-2147483648" come out as INT_MIN exactly; "99999999999" gives INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value < INT_MIN ? INT_MIN : -value);
    return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string_view SingleLine(std::string_view text) {
    return TrimRight(text.substr(0, text.find_first_of("\r\n")));
}

} // namespace zelt
