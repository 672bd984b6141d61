/*
 * Reads the text one line at a time, cuts each line at the first "//" and then at the first ";",
 * and returns only the lines left non-empty after trimming.
 */
#include "common/formats/AscReader.h"

#include "common/TextUtil.h"

namespace zelt::formats {

bool AscReader::Next(AscLine& line) {
    while (!text_.empty()) {
        const size_t end = text_.find('\n');
        std::string_view text = text_.substr(0, end);
        text_ = end == std::string_view::npos ? std::string_view() : text_.substr(end + 1);
        // Counted before the skip test, so numbers still match the file across comment and blank
        // lines.
        ++line_;
        text = text.substr(0, text.find("//"));
        text = Trim(text.substr(0, text.find(';')));
        if (!text.empty()) {
            line.line = line_;
            line.text = text;
            return true;
        }
    }
    return false;
}

} // namespace zelt::formats
