// The library exports exactly its ten functions: read from the dynamic symbol
// table of the built file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <elf.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Names of the defined, globally visible symbols of a 64-bit ELF file's
// dynamic symbol table.
std::vector<std::string> DefinedDynamicSymbols(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    std::vector<std::string> names;
    if (bytes.size() < sizeof(Elf64_Ehdr))
        return names;
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    for (int i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section;
        std::memcpy(&section, bytes.data() + header.e_shoff + i * header.e_shentsize,
                    sizeof section);
        if (section.sh_type != SHT_DYNSYM)
            continue;
        Elf64_Shdr strings;
        std::memcpy(&strings, bytes.data() + header.e_shoff + section.sh_link * header.e_shentsize,
                    sizeof strings);
        for (size_t at = 0; at + sizeof(Elf64_Sym) <= section.sh_size; at += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, bytes.data() + section.sh_offset + at, sizeof symbol);
            const int binding = ELF64_ST_BIND(symbol.st_info);
            if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK))
                continue;
            const std::string name(bytes.data() + strings.sh_offset + symbol.st_name);
            // The linker's bounds of a section (the coverage tables of the
            // instrumented build) are none of the library's own names.
            if (name.starts_with("__start_") || name.starts_with("__stop_"))
                continue;
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WirelineExports, ExactlyTheTenFunctions) {
    const std::vector<std::string> expected = {
        "sockAcceptServer", "sockCloseServer", "sockGetBlock",   "sockGetChars", "sockGetLastError",
        "sockGetLine",      "sockMakeClient",  "sockMakeServer", "sockPutChars", "sockPutLine",
    };
    EXPECT_EQ(DefinedDynamicSymbols(std::string(ZELT_DIST_DIR) + "/IDE/libwireline.so"), expected);
}

} // namespace
