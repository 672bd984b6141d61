// The INHX32, ASC and image readers and the download block builder.
#include "ReaderTestSupport.h"

#include "debugdriver/CFileProcess.h"
#include "debugdriver/CodeFileReaders.h"

#include <gtest/gtest.h>

using namespace reader_test;

namespace {

// An INHX32 record with its checksum.
std::string Record(int type, int address, const std::vector<int>& data) {
    // The checksum is the two's complement of the byte sum of length, address high, address low,
    // type and data. For type 0 at 0x0010 with data 1, 2, 3, the sum is 3 + 0 + 16 + 0 + 6 = 25
    // and the checksum is 231 (0xE7). The outer % 256 turns a sum that is a multiple of 256 into
    // 00 rather than 100.
    int sum = static_cast<int>(data.size()) + (address >> 8) + (address & 0xFF) + type;
    // Room enough for 255 data bytes at two hex digits each, plus header, checksum and line break.
    char buffer[600];
    int n = std::snprintf(buffer, sizeof buffer, ":%02X%04X%02X", static_cast<int>(data.size()),
                          address, type);
    for (int byte : data) {
        n += std::snprintf(buffer + n, sizeof buffer - n, "%02X", byte);
        sum += byte;
    }
    std::snprintf(buffer + n, sizeof buffer - n, "%02X\n", (256 - sum % 256) % 256);
    return buffer;
}

// The texts of the recorded output lines, in order.
std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const Line& line : Lines())
        texts.push_back(line.text);
    return texts;
}

class CodeFileReadersTest : public ::testing::Test {
protected:
    // Lines() keeps its output across tests, so each test starts with it empty.
    void SetUp() override { Lines().clear(); }
    CodeSegmentList segments;
};

TEST_F(CodeFileReadersTest, Inhx32ReadsRecordsWithExtendedAddresses) {
    TempFile file(Record(4, 0, {0x00, 0x01}) + Record(0, 0x0010, {1, 2, 3}) + Record(1, 0, {}) +
                  Record(0, 0x0040, {9}));
    // The type 4 record sets the upper address word to 1, so data at 0x0010 lands at 0x10010.
    ASSERT_TRUE(driver::LoadInhx32(file.Path(), segments, RecordOutput));
    ASSERT_EQ(segments.size(), 1u); // records after the end record are ignored
    EXPECT_EQ(segments[0].start, 0x10010u);
    EXPECT_EQ(segments[0].bytes, (std::vector<uint8_t>{1, 2, 3}));
    // A sound file prints nothing.
    EXPECT_TRUE(Lines().empty());
}

TEST_F(CodeFileReadersTest, Inhx32ChecksumErrorsCountNonBlankLines) {
    std::string bad = Record(0, 0x0002, {7, 8});
    bad[bad.size() - 2] ^= 1; // spoil the checksum
    // Blank lines are not counted, so the spoilt record, the second non-blank line, is reported as
    // L2.
    TempFile file("\n" + Record(0, 0, {5, 6}) + "\n\n" + bad + Record(0, 4, {9}));
    ASSERT_TRUE(driver::LoadInhx32(file.Path(), segments, RecordOutput));
    ASSERT_EQ(segments.size(), 3u); // the damaged record is still loaded
    EXPECT_EQ(Texts(), std::vector<std::string>{"Check sum error: L2\r\n"});
    // Error messages carry this colour value.
    EXPECT_EQ(Lines()[0].colour, 0x0000FFu);
}

TEST_F(CodeFileReadersTest, Inhx32BadAddressRecordStopsButStillLoads) {
    std::string bad = Record(4, 0, {0x00, 0x02});
    bad[bad.size() - 2] ^= 1;
    // The spoilt record is an extended address record. Reading stops there, yet the data before it
    // is kept and the load still succeeds.
    TempFile file(Record(0, 0, {1}) + bad + Record(0, 2, {2}));
    ASSERT_TRUE(driver::LoadInhx32(file.Path(), segments, RecordOutput));
    EXPECT_EQ(segments.size(), 1u);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Check sum error: L2\r\n"});
}

TEST_F(CodeFileReadersTest, Inhx32UnknownRecordTypesEndReading) {
    // Record types 2, 3 and 5 each end reading at their own line. segments is not cleared between
    // rounds, so a size of 1 every time shows that a successful load replaces the list.
    for (int type : {2, 3, 5}) {
        Lines().clear();
        TempFile file(Record(0, 0, {1}) + Record(type, 0, {0x12, 0x34}) + Record(0, 2, {2}));
        ASSERT_TRUE(driver::LoadInhx32(file.Path(), segments, RecordOutput));
        EXPECT_EQ(segments.size(), 1u) << type;
        EXPECT_EQ(Texts(), std::vector<std::string>{"Bad or unsupported record: L2\r\n"}) << type;
    }
}

TEST_F(CodeFileReadersTest, Inhx32MissingFileKeepsTheList) {
    segments.push_back(CodeSegment{5, {1}});
    // A failed load, by contrast, leaves the list as it was.
    EXPECT_FALSE(driver::LoadInhx32("/nonexistent/x.hex", segments, RecordOutput));
    EXPECT_EQ(segments.size(), 1u);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Read file failed:/nonexistent/x.hex\r\n"});
}

TEST_F(CodeFileReadersTest, Inhx32ShortAndLongRecordsAreReadSafely) {
    // A truncated record and a record longer than 16 bytes.
    std::vector<int> long20(20, 0xAB);
    // ":10000000" claims 16 data bytes but holds none, yet it yields a 16-byte segment. The
    // 20-byte record is read in full even though it is longer than 16.
    TempFile file(":10000000\n" + Record(0, 0x100, long20));
    ASSERT_TRUE(driver::LoadInhx32(file.Path(), segments, RecordOutput));
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].bytes.size(), 16u);
    EXPECT_EQ(segments[1].bytes.size(), 20u);
}

// A file for a one-time part is used whole or not at all: the first fault is
// named and nothing is kept.
struct WholeCase {
    const char* name;
    std::string text;
    bool loads;
    std::string message;
};

std::string SpoiltChecksum(std::string record) {
    // The last digit of the checksum; setting it to '1' if it was '0' and to '0' otherwise always
    // changes it.
    char& digit = record[record.size() - 2]; // before the line break
    digit = digit == '0' ? '1' : '0';
    return record;
}

class WholeInhx32Test : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeInhx32Test, RefusesAnyFault) {
    const WholeCase& c = GetParam();
    Lines().clear();
    TempFile file(c.text);
    CodeSegmentList segments;
    // Under CodeFileRule::Whole the call returns true only for a file with no fault at all.
    EXPECT_EQ(driver::LoadInhx32(file.Path(), segments, RecordOutput, driver::CodeFileRule::Whole),
              c.loads);
    if (c.loads) {
        EXPECT_TRUE(Lines().empty()) << Texts()[0];
        // The sound case carries 1, 2 and 3, which is three bytes.
        EXPECT_EQ(driver::CountCodeBytes(segments), 3u);
        return;
    }
    // A refused file leaves no segments and exactly one message.
    EXPECT_TRUE(segments.empty());
    // When c.message is "END", the expected text is built here because it contains the temporary
    // file's path.
    const std::string message = c.message == "END" ? "The file ends without its end-of-file "
                                                     "record: " +
                                                         file.Path() + "\r\n"
                                                   : c.message;
    EXPECT_EQ(Texts(), std::vector<std::string>{message});
    EXPECT_EQ(Lines()[0].colour, 0x0000FFu);
}

// Sound has blank lines before and between its records. NotHex puts ZZ where data digits belong.
// In LengthByteWrong the length asks for two data bytes plus a checksum, but only two bytes
// follow. SegmentRecord refuses type 2 under this rule. CutShort has no end record, so the fault
// shows only when the file ends.
INSTANTIATE_TEST_SUITE_P(
    Faults, WholeInhx32Test,
    ::testing::Values(
        WholeCase{"Sound",
                  "\n" + Record(0, 0, {1, 2}) + "\n" + Record(0, 2, {3}) + Record(1, 0, {}), true,
                  ""},
        WholeCase{"DataChecksum",
                  Record(0, 0, {1, 2}) + "\n" + SpoiltChecksum(Record(0, 2, {3})) +
                      Record(1, 0, {}),
                  false, "Check sum error: L2\r\n"},
        WholeCase{"TwoLinesOfText", "hello\nworld\n", false, "Bad or unsupported record: L1\r\n"},
        WholeCase{"NotHex", Record(0, 0, {1}) + ":01000200ZZ00\n" + Record(1, 0, {}), false,
                  "Bad or unsupported record: L2\r\n"},
        WholeCase{"LengthByteWrong", ":0200000001FD\n" + Record(1, 0, {}), false,
                  "Bad or unsupported record: L1\r\n"},
        WholeCase{"SegmentRecord", Record(2, 0, {0x10, 0}) + Record(1, 0, {}), false,
                  "Bad or unsupported record: L1\r\n"},
        WholeCase{"CutShort", Record(0, 0, {1, 2, 3}), false, "END"}),
    [](const ::testing::TestParamInfo<WholeCase>& info) { return info.param.name; });

TEST_F(CodeFileReadersTest, WholeAscRefusesALineThatIsNotOneByte) {
    for (const char* bad : {"1FF", "12 34", "xyz", "@12G"}) {
        Lines().clear();
        TempFile file(std::string("@10\n0A\n") + bad + "\n0B\n");
        EXPECT_FALSE(
            driver::LoadAsc(file.Path(), segments, driver::CodeFileRule::Whole, RecordOutput))
            << bad;
        EXPECT_TRUE(segments.empty());
        EXPECT_EQ(Texts(), std::vector<std::string>{"Bad or unsupported record: L3\r\n"}) << bad;
    }
    // The whole rule still accepts a 0x prefix on addresses and values, a // comment and
    // lower-case hex.
    TempFile sound("@0x10 // start\n0x0A\nff\n");
    ASSERT_TRUE(driver::LoadAsc(sound.Path(), segments, driver::CodeFileRule::Whole, RecordOutput));
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].start, 0x10u);
    EXPECT_EQ(segments[0].bytes, (std::vector<uint8_t>{0x0A, 0xFF}));
}

TEST_F(CodeFileReadersTest, AscSplitsRunsAt254BytesAndAtJumps) {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += i == 5 ? "1FF\n" : "0A ; value\n";
    TempFile file(text);
    ASSERT_TRUE(driver::LoadAsc(file.Path(), segments));
    // Runs split at 254 bytes: 254 + 46 = 300, and the second run starts at 254.
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].start, 0u);
    EXPECT_EQ(segments[0].Length(), 254u);
    EXPECT_EQ(segments[0].bytes[5], 0xFF);
    EXPECT_EQ(segments[1].start, 254u);
    EXPECT_EQ(segments[1].Length(), 46u);

    // @11 follows directly on 0x10 plus one byte, so 1 and 2 form one run. "@@20" still jumps to
    // 0x20, and the blank line and the ';' line add nothing.
    TempFile jumps("// header\n@10\n1\n@11\n2\n@@20\n3\n\n   ;\n");
    ASSERT_TRUE(driver::LoadAsc(jumps.Path(), segments));
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].start, 0x10u);
    EXPECT_EQ(segments[0].bytes, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(segments[1].start, 0x20u);

    // Unlike LoadInhx32, a failed LoadAsc empties the list. Called without RecordOutput, it
    // records no message.
    EXPECT_FALSE(driver::LoadAsc("/nonexistent/x.asc", segments));
    EXPECT_TRUE(segments.empty());
    EXPECT_TRUE(Lines().empty());
}

TEST_F(CodeFileReadersTest, BlocksAreAscendingContiguousAndAtMost255Bytes) {
    struct Case {
        const char* name;
        CodeSegmentList source;
        std::vector<std::pair<uint32_t, uint32_t>> blocks; // start, length
    };
    // Blocks are sorted by start, adjacent segments merge, gaps split them, and no block exceeds
    // 255 bytes, so 600 bytes become 255, 255 and 90.
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"600 bytes", {{0, std::vector<uint8_t>(600, 1)}}, {{0, 255}, {255, 255}, {510, 90}}},
        {"gap", {{0, {1, 2}}, {3, {4}}}, {{0, 2}, {3, 1}}},
        {"adjacent", {{0, {1, 2}}, {2, {3}}}, {{0, 3}}},
        {"unordered", {{0x20, {1}}, {0x10, {2}}}, {{0x10, 1}, {0x20, 1}}},
        {"far apart", {{0, {1}}, {0xFFFFFF00u, {2, 3}}}, {{0, 1}, {0xFFFFFF00u, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CodeSegmentList blocks;
        driver::BuildDownloadBlocks(c.source, blocks);
        ASSERT_EQ(blocks.size(), c.blocks.size());
        for (size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i].start, c.blocks[i].first);
            EXPECT_EQ(blocks[i].Length(), c.blocks[i].second);
        }
    }
    // The second segment overlaps the first one's byte at address 1.
    CodeSegmentList overlap = {{0, {1, 1, 1}}, {1, {9}}};
    CodeSegmentList blocks;
    driver::BuildDownloadBlocks(overlap, blocks);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].bytes, (std::vector<uint8_t>{1, 9, 1})); // the later segment wins
}

TEST_F(CodeFileReadersTest, HexImageStatusTable) {
    struct Case {
        const char* name;
        std::string text;
        uint16_t status;
    };
    // Data at 2 with an end record loads, while data at 0 without one gives kHexFirstWordUsed.
    // 0xFFFF plus two bytes runs past 64 KiB, and 0x4000 runs past the prepared image. A type 5
    // record and anything after the end record are skipped.
    const std::vector<Case> cases = {
        {"loaded", Record(0, 2, {1, 2}) + Record(1, 0, {}), kHexLoaded},
        {"protected", Record(0, 0, {1, 2}), kHexFirstWordUsed},
        {"type 3", Record(3, 0, {0, 0, 0, 0}), kHexFormatError},
        {"type 6", Record(6, 0, {}), kHexFormatError},
        {"beyond 64 KiB", Record(0, 0xFFFF, {1, 2}), kHexAddressOutside},
        {"beyond the image", Record(0, 0x4000, {1}), kHexAddressOutside},
        {"no data", Record(1, 0, {}), kHexNoData},
        {"type 5 ignored", Record(5, 0, {0, 0, 0, 0}) + Record(0, 4, {1}), kHexLoaded},
        {"after the end record", Record(1, 0, {}) + Record(0, 4, {1}), kHexLoaded},
    };
    // One CFileProcess serves every case, and each case gets a fresh image prepared to 0x4000
    // bytes.
    CFileProcess process;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile file(c.text);
        HexImage image;
        process.PrepareImage(image, 0x4000);
        process.ReadHexImage(file.Path(), image);
        EXPECT_EQ(image.status, c.status);
    }
    HexImage image;
    // This image was never prepared; the failure to open still sets its status.
    process.ReadHexImage("/nonexistent.hex", image);
    EXPECT_EQ(image.status, kHexCannotOpen);
}

TEST_F(CodeFileReadersTest, HexImagePlacesSegmentAndExtendedAddresses) {
    CFileProcess process;
    HexImage image;
    process.PrepareImage(image, 0x4000);
    // The type 2 record's data 0x0100 shifted left by 4 gives a base of 0x1000, so data at 0x20
    // lands at 0x1020.
    TempFile upper(Record(4, 0, {0x08, 0x00}) + Record(0, 0x10, {0xAA}) +
                   Record(2, 0, {0x01, 0x00}) + Record(0, 0x20, {0xBB}));
    process.ReadHexImage(upper.Path(), image);
    EXPECT_EQ(image.status, kHexLoaded);
    EXPECT_EQ(image.bytes[0x10], 0xAA);   // 0x0800xxxx is placed at 0
    EXPECT_EQ(image.bytes[0x1020], 0xBB); // type 2: base = 0x100 << 4
    // dataEnd is one past the highest byte written: 0x1020 + 1.
    EXPECT_EQ(image.dataEnd, 0x1021);
    // A byte that no record wrote reads 0xFF.
    EXPECT_EQ(image.bytes[0], 0xFF);
}

TEST_F(CodeFileReadersTest, LoadHexImageWritesItsMessages) {
    CFileProcess process;
    HexImage image;
    TempFile programmed(Record(0, 0, {1, 2}));
    // This file is the "protected" case of the status table, and its report ends with the
    // write-protect line.
    EXPECT_TRUE(driver::LoadHexImage(process, image, 0x4000, programmed.Path(), RecordOutput));
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "Loading hex file: " + programmed.Path() + " ...\r\n",
                           "Load hex file successfully.\r\n", "(write protect).\r\n"}));
    Lines().clear();
    EXPECT_FALSE(driver::LoadHexImage(process, image, 0x4000, "/nonexistent.hex", RecordOutput));
    // For the missing file only the last message is checked.
    EXPECT_EQ(Texts().back(), "Can't open the file: /nonexistent.hex\r\n");
}

} // namespace
