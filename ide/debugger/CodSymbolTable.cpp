#include "ide/debugger/CodSymbolTable.h"

#include "common/BoundedFile.h"
#include <set>

namespace zelt {
namespace {

constexpr size_t kBlockSize = 512;
constexpr size_t kNextDirectoryAt = 441;
constexpr size_t kFirstSymbolBlockAt = 462;
constexpr size_t kLastSymbolBlockAt = 464;
constexpr size_t kRecordTail = 6; // bytes after the name; the value is its last two

uint16_t Word(std::string_view block, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(block[at]) |
                                 (static_cast<uint8_t>(block[at + 1]) << 8));
}

std::string_view Block(std::string_view bytes, size_t number) {
    const size_t start = number * kBlockSize;
    if (start >= bytes.size() || bytes.size() - start < kBlockSize)
        return {};
    return bytes.substr(start, kBlockSize);
}

void UpperAscii(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

} // namespace

bool CodSymbolTable::Load(const std::string& path) {
    symbols_.clear();
    std::string bytes;
    if (ReadBoundedFile(path, FileKind::DebugFile, bytes) != FileRefusal::None)
        return false;
    LoadFromBytes(bytes);
    return true;
}

void CodSymbolTable::LoadFromBytes(std::string_view bytes) {
    symbols_.clear();
    // A chain that loops back on itself would never end; each directory block is read once.
    std::set<size_t> visited;
    size_t directory = 0;
    while (visited.insert(directory).second) {
        const std::string_view block = Block(bytes, directory);
        if (block.empty())
            return;
        const uint16_t next = Word(block, kNextDirectoryAt);
        const uint16_t first = Word(block, kFirstSymbolBlockAt);
        const uint16_t last = Word(block, kLastSymbolBlockAt);
        for (size_t number = first; first != 0 && number <= last; ++number) {
            const std::string_view symbols = Block(bytes, number);
            if (symbols.empty())
                break;
            ReadSymbolBlock(symbols, next == 0);
        }
        if (next == 0)
            return;
        directory = next;
    }
}

void CodSymbolTable::ReadSymbolBlock(std::string_view block, bool upperCase) {
    for (size_t at = 0; at < block.size();) {
        const size_t length = static_cast<uint8_t>(block[at]);
        if (at + 1 + length + kRecordTail > block.size())
            return;
        std::string name(block.substr(at + 1, length));
        const uint16_t value =
            static_cast<uint16_t>((static_cast<uint8_t>(block[at + length + 5]) << 8) |
                                  static_cast<uint8_t>(block[at + length + 6]));
        at += length + 7;
        // Names marked with a trailing "/" or 0x02 lose the mark. The
        // assembler of this system writes plain names (the type sits in the
        // bytes after the name), which are taken as they stand: skipping
        // them would leave every watch row unfound.
        const char trailing = name.find('/') != std::string::npos ? '/' : '\x02';
        while (!name.empty() && name.back() == trailing)
            name.pop_back();
        if (upperCase)
            UpperAscii(name);
        if (!name.empty())
            symbols_[name] = value;
    }
}

bool CodSymbolTable::Find(const std::string& name, uint16_t* address) const {
    const auto found = symbols_.find(name);
    if (found == symbols_.end())
        return false;
    if (address)
        *address = found->second;
    return true;
}

} // namespace zelt
