// The reading and writing style shared by the system's own text files
// (Global.ini, project files, the processor list, the debug settings,
// Setting.ini): ";" starts a comment, lines are trimmed, empty lines are
// skipped, a key line is split at its first "=", keys compare without regard
// to case, section names stand in brackets. Files are written with CR LF.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelt {

struct SettingsLine {
    enum class Kind { Section, KeyValue, Plain };
    Kind kind = Kind::Plain;
    std::string section; // the section this line belongs to ("" before the first)
    std::string key;     // KeyValue: text before the first "=", trailing blanks trimmed
    std::string value;   // KeyValue: text after it, leading blanks trimmed; Plain: the line
    int lineNumber = 0;  // 1-based
    bool KeyIs(std::string_view name) const;
};

// Splits text into its meaningful lines; LF, CR LF and a bare CR each end a
// line. A section line is "[name]"; a line
// with "=" is a key line; any other non-empty line is kept as Plain.
std::vector<SettingsLine> ParseSettingsText(std::string_view text);

// Reads a whole regular file of at most `maxBytes` through ReadFileUpTo
// (common/BoundedFile.h, where the limit of each format stands). On failure
// returns false and puts a one-line reason naming the file into `error`.
bool ReadWholeFile(std::string_view path, std::string& content, std::string* error = nullptr,
                   size_t maxBytes = 64u << 20);

// Replaces the file in one step: the content goes to a temporary file beside
// it, which is flushed and renamed over the target, so a crash mid-write never
// leaves a truncated file. A read-only target is replaced as well. When
// `path` is a symbolic link, the file it points to is replaced and the link
// is kept.
bool WriteFileAtomically(std::string_view path, std::string_view content,
                         std::string* error = nullptr);

// Deletes what interrupted saves of `path` left behind: the temporary files
// "<name>.XXXXXX" beside it that belong to this user and were last written
// at least `minimumAge` ago (a younger one may belong to a save under way in
// another process). WriteFileAtomically calls it after each save. Returns how
// many were deleted.
size_t RemoveLeftoverTemporaries(std::string_view path,
                                 std::chrono::seconds minimumAge = std::chrono::seconds(60));

// Text with "\n" line ends turned into "\r\n" (existing "\r\n" kept).
std::string WithCrLf(std::string_view text);

} // namespace zelt
