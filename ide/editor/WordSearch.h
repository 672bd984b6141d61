// Whole-word search without regard to case over a document's UTF-8 bytes,
// as Global Search and Function Jump use it. A word character is a letter,
// a digit, "." or "_" (the view's word characters) or any byte of a non-ASCII
// character; letter case is folded for ASCII letters. Positions are byte
// offsets, the control's positions. Pure functions, any thread.
#pragma once

#include <QByteArray>

#include <vector>

namespace zelt {

struct WordHit {
    int start = 0;
    int end = 0; // one past the hit
};

// Hits of `needle` from `from` on; each next search starts one byte after
// the previous hit's start. At most `limit` hits (0: no limit).
std::vector<WordHit> FindWholeWords(const QByteArray& text, const QByteArray& needle, int from = 0,
                                    int limit = 0);

// 0-based line of a position, and the line's bytes with its line end.
int LineOfPosition(const QByteArray& text, int position);
QByteArray LineTextAt(const QByteArray& text, int position);

} // namespace zelt
