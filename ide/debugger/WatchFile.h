// The list of watched names kept between runs in "ZELTMicroWatch.ini" in the
// program folder: a signature line ";ZELTMicroWatch", then one name per line.
// Pure functions over text plus the file round trip; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelt {

inline constexpr const char* kWatchFileBaseName = "ZELTMicroWatch";

// The names of `text`: every non-empty line in order, until a line holding
// ";" that does not read "ZELTMicroWatch" once the ";" on its left are
// trimmed (a foreign file: the names read so far are kept). Blanks around a
// line and a carriage return before its line feed are ignored.
std::vector<std::string> ParseWatchText(std::string_view text);

// The file's text for `names`: the signature line, then one name per line,
// each ending with a line feed.
std::string WatchText(const std::vector<std::string>& names);

// The names of the file at `path`; empty when it cannot be read.
std::vector<std::string> ReadWatchFile(const std::string& path);

// Replaces the file whole (a read-only one too) unless `names` is
// empty, in which case the old file stays. False with `error` set when the
// file cannot be written.
bool WriteWatchFile(const std::string& path, const std::vector<std::string>& names,
                    std::string* error);

} // namespace zelt
