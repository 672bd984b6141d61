// The symbol table reader of the debug information file on any bytes: a
// table or an empty one, never a crash or a loop through the block chain.
// Every name is non-empty and has lost its type mark, the table holds no more
// symbols than the bytes can carry, and the table written into a file of its
// own reads back the same.
#include "ide/debugger/CodSymbolTable.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace {

constexpr size_t kBlock = 512;
constexpr size_t kRecordBytes = 7; // the length byte and the six bytes after the name

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        __builtin_trap();
    }
}

void PutWord(std::string& bytes, size_t at, size_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Two directories, the symbols named by the first (whose names keep their
// letter case: only the last directory's are raised), from block 2 on.
std::string Written(const std::map<std::string, uint16_t>& symbols) {
    std::string blocks;
    std::string block;
    for (const auto& [name, value] : symbols) {
        std::string record(1, static_cast<char>(name.size()));
        record += name;
        record += std::string(4, '\0');
        record += static_cast<char>(value >> 8);
        record += static_cast<char>(value & 0xFF);
        if (block.size() + record.size() > kBlock) {
            blocks += block + std::string(kBlock - block.size(), '\0');
            block.clear();
        }
        block += record;
    }
    if (!block.empty())
        blocks += block + std::string(kBlock - block.size(), '\0');
    std::string file(2 * kBlock, '\0');
    PutWord(file, 441, 1); // the next directory
    if (!blocks.empty()) {
        PutWord(file, 462, 2);
        PutWord(file, 464, 1 + blocks.size() / kBlock);
    }
    return file + blocks;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zelt::CodSymbolTable table;
    table.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    Check(table.Size() <= size / kRecordBytes, "no more symbols than the bytes carry");
    for (const auto& [name, value] : table.Symbols()) {
        Check(!name.empty() && name.size() <= 255, "a name has a length byte's length");
        Check(name.back() != '/' && (name.back() != '\x02' || name.find('/') != std::string::npos),
              "a name has lost its type mark");
    }
    zelt::CodSymbolTable again;
    again.LoadFromBytes(Written(table.Symbols()));
    Check(again.Symbols() == table.Symbols(), "the table written out reads back");
    return 0;
}
