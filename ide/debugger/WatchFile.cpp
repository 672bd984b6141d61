/*
 * Reads and writes the watch list. Text is split into trimmed lines, and a signature line is
 * skipped wherever it appears. Any other line holding ';' ends the list. Writing builds the same
 * text and hands it to the atomic file writer.
 */
#include "ide/debugger/WatchFile.h"

#include "common/BoundedFile.h"
#include "common/settings/SettingsText.h"

namespace zelt {
namespace {

std::string_view Trim(std::string_view text) {
    // Trimming also removes the '\r' of CRLF files.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::vector<std::string> ParseWatchText(std::string_view text) {
    std::vector<std::string> names;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // A last line without a line feed empties `text` and ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty())
            continue;
        if (line.find(';') != std::string_view::npos) {
            // All leading ';' are dropped, so ";;ZELTMicroWatch" also counts as the signature.
            while (!line.empty() && line.front() == ';')
                line.remove_prefix(1);
            if (line != kWatchFileBaseName)
                break;
            continue;
        }
        names.emplace_back(line);
    }
    return names;
}

std::string WatchText(const std::vector<std::string>& names) {
    std::string text = std::string(";") + kWatchFileBaseName + "\n";
    for (const std::string& name : names)
        text += name + "\n";
    return text;
}

std::vector<std::string> ReadWatchFile(const std::string& path) {
    std::string text;
    if (ReadBoundedFile(path, FileKind::WatchList, text) != FileRefusal::None)
        return {};
    return ParseWatchText(text);
}

bool WriteWatchFile(const std::string& path, const std::vector<std::string>& names,
                    std::string* error) {
    // An empty list writes nothing and counts as success, leaving `error` untouched.
    if (names.empty())
        return true;
    // A new file renamed over the old one: a full disk or a crash mid-write
    // keeps the old list instead of leaving half of one.
    return WriteFileAtomically(path, WatchText(names), error);
}

} // namespace zelt
