#include "ProjectFile.h"

#include "common/Paths.h"
#include "common/TextUtil.h"

namespace zelt {

int FileTypeOfPath(std::string_view path) {
    const std::string name = FileNamePart(path);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return kFileTypeOther;
    const std::string extension = ToLowerAscii(std::string_view(name).substr(dot + 1));
    struct Entry {
        const char* extension;
        int type;
    };
    static constexpr Entry kTypes[] = {
        {"c", kFileTypeC},          {"cpp", kFileTypeCpp},     {"cxx", kFileTypeCpp},
        {"asm", kFileTypeAssembly}, {"s", kFileTypeAssembly},  {"h", kFileTypeInclude},
        {"inc", kFileTypeInclude},  {"hpp", kFileTypeInclude}, {"lib", kFileTypeLibrary},
        {"a", kFileTypeLibrary},    {"obj", kFileTypeLibrary}, {"dll", kFileTypeLibrary},
    };
    for (const Entry& entry : kTypes)
        if (extension == entry.extension)
            return entry.type;
    return kFileTypeOther;
}

std::vector<std::string> FileSequenceFolders(std::string_view sequence) {
    std::vector<std::string> folders;
    size_t separator = sequence.find('\\');
    while (separator != std::string_view::npos) {
        const size_t next = sequence.find('\\', separator + 1);
        const std::string_view part = Trim(
            sequence.substr(separator + 1, next == std::string_view::npos ? std::string_view::npos
                                                                          : next - separator - 1));
        if (!part.empty())
            folders.emplace_back(part);
        separator = next;
    }
    return folders;
}

std::string MakeFileSequence(const std::vector<std::string>& folders) {
    std::string sequence = ".";
    for (const std::string& folder : folders) {
        sequence += '\\';
        sequence += folder;
    }
    return sequence;
}

} // namespace zelt
