#include "ide/project/buildrunner/LastLineCheck.h"

#include "common/Paths.h"
#include "common/TextUtil.h"

#include <cstdio>

namespace zelt {

namespace {

// True when the file can be read and its last byte is not a line end. A file
// that ends in "\r\n" or "\n" is complete; so is an empty one.
bool EndsWithoutNewline(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bool missing = false;
    if (std::fseek(file, -1, SEEK_END) == 0) {
        const int last = std::fgetc(file);
        missing = last != EOF && last != '\n';
    }
    std::fclose(file);
    return missing;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    if (from.empty())
        return text;
    size_t position = 0;
    while ((position = text.find(from, position)) != std::string::npos) {
        text.replace(position, from.size(), to);
        position += to.size();
    }
    return text;
}

} // namespace

std::string LastLineWarnings(const std::vector<std::string>& files,
                             std::string_view projectDirectory) {
    std::string directory = ToNativeSeparators(projectDirectory);
    if (!directory.empty() && directory.back() != '/')
        directory += '/';
    std::string warnings;
    for (const std::string& file : files) {
        const std::string native = ToNativeSeparators(file);
        if (!EndsWithoutNewline(native))
            continue;
        const std::string shown = ReplaceAll(native, directory, ".\\");
        warnings +=
            Format("%s:9999:warning last line of file ends without a newline\n", shown.c_str());
    }
    return warnings;
}

} // namespace zelt
