/*
 * Formats and parses the numbers of the value cells. FormatValue masks the value to the width,
 * then pads or cuts the digits to the count that width needs. ParseValue reads text back in the
 * same base, optionally after a base prefix. IsValueCharacter filters keystrokes for the same
 * bases.
 */
#include "ide/debugger/ValueFormat.h"

namespace zelt {
namespace {

// Widths of 32 or more are handled apart because shifting 1u by 32 is undefined; width 8 gives
// 0xFF.
uint32_t Mask(int bitWidth) {
    return bitWidth >= 32 ? 0xFFFFFFFFu : (1u << bitWidth) - 1u;
}

// Keeps the last `count` digits, or left-pads with zeros: ("5", 3) gives "005".
QString RightmostDigits(const QString& digits, int count) {
    if (digits.size() >= count)
        return digits.right(count);
    return QString(count - digits.size(), QLatin1Char('0')) + digits;
}

int Radix(DisplayBase base) {
    switch (base) {
    case kBaseBinary:
        return 2;
    case kBaseDecimal:
        return 10;
    case kBaseOctal:
        return 8;
    case kBaseHex:
        break;
    }
    return 16;
}

// 99 marks anything that is not a letter or digit, so it fails every radix check; letters run up
// to 35.
int DigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'Z')
        return u - 'A' + 10;
    return 99;
}

// Skips the prefix that the watch grid allows for `base`, if it is there.
int SkipPrefix(const QString& text, int at, DisplayBase base) {
    const QStringView rest = QStringView(text).mid(at);
    switch (base) {
    case kBaseHex:
        if (rest.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            return at + 2;
        break;
    case kBaseBinary:
        if (rest.startsWith(QLatin1Char('b'), Qt::CaseInsensitive))
            return at + 1;
        break;
    case kBaseOctal:
        if (rest.startsWith(QLatin1Char('O'), Qt::CaseInsensitive))
            return at + 1;
        break;
    case kBaseDecimal:
        break;
    }
    return at;
}

} // namespace

QString FormatValue(uint32_t value, int bitWidth, DisplayBase base) {
    const bool hasWidth = bitWidth > 0;
    if (hasWidth)
        value &= Mask(bitWidth);
    QString text;
    switch (base) {
    case kBaseBinary:
        text = QString::number(value, 2);
        if (hasWidth)
            text = RightmostDigits(text, bitWidth);
        break;
    case kBaseDecimal: {
        int64_t signedValue = value;
        // Sign extension from the width: 0xF0 at width 8 has bit 7 set, so OR-ing in ~0xFF gives
        // -16.
        if (hasWidth && bitWidth < 32 && (value & (1u << (bitWidth - 1))))
            signedValue = static_cast<int32_t>(value | ~Mask(bitWidth));
        else if (hasWidth && bitWidth == 32)
            signedValue = static_cast<int32_t>(value);
        text = QString::number(signedValue);
        break;
    }
    case kBaseOctal:
        text = QString::number(value, 8);
        // Three bits per octal digit, rounded up: width 8 gives three digits, so 0xFF becomes
        // "377".
        if (hasWidth)
            text = RightmostDigits(text, (bitWidth + 2) / 3);
        break;
    case kBaseHex:
        text = QString::number(value, 16);
        if (hasWidth)
            text = RightmostDigits(text, (bitWidth + 3) / 4);
        else if (text.size() < 4)
            text = RightmostDigits(text, 4);
        break;
    }
    // Upper-cases the hex letters; the other bases have none.
    return text.toUpper();
}

int64_t ParseValue(const QString& text, DisplayBase base, ValuePrefixes prefixes) {
    int at = 0;
    while (at < text.size() && text[at].isSpace())
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+'))) {
        negative = text[at] == QLatin1Char('-');
        ++at;
    }
    // The prefix is looked for after the sign, so "-0x10" reads as -16 in hex.
    if (prefixes == ValuePrefixes::Allowed)
        at = SkipPrefix(text, at, base);
    const int radix = Radix(base);
    uint64_t value = 0;
    for (; at < text.size(); ++at) {
        const int digit = DigitValue(text[at]);
        // Rejects letters beyond the radix and, through 99, every non-alphanumeric character.
        if (digit >= radix)
            break;
        value = value * radix + digit;
        if (value > 0xFFFFFFFFull) // strtoul saturates; the caller keeps the low bits anyway
            value &= 0xFFFFFFFFull;
    }
    // The sign applies in every base: "-1" in hex gives -1.
    return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

bool IsValueCharacter(QChar c, DisplayBase base) {
    switch (base) {
    case kBaseBinary:
        return c == QLatin1Char('0') || c == QLatin1Char('1');
    case kBaseDecimal:
        // A minus is accepted at any position; where it stands is not checked here.
        return c.isDigit() || c == QLatin1Char('-');
    case kBaseOctal:
        return c >= QLatin1Char('0') && c <= QLatin1Char('7');
    case kBaseHex:
        break;
    }
    return DigitValue(c) < 16;
}

DisplayBase DisplayBaseFromInt(int value) {
    // Relies on the enum's values running 0 to 3 with kBaseOctal highest: 7 or -1 gives hex.
    return value >= kBaseBinary && value <= kBaseOctal ? static_cast<DisplayBase>(value) : kBaseHex;
}

} // namespace zelt
