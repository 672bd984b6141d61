// Temporary files and an Output recorder for the reader tests.
#pragma once

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace reader_test {

// Creates a uniquely named file that keeps the given suffix, writes content into it, and deletes
// the file on destruction; it throws with the system's reason if the file cannot be made.
class TempFile {
public:
    explicit TempFile(const std::string& content, const std::string& suffix = ".txt") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("zelt-reader-XXXXXX" + suffix)).string();
        // The suffix length tells mkstemps how many characters follow the XXXXXX; pattern.data()
        // is rewritten in place.
        const int fd = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
        if (fd < 0)
            throw std::runtime_error("cannot make a temporary file " + pattern + ": " +
                                     std::strerror(errno));
        close(fd);
        path_ = pattern;
        // Binary mode writes the bytes unchanged; the temporary stream is flushed and closed at
        // the end of this statement, before the constructor returns.
        std::ofstream(path_, std::ios::binary) << content;
    }
    ~TempFile() { std::remove(path_.c_str()); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// A private folder below the temporary folder; removed with what it holds.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zelt-reader-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder " + pattern + ": " +
                                     std::strerror(errno));
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is deleted so that two objects never remove the same folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

struct Line {
    uint32_t colour;
    std::string text;
};

// A single static list shared by every caller in the process; entries stay until someone clears
// it.
inline std::vector<Line>& Lines() {
    static std::vector<Line> lines;
    return lines;
}

// Formats printf-style into a 1024-byte buffer, which cuts longer output short, and records the
// line with its colour.
inline void RecordOutput(uint32_t colour, const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // Output that formats to an empty string is not recorded.
    if (buffer[0])
        Lines().push_back({colour, buffer});
}

} // namespace reader_test
