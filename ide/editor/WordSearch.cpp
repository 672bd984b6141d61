/*
 * Finds whole-word, case-folded hits in a UTF-8 byte array, and maps byte positions to lines.
 * FindWholeWords tries each start position in turn. It first compares the folded first byte as a
 * cheap filter, then the whole needle through MatchesAt, then the boundaries through IsWholeWord.
 * Because the scan moves one byte at a time, hits can overlap. LineOfPosition and LineTextAt let a
 * caller turn a hit's start into a line number and that line's text.
 */
#include "ide/editor/WordSearch.h"

#include <algorithm>

namespace zelt {
namespace {

// Every byte at or above 0x80 counts, so each byte of a multi-byte UTF-8 character is a word byte
// and no boundary is ever found inside one.
bool IsWordByte(unsigned char c) {
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9') || c == '.' || c == '_';
}

// Only ASCII A–Z fold; non-ASCII bytes must match exactly, so accented capitals and small letters
// differ.
unsigned char Fold(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The caller keeps at + needle.size() within text. FindWholeWords' `last` bound guarantees this.
bool MatchesAt(const QByteArray& text, const QByteArray& needle, int at) {
    for (int i = 0; i < needle.size(); ++i)
        if (Fold(static_cast<unsigned char>(text[at + i])) !=
            Fold(static_cast<unsigned char>(needle[i])))
            return false;
    return true;
}

// The hit stands apart from its neighbours only where it starts or ends with
// a word character, as the control's whole-word option decides.
bool IsWholeWord(const QByteArray& text, const QByteArray& needle, int at) {
    // Example: needle "Foo" at 2 in "myFoo" fails because 'y' precedes it. A needle starting with
    // '(' skips the left check entirely.
    const auto byte = [&](int i) { return static_cast<unsigned char>(text[i]); };
    if (IsWordByte(static_cast<unsigned char>(needle.front())) && at > 0 &&
        IsWordByte(byte(at - 1)))
        return false;
    const int end = at + static_cast<int>(needle.size());
    if (IsWordByte(static_cast<unsigned char>(needle.back())) && end < text.size() &&
        IsWordByte(byte(end)))
        return false;
    return true;
}

} // namespace

std::vector<WordHit> FindWholeWords(const QByteArray& text, const QByteArray& needle, int from,
                                    int limit) {
    std::vector<WordHit> hits;
    if (needle.isEmpty())
        return hits;
    const unsigned char first = Fold(static_cast<unsigned char>(needle.front()));
    // When the needle is longer than the text, `last` is negative and the loop never runs, giving
    // no hits. A negative `from` is raised to 0.
    const int last = static_cast<int>(text.size() - needle.size());
    for (int at = std::max(from, 0); at <= last; ++at) {
        if (Fold(static_cast<unsigned char>(text[at])) != first || !MatchesAt(text, needle, at) ||
            !IsWholeWord(text, needle, at))
            continue;
        hits.push_back({at, at + static_cast<int>(needle.size())});
        // A limit of 0 or below means no limit.
        if (limit > 0 && static_cast<int>(hits.size()) >= limit)
            break;
    }
    return hits;
}

int LineOfPosition(const QByteArray& text, int position) {
    const int end = std::clamp(position, 0, static_cast<int>(text.size()));
    return static_cast<int>(std::count(text.constBegin(), text.constBegin() + end, '\n'));
}

QByteArray LineTextAt(const QByteArray& text, int position) {
    // Position 0 is handled apart because lastIndexOf with -1 would search from the end. Example:
    // in "ab\ncd", position 4 gives start 3, and no newline follows, so the result is "cd".
    // Position 2 gives "ab\n".
    const int start =
        position <= 0 ? 0 : static_cast<int>(text.lastIndexOf('\n', position - 1)) + 1;
    const int newline = static_cast<int>(text.indexOf('\n', position));
    const int end = newline < 0 ? static_cast<int>(text.size()) : newline + 1;
    return text.mid(start, end - start);
}

} // namespace zelt
