// Text of a target byte in the four display bases, and the text a user types
// back into a value cell. Shared by the watch and memory grids. Pure
// functions; any thread.
#pragma once

#include <QString>

#include <cstdint>

namespace zelt {

// Display bases as stored in the menus and the settings.
enum DisplayBase : int {
    kBaseBinary = 0,
    kBaseDecimal = 1,
    kBaseHex = 2,
    kBaseOctal = 3,
};

// `value` masked to `bitWidth` bits and written in `base`, upper case:
// binary with `bitWidth` digits, decimal sign-extended from the width, hex
// with ceil(width / 4) digits, octal with ceil(width / 3). A width of 0 means
// "no width" (addresses): hex "%04x", octal "%o", binary and decimal as is.
QString FormatValue(uint32_t value, int bitWidth, DisplayBase base);

// How a typed value is read back.
enum class ValuePrefixes {
    None,    // memory grid: digits only
    Allowed, // watch grid: "0x" for hex, "b" for binary, "O" for octal
};

// The number in `text` read in `base` like strtoul: leading blanks skipped,
// decimal signed, reading stops at the first character that does not fit.
// Nothing readable gives 0.
int64_t ParseValue(const QString& text, DisplayBase base, ValuePrefixes prefixes);

// True when `c` may be typed into a value cell of `base` ("-" only in decimal).
bool IsValueCharacter(QChar c, DisplayBase base);

// A display base from a stored number; hex for anything unknown.
DisplayBase DisplayBaseFromInt(int value);

} // namespace zelt
