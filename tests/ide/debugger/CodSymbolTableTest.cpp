// The symbol table of the debug information file on its own: directory
// chains, letter case by directory, type marks, damaged chains.
#include "ide/debugger/CodSymbolTable.h"

#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zelt {
namespace {

constexpr size_t kBlock = 512;

// A file of whole blocks with helpers for the fields the table reads.
class CodImage {
public:
    explicit CodImage(size_t blocks) : bytes_(blocks * kBlock, '\0') {}
    void PutWord(size_t block, size_t at, uint16_t value) {
        bytes_[block * kBlock + at] = static_cast<char>(value & 0xFF);
        bytes_[block * kBlock + at + 1] = static_cast<char>(value >> 8);
    }
    void Directory(size_t block, uint16_t next, uint16_t firstSymbols, uint16_t lastSymbols) {
        PutWord(block, 441, next);
        PutWord(block, 462, firstSymbols);
        PutWord(block, 464, lastSymbols);
    }
    // A record: length, name, four bytes, the value high byte first.
    void Symbol(size_t block, const std::string& name, uint16_t value) {
        size_t& at = used_[block];
        std::string record(1, static_cast<char>(name.size()));
        record += name + std::string(4, '\0');
        record += static_cast<char>(value >> 8);
        record += static_cast<char>(value & 0xFF);
        bytes_.replace(block * kBlock + at, record.size(), record);
        at += record.size();
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
    std::map<size_t, size_t> used_;
};

TEST(CodSymbolTable, ReadsEveryDirectoryAndRaisesTheLastOnesNames) {
    CodImage image(5);
    image.Directory(0, 1, 2, 3); // symbols in blocks 2 and 3
    image.Directory(1, 0, 4, 4); // the last directory: its names are raised
    image.Symbol(2, "Count", 0x0120);
    image.Symbol(3, "flags/", 0x0F80);
    image.Symbol(3, "tick\x02\x02", 0x0021);
    image.Symbol(4, "seconds", 0x0122);
    CodSymbolTable table;
    table.LoadFromBytes(image.Bytes());
    EXPECT_EQ(table.Symbols(),
              (std::map<std::string, uint16_t>{
                  {"Count", 0x0120}, {"flags", 0x0F80}, {"tick", 0x0021}, {"SECONDS", 0x0122}}));
    uint16_t address = 0;
    EXPECT_TRUE(table.Find("SECONDS", &address));
    EXPECT_EQ(address, 0x0122);
    EXPECT_FALSE(table.Find("seconds", &address));

    // The same from a file; a missing file empties the table.
    const test::TempFolder folder;
    const std::string path = folder.Write("main.cod", image.Bytes());
    CodSymbolTable fromFile;
    ASSERT_TRUE(fromFile.Load(path));
    EXPECT_EQ(fromFile.Symbols(), table.Symbols());
    EXPECT_FALSE(fromFile.Load(folder.Path("none.cod")));
    EXPECT_EQ(fromFile.Size(), 0u);
}

TEST(CodSymbolTable, DamagedFilesGiveWhatCouldBeRead) {
    struct Directory {
        uint16_t next, first, last;
    };
    struct Case {
        const char* name;
        size_t blocks;
        Directory first, second; // blocks 0 and 1; the symbol "a" is in block 2
        std::map<std::string, uint16_t> expected;
    };
    const Case cases[] = {
        {"a directory names itself next", 3, {1, 2, 2}, {1, 0, 0}, {{"a", 1}}},
        {"the next directory lies beyond the end", 3, {9, 2, 2}, {}, {{"a", 1}}},
        {"the symbol blocks run beyond the end", 3, {0, 2, 7}, {}, {{"A", 1}}},
        {"no symbol table", 3, {0, 0, 0}, {}, {}},
        {"the symbol blocks run backwards", 3, {0, 2, 1}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CodImage image(c.blocks);
        image.Directory(0, c.first.next, c.first.first, c.first.last);
        image.Directory(1, c.second.next, c.second.first, c.second.last);
        image.Symbol(2, "a", 1);
        CodSymbolTable table;
        table.LoadFromBytes(image.Bytes());
        EXPECT_EQ(table.Symbols(), c.expected);
    }
    CodSymbolTable table;
    table.LoadFromBytes(std::string(kBlock - 1, '\x01'));
    EXPECT_EQ(table.Size(), 0u);
}

} // namespace
} // namespace zelt
