#include "ProjectFile.h"

#include "common/Paths.h"
#include "common/TextUtil.h"

namespace zelt {

int FileTypeOfPath(std::string_view path)
{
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
        {"c", kFileTypeC},         {"cpp", kFileTypeCpp},       {"cxx", kFileTypeCpp},
        {"asm", kFileTypeAssembly}, {"s", kFileTypeAssembly},    {"h", kFileTypeInclude},
        {"inc", kFileTypeInclude},  {"hpp", kFileTypeInclude},   {"lib", kFileTypeLibrary},
        {"a", kFileTypeLibrary},    {"obj", kFileTypeLibrary},   {"dll", kFileTypeLibrary},
    };
    for (const Entry& entry : kTypes)
        if (extension == entry.extension)
            return entry.type;
    return kFileTypeOther;
}

} // namespace zelt
