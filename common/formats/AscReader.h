// The one reader of ASC memory files: one hexadecimal value per line, and
// "@address" lines that set where the following values go. Everything from
// the first "//" and from the first ";" of a line is a comment. It yields
// the lines that carry data, trimmed, with their line numbers; converting
// the values is the caller's (the driver reads them like strtoul, the memory
// import as plain digits).
//
// Ownership: the text must outlive the reader and the lines it yields.
// Not thread-safe.
#pragma once

#include <cstddef>
#include <string_view>

namespace zelt::formats {

struct AscLine {
    size_t line = 0;       // the first line is 1
    std::string_view text; // comments removed, blanks trimmed, never empty

    bool IsAddress() const { return text.front() == '@'; }
};

class AscReader {
public:
    explicit AscReader(std::string_view text) : text_(text) {}

    // The next line that carries data; false at the end of the text.
    bool Next(AscLine& line);

private:
    std::string_view text_;
    size_t line_ = 0;
};

} // namespace zelt::formats
