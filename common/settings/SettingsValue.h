// Values of the system's settings files (Global.ini, project files, the
// driver settings).
//
// The files hold numbers as decimal text; a value that is not a number reads
// as 0, as the files have always been read. Values beyond the int range are
// clamped instead of wrapping, so that a damaged file gives a predictable
// value. A value written to a file never carries a line break, which would
// make a line of its own (and could name a tool). Pure functions, any thread.
#pragma once

#include <string_view>

namespace zelt {

// Leading blanks, an optional sign, then digits up to the first other
// character; 0 when there are no digits.
int SettingsInt(std::string_view text);

// True when `text` holds a carriage return or a line feed.
bool HasLineBreak(std::string_view text);

// `text` up to its first line break, without the blanks before it: the
// reader trims a line's end, so what is written reads back the same.
std::string_view SingleLine(std::string_view text);

} // namespace zelt
