// The check the Build command makes before the assembler runs: a source file
// whose last line has no line end gets a warning line in the assembler's
// message shape, so that Goto Error Line opens the file at its end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelt {

// For each file of `files` (absolute paths, in project order) that can be
// opened and whose last byte is not a line feed, one line
// "%s:9999:warning last line of file ends without a newline\n" with the path
// in which `projectDirectory` (given with or without its trailing separator)
// is replaced by ".\". Empty files and files that cannot be opened give none.
std::string LastLineWarnings(const std::vector<std::string>& files,
                             std::string_view projectDirectory);

} // namespace zelt
