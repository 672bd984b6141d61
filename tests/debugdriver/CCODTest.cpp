// The debug information reader on built .cod images and on gpasm output.
#include "ReaderTestSupport.h"

#include "debugdriver/interface/CCOD.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

using namespace reader_test;

namespace {

// A .cod image assembled block by block.
class CodImage {
public:
    // Each block is 512 zero bytes, and the helpers write at block * 512 + offset.
    explicit CodImage(size_t blocks) : bytes_(blocks * 512, 0) {}

    // Fills a directory block. The name table and the line table each span one block, because
    // first and last are both set (430/432 for names, 434/436 for lines). high is the upper
    // address word, and next is the following directory block, 0 for none. A processor name and a
    // date text are also written at fixed offsets for the reader to report.
    void Directory(size_t block, uint16_t names, uint16_t lines, uint16_t next, uint16_t high = 0) {
        Put16(block, 430, names);
        Put16(block, 432, names);
        Put16(block, 434, lines);
        Put16(block, 436, lines);
        Put16(block, 439, high);
        Put16(block, 441, next);
        std::memcpy(&bytes_[block * 512 + 454], "18F452", 6);
        std::memcpy(&bytes_[block * 512 + 321], "16Dec26", 7);
    }
    // Overwrites only the line table's first and last block, so a test can point the table past
    // the end of the image.
    void LineTable(size_t block, uint16_t first, uint16_t last) {
        Put16(block, 434, first);
        Put16(block, 436, last);
    }
    // Names in entries of `entrySize` bytes, each a length byte and the text.
    void Names(size_t block, const std::vector<std::string>& names, size_t entrySize = 256) {
        for (size_t i = 0; i < names.size(); ++i) {
            // With 256-byte entries a block holds two names; with 64-byte entries it holds eight.
            uint8_t* entry = &bytes_[block * 512 + i * entrySize];
            entry[0] = static_cast<uint8_t>(names[i].size());
            std::memcpy(entry + 1, names[i].data(), names[i].size());
        }
    }
    // A line record is 6 bytes: file index, flags, then line and address, each little-endian.
    void Line(size_t block, size_t index, uint8_t file, uint8_t flags, uint16_t line,
              uint16_t address) {
        uint8_t* entry = &bytes_[block * 512 + index * 6];
        entry[0] = file;
        entry[1] = flags;
        entry[2] = line & 0xFF;
        entry[3] = line >> 8;
        entry[4] = address & 0xFF;
        entry[5] = address >> 8;
    }
    std::string Text() const { return std::string(bytes_.begin(), bytes_.end()); }

private:
    // Little-endian: the low byte goes at the offset and the high byte after it.
    void Put16(size_t block, size_t offset, uint16_t value) {
        bytes_[block * 512 + offset] = value & 0xFF;
        bytes_[block * 512 + offset + 1] = value >> 8;
    }
    std::vector<uint8_t> bytes_;
};

std::string WorkingDirectory() {
    char buffer[4096];
    // The trailing slash lets tests build the absolute name the reader gives a relative file. If
    // getcwd fails, the prefix is empty.
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) + "/" : "";
}

TEST(CCODTest, ReadsNamesAndUsedLinesOfOneDirectory) {
    CodImage image(3);
    // Names are in block 1 and line records in block 2. next is 0, so no further directory is
    // read.
    image.Directory(0, 1, 2, 0);
    image.Names(1, {"main.asm", "/abs/inc/defs.inc"});
    image.Line(2, 0, 0, 0x80, 1, 0x0000);
    image.Line(2, 1, 0, 0x90, 2, 0x0002); // not a code line
    image.Line(2, 2, 1, 0x80, 7, 0x0004);
    image.Line(2, 3, 0, 0x80, 1, 0x0006); // same line again: the first one is found
    TempFile file(image.Text(), ".cod");
    CCOD cod;
    ASSERT_TRUE(cod.Load(file.Path())) << cod.ErrorText();
    ASSERT_EQ(cod.FileNames().size(), 2u);
    EXPECT_EQ(cod.FileNames()[0], WorkingDirectory() + "main.asm");
    EXPECT_EQ(cod.FileNames()[1], "/abs/inc/defs.inc");
    EXPECT_EQ(cod.Processor(), "18F452");
    EXPECT_EQ(cod.Date(), "16Dec26");
    // Four entries give three records, because the entry flagged 0x90 is not counted.
    EXPECT_EQ(cod.RecordCount(), 3u);

    LINE_ADDR record{};
    ASSERT_TRUE(cod.FindLine(WorkingDirectory() + "MAIN.asm", 0, record)); // case does not matter
    EXPECT_EQ(record.address, 0u);
    ASSERT_TRUE(cod.FindLine("/abs/inc/DEFS.INC", 6, record));
    EXPECT_EQ(record.address, 4u);
    EXPECT_FALSE(cod.FindLine(WorkingDirectory() + "main.asm", 1, record));
    EXPECT_FALSE(cod.FindLine("other.asm", 0, record));
    // Every code line's address leads back to its own record; the
    // flagged-out line at 2 has none.
    struct AddressCase {
        uint32_t address;
        uint32_t fileIndex;
        uint32_t line;
    };
    for (const AddressCase& c :
         {AddressCase{0, 0, 0}, AddressCase{4, 1, 6}, AddressCase{6, 0, 0}}) {
        SCOPED_TRACE(c.address);
        const LINE_ADDR* at = cod.RecordAt(c.address);
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(at->address, c.address);
        EXPECT_EQ(at->fileIndex, c.fileIndex);
        EXPECT_EQ(at->line, c.line);
    }
    EXPECT_NE(cod.RecordAt(0), cod.RecordAt(6)); // the same line twice: two records
    EXPECT_EQ(cod.RecordAt(2), nullptr);
}

TEST(CCODTest, ASecondDirectoryAddsItsHighAddress) {
    CodImage image(5);
    // next = 3 chains to a second directory in block 3, whose high word is 1.
    image.Directory(0, 1, 2, 3);
    image.Names(1, {"a.asm"});
    image.Line(2, 0, 0, 0x80, 1, 0x0010);
    image.Directory(3, 0, 4, 0, 1);
    image.Line(4, 0, 0, 0x80, 2, 0x0010);
    TempFile file(image.Text(), ".cod");
    CCOD cod;
    ASSERT_TRUE(cod.Load(file.Path())) << cod.ErrorText();
    // The second directory's address 0x10 becomes (1 << 16) + 0x10 = 0x10010, so it does not
    // collide with the first directory's 0x10.
    ASSERT_NE(cod.RecordAt(0x10010), nullptr);
    EXPECT_EQ(cod.RecordAt(0x10010)->line, 1u);
    EXPECT_EQ(cod.RecordAt(0x10)->line, 0u);
}

TEST(CCODTest, DamagedFilesFailWithAReason) {
    struct Case {
        const char* name;
        CodImage image;
        const char* reason;
    };
    // Directory 0 points to block 1 and block 1 points to itself, so the reader must notice the
    // revisit instead of looping.
    CodImage loop(2);
    loop.Directory(0, 0, 0, 1);
    loop.Directory(1, 0, 0, 1);
    CodImage pastEnd(1);
    pastEnd.Directory(0, 0, 0, 0);
    // The line table claims blocks 7 to 60000 in a one-block image.
    pastEnd.LineTable(0, 7, 60000);
    CodImage short_(1);
    short_.Directory(0, 0, 0, 5);
    // Each Case holds a copy of its CodImage, and only a fragment of the error text is checked.
    std::vector<Case> cases = {{"loop", loop, "returns to block 1"},
                               {"table past the end", pastEnd, "Block 7 lies beyond the end"},
                               {"next past the end", short_, "Block 5 lies beyond the end"}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile file(c.image.Text(), ".cod");
        CCOD cod;
        EXPECT_FALSE(cod.Load(file.Path()));
        EXPECT_NE(cod.ErrorText().find(c.reason), std::string::npos) << cod.ErrorText();
    }
    // An empty file and a missing file both fail to load. Only the missing file's message is
    // checked exactly, CR LF included.
    TempFile empty("", ".cod");
    CCOD cod;
    EXPECT_FALSE(cod.Load(empty.Path()));
    EXPECT_FALSE(cod.Load("/nonexistent/x.cod"));
    EXPECT_EQ(cod.ErrorText(), "Open file failed:/nonexistent/x.cod\r\n");
}

TEST(CCODTest, RelativeNamesResolveAgainstTheWorkingDirectory) {
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    TempFolder folder;
    const std::string& base = folder.Path();
    const std::string work = base + "/proj";
    std::filesystem::create_directories(work);

    CodImage image(3);
    image.Directory(0, 1, 2, 0);
    image.Names(1, {"..\\src\\a.asm", ".\\b.asm"});
    TempFile file(image.Text(), ".cod");
    // Load runs inside work so that relative names resolve there. The old directory is restored
    // before any ASSERT, because an ASSERT that fails returns early and would leave the process in
    // work.
    ASSERT_EQ(chdir(work.c_str()), 0);
    CCOD cod;
    const bool loaded = cod.Load(file.Path());
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_TRUE(loaded) << cod.ErrorText();
    ASSERT_EQ(cod.FileNames().size(), 2u);
    // Backslashes are read as separators: "..\\src" climbs from proj to base, while ".\\" stays in
    // work.
    EXPECT_EQ(cod.FileNames()[0], base + "/src/a.asm");
    EXPECT_EQ(cod.FileNames()[1], work + "/b.asm");
}

TEST(CCODTest, ReadsTheAssemblersOutput) {
    CCOD cod;
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // session.cod is opened by a relative name, so its sources resolve against the fixture folder.
    ASSERT_EQ(chdir(DRIVER_FIXTURE_DIR), 0);
    const bool loaded = cod.Load("session.cod");
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_TRUE(loaded) << cod.ErrorText();
    ASSERT_GE(cod.FileNames().size(), 1u);
    EXPECT_EQ(cod.FileNames()[0], std::string(DRIVER_FIXTURE_DIR) + "/session.asm");
    EXPECT_TRUE(cod.MainSource().ends_with("session.asm")) << cod.MainSource();
    // The first instruction ("start:") is at 0, the next one at 2.
    std::ifstream source(std::string(DRIVER_FIXTURE_DIR) + "/session.asm");
    std::string text;
    uint32_t start = 0;
    // Counts the lines before "start:", which gives the 0-based line number that FindLine takes.
    while (std::getline(source, text) && text.rfind("start:", 0) != 0)
        ++start;
    LINE_ADDR record{};
    ASSERT_TRUE(cod.FindLine(cod.FileNames()[0], start, record));
    EXPECT_EQ(record.address, 0u);
    ASSERT_TRUE(cod.FindLine(cod.FileNames()[0], start + 1, record));
    EXPECT_EQ(record.address, 2u);
}

TEST(CCODTest, EightNamesToABlockAsGpasmWritesThem) {
    CodImage image(3);
    image.Directory(0, 1, 2, 0);
    // 64-byte entries, eight to a block.
    image.Names(1, {"one.asm", "two.inc", "three.inc"}, 64);
    image.Line(2, 0, 2, 0x80, 3, 0x20);
    TempFile file(image.Text(), ".cod");
    CCOD cod;
    ASSERT_TRUE(cod.Load(file.Path()));
    ASSERT_EQ(cod.FileNames().size(), 3u);
    EXPECT_EQ(cod.FileNames()[2], WorkingDirectory() + "three.inc");
    LINE_ADDR record{};
    EXPECT_TRUE(cod.FindLine(WorkingDirectory() + "three.inc", 2, record));
}

} // namespace
