/*
 * Splits truth-table cell text into pieces, checks it, and turns pieces into references. SplitCell
 * cuts at every ASCII comma. The two validators share IsPieceInRange; they differ in the lowest
 * digit number, 1 for the cell editor and 0 for the import, and in whether an empty piece passes.
 * ParseLcdReference checks no ranges and reads any last character other than A-H as a colon.
 */
#include "ide/debugger/lcd/LcdReference.h"

#include <charconv>

namespace zelt {

namespace {

// A whole decimal number of at most a few digits; nothing otherwise.
std::optional<int> Number(std::string_view text) {
    // Six digits at most keeps from_chars within int range; a negative number or trailing text
    // gives nothing.
    if (text.empty() || text.size() > 6)
        return std::nullopt;
    int value = 0;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (code != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

bool IsLetterAtoI(char c) {
    return (c >= 'A' && c <= 'I') || (c >= 'a' && c <= 'i');
}

bool IsPieceInRange(std::string_view piece, int lowestDigit, int digitTotal, int symbolTotal) {
    if (piece.front() == 'L' || piece.front() == 'l') {
        const auto n = Number(piece.substr(1));
        // A bare "L" fails because Number rejects empty text; "L16" passes when symbolTotal is at
        // least 16.
        return n && *n <= symbolTotal;
    }
    // A digit piece needs a number followed by a final letter A-I: "12C" reads as digit 12, while
    // "C" and "12" fail.
    if (piece.size() < 2 || !IsLetterAtoI(piece.back()))
        return false;
    const auto d = Number(piece.substr(0, piece.size() - 1));
    return d && *d >= lowestDigit && *d <= digitTotal;
}

} // namespace

std::vector<std::string_view> SplitCell(std::string_view text) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // The views point into text, which must outlive them; a trailing comma adds a last empty
        // piece, and empty text yields one empty piece.
        pieces.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                            : comma - start));
        if (comma == std::string_view::npos)
            return pieces;
        start = comma + 1;
    }
}

std::optional<LcdReference> ParseLcdReference(std::string_view piece) {
    if (piece.empty())
        return std::nullopt;
    LcdReference reference;
    if (piece.front() == 'L' || piece.front() == 'l') {
        const auto n = Number(piece.substr(1));
        if (!n)
            return std::nullopt;
        reference.kind = LcdReference::Kind::Symbol;
        reference.number = *n;
        return reference;
    }
    // A one-character piece such as "5" leaves an empty number, so nothing is returned.
    const auto d = Number(piece.substr(0, piece.size() - 1));
    if (!d)
        return std::nullopt;
    reference.number = *d;
    const char last = piece.back();
    // Only ASCII letters are upper-cased, so "3b" is region 1 of digit 3.
    const char upper = last >= 'a' && last <= 'z' ? static_cast<char>(last - 'a' + 'A') : last;
    if (upper >= 'A' && upper <= 'H') {
        reference.kind = LcdReference::Kind::Region;
        reference.region = upper - 'A';
    } else {
        reference.kind = LcdReference::Kind::Colon;
    }
    return reference;
}

bool IsValidCellText(std::string_view text, int digitTotal, int symbolTotal) {
    if (text.find("\xEF\xBC\x8C") != std::string_view::npos) // the full-width comma
        return false;
    for (std::string_view piece : SplitCell(text))
        if (!piece.empty() && !IsPieceInRange(piece, 1, digitTotal, symbolTotal))
            return false;
    return true;
}

bool IsValidImportPiece(std::string_view piece, int digitTotal, int symbolTotal) {
    return !piece.empty() && IsPieceInRange(piece, 0, digitTotal, symbolTotal);
}

} // namespace zelt
