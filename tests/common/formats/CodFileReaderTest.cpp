// The shared ".cod" block reader: the directory chain, both name layouts and
// the line entries, on images built block by block.
#include "common/formats/CodFileReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace zelt::formats;

// Builds a zero-filled .cod image out of kCodBlockSize blocks, so the tests can set only the
// fields they need.
class Image {
public:
    explicit Image(size_t blocks) : bytes_(blocks * kCodBlockSize, 0) {}
    void Put16(size_t block, size_t offset, uint16_t value) {
        // The block number and offset are turned into one byte offset into the image.
        CodPutU16(bytes_, block * kCodBlockSize + offset, value);
    }
    // Entry n of a block starts at n * entrySize. It holds a length byte followed by the name
    // bytes. No terminator is written, so the bytes after the name stay zero.
    void Name(size_t block, size_t entry, size_t entrySize, const std::string& name) {
        uint8_t* at = &bytes_[block * kCodBlockSize + entry * entrySize];
        at[0] = static_cast<uint8_t>(name.size());
        std::memcpy(at + 1, name.data(), name.size());
    }
    std::span<const uint8_t> Bytes() const { return bytes_; }
    // The field is public so a test can overwrite single bytes directly.
    std::vector<uint8_t> bytes_;
};

struct ChainCase {
    const char* name;
    // Each pair writes the kNextDirectory field of the first block with the second value.
    std::vector<std::pair<uint16_t, uint16_t>> links; // directory block -> next
    size_t blocks;
    CodChainFault fault;
    // The block the walk reports when it stops; it is only checked when fault is not None.
    uint16_t faultBlock;
    std::vector<uint16_t> visited;
};

// Example "a loop": 0 leads to 1 and 1 leads to itself, so both are visited and the walk stops
// with Loop at block 1. A next value of 0 ends the chain. In an empty image, block 0 is already
// beyond the end.
TEST(CodFileReader, WalksTheDirectoryChainAndStopsOnABadOne) {
    const ChainCase cases[] = {
        {"one directory", {}, 1, CodChainFault::None, 0, {0}},
        {"two directories", {{0, 2}}, 3, CodChainFault::None, 0, {0, 2}},
        {"next 0 ends the chain", {{0, 1}, {1, 0}}, 2, CodChainFault::None, 0, {0, 1}},
        {"a loop", {{0, 1}, {1, 1}}, 2, CodChainFault::Loop, 1, {0, 1}},
        {"beyond the end", {{0, 5}}, 2, CodChainFault::BeyondEnd, 5, {0}},
        {"an empty file", {}, 0, CodChainFault::BeyondEnd, 0, {}},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        Image image(c.blocks);
        for (const auto& [block, next] : c.links)
            image.Put16(block, coddir::kNextDirectory, next);
        std::vector<uint16_t> visited;
        // 0xFFFF is not any case's expected block, so a matching value shows the walker wrote it.
        uint16_t block = 0xFFFF;
        const CodChainFault fault = CodFileReader(image.Bytes())
                                        .WalkDirectories(
                                            [&](const CodDirectory& directory) {
                                                visited.push_back(directory.block);
                                                return true;
                                            },
                                            block);
        EXPECT_EQ(fault, c.fault);
        if (c.fault != CodChainFault::None) {
            EXPECT_EQ(block, c.faultBlock);
        }
        EXPECT_EQ(visited, c.visited);
    }
}

TEST(CodFileReader, ReadsTheDirectoryFields) {
    Image image(1);
    // A high address of 3 must come out as a base of 0x30000.
    image.Put16(0, coddir::kHighAddress, 3);
    image.Put16(0, coddir::kNameTableFirst, 4);
    image.Put16(0, coddir::kNameTableLast, 5);
    // Code index entry 7 is the 16-bit word at kCodeIndex + 14; entry 8 was never set and reads 0.
    image.Put16(0, coddir::kCodeIndex + 2 * 7, 9);
    uint16_t block = 0;
    int visits = 0;
    const CodChainFault fault = CodFileReader(image.Bytes())
                                    .WalkDirectories(
                                        [&visits](const CodDirectory& directory) {
                                            ++visits;
                                            EXPECT_EQ(directory.AddressBase(), 0x30000u);
                                            EXPECT_EQ(directory.nameFirst, 4);
                                            EXPECT_EQ(directory.nameLast, 5);
                                            EXPECT_EQ(directory.CodeBlock(7), 9);
                                            EXPECT_EQ(directory.CodeBlock(8), 0);
                                            return true;
                                        },
                                        block);
    EXPECT_EQ(fault, CodChainFault::None);
    EXPECT_EQ(visits, 1);
}

TEST(CodFileReader, ReadsBothNameLayouts) {
    Image engine(1);
    // The trailing blanks of the engine entry are dropped when it is read.
    engine.Name(0, 0, kCodEngineNameEntry, "main.asm  ");
    engine.Name(0, 1, kCodEngineNameEntry, "defs.inc");
    const std::vector<std::string> expected = {"main.asm", "defs.inc"};
    EXPECT_EQ(CodFileReader::NameEntries(engine.Bytes(), CodNameLayout::Engine), expected);
    // Detect must settle on the same layout as the explicit choice for both images.
    EXPECT_EQ(CodFileReader::NameEntries(engine.Bytes(), CodNameLayout::Detect), expected);

    Image wide(1);
    const std::string longName = "/a/" + std::string(100, 'x') + ".asm";
    // The 107-byte name only fits in the wide entry size.
    wide.Name(0, 0, kCodWideNameEntry, longName);
    wide.Name(0, 1, kCodWideNameEntry, "b.inc");
    const std::vector<std::string> wideNames = {longName, "b.inc"};
    EXPECT_EQ(CodFileReader::NameEntries(wide.Bytes(), CodNameLayout::Wide), wideNames);
    EXPECT_EQ(CodFileReader::NameEntries(wide.Bytes(), CodNameLayout::Detect), wideNames);

    // The engine layout trusts its length byte; the others read up to the zero.
    Image shortened(1);
    shortened.Name(0, 0, kCodEngineNameEntry, "main.asm");
    // The stored length of 4 cuts the name to "main" even though the bytes after it are still
    // there.
    shortened.bytes_[0] = 4;
    EXPECT_EQ(CodFileReader::NameEntries(shortened.Bytes(), CodNameLayout::Engine),
              std::vector<std::string>{"main"});
}

TEST(CodFileReader, ReadsLineEntriesWithTheDirectorysBase) {
    Image image(1);
    // Entries are 6 bytes long here, so entry 84 starts at byte 504.
    uint8_t* entry = &image.bytes_[6 * 84];
    const uint8_t raw[] = {2, 0x80, 0x34, 0x12, 0x10, 0x00};
    std::memcpy(entry, raw, sizeof raw);
    const CodLineEntry line = CodFileReader::LineEntry(image.Bytes(), 84, 0x10000);
    EXPECT_EQ(line.fileIndex, 2);
    EXPECT_EQ(line.flags, 0x80);
    EXPECT_EQ(line.line, 0x1234);
    EXPECT_EQ(line.address, 0x10010u);
    EXPECT_EQ(CodFileReader::LineEntry(image.Bytes(), 85, 0).flags, 0); // past the table
}

} // namespace
