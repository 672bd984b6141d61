/*
 * Checks the INHX32 reader and its summary. The tests build hex text record by record with correct
 * checksums and load it into a 32768-byte image. They then compare the reader's status, the
 * summarised span, word count and CRC-16/XMODEM checksum, and the status-bar pane texts with
 * expected values. A table of cases covers record types, addresses outside the image, ignored
 * checksums and malformed input.
 */
#include "common/TextUtil.h"
#include "ide/project/buildrunner/CodeImage.h"
#include "ide/project/buildrunner/StatusPaneTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelt {
namespace {

// One INHX32 record with a correct checksum.
std::string Record(int type, int address, const std::vector<int>& data) {
    std::string line =
        Format(":%02X%04X%02X", static_cast<int>(data.size()), address & 0xFFFF, type);
    // The checksum adds the count, both address bytes, the type and each data byte; the record
    // carries the two's complement of the low byte, so the whole line sums to zero mod 256. For
    // example, the end record sums to 1, and (256 - 1) & 0xFF gives its FF.
    int sum = static_cast<int>(data.size()) + (address >> 8) + (address & 0xFF) + type;
    for (int byte : data) {
        line += Format("%02X", byte & 0xFF);
        sum += byte;
    }
    return line + Format("%02X\n", (256 - (sum & 0xFF)) & 0xFF);
}

const std::string kEnd = ":00000001FF\n";

CodeImage Load(const std::string& text) {
    CodeImage image;
    // PrepareImage must come before reading; 32768 bytes matches the status cases, where an
    // address of 0x8000 is outside.
    PrepareImage(image, 32768);
    ReadHexImageText(text, image);
    return image;
}

// Words programmed from byte 0 up to `lastByte` (inclusive), counting values.
std::string ProgrammedRun(int firstByte, int lastByte) {
    std::string text;
    // Writes 16 bytes per record; the last record is shorter when lastByte + 1 is not a multiple
    // of 16.
    for (int address = firstByte; address <= lastByte; address += 16) {
        std::vector<int> data;
        for (int i = 0; i < 16 && address + i <= lastByte; ++i)
            data.push_back((address + i) & 0x7F);
        text += Record(0, address, data);
    }
    return text;
}

TEST(CodeImage, Crc16XmodemOfTheCheckString) {
    const std::string check = "123456789";
    EXPECT_EQ(Crc16Xmodem(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0x31C3);
    // An empty input leaves the initial value of zero.
    EXPECT_EQ(Crc16Xmodem(nullptr, 0), 0);
}

TEST(CodeImage, SummaryOfWordsZeroTo1FF) {
    CodeImage image = Load(ProgrammedRun(0, 0x1FF) + kEnd);
    EXPECT_EQ(image.status, kHexFirstWordUsed);
    ASSERT_TRUE(SummarizeCodeImage(image));
    EXPECT_EQ(image.first, 0);
    EXPECT_EQ(image.last, 0x01FF);
    EXPECT_EQ(image.dataEnd, 0x0200);
    // Two bytes per word: 0x200 bytes give 0x100 words.
    EXPECT_EQ(image.words, 0x0100);
    EXPECT_EQ(image.checksum, 0x9918); // CRC-16/XMODEM of the 0x200 bytes 00..7F 00..7F ...

    const StatusPaneTexts texts = SummaryPaneTexts(image, 0x0FFF);
    // The percent is last over the ROM end, cut to one decimal: 511 / 4095 is 12.47 %, shown as
    // 12.4 rather than rounded.
    EXPECT_EQ(texts.code, "Code=511(0x01FF)12.4%");
    EXPECT_EQ(texts.checksum, "Checksum=39192(0x9918)");
    // With no ROM end, or a ROM end of zero, the percent is left out.
    EXPECT_EQ(SummaryPaneTexts(image, std::nullopt).code, "Code=511(0x01FF)");
    EXPECT_EQ(SummaryPaneTexts(image, 0u).code, "Code=511(0x01FF)");
}

TEST(CodeImage, SummarySpanStartsAtTheFirstProgrammedWord) {
    // Nothing is at address 0, so the status is plain loaded; the checksum covers every byte from
    // first to last, including the 0xFF ones.
    CodeImage image = Load(Record(0, 0x20, {1, 2, 0xFF, 0xFF, 3, 0xFF}) + kEnd);
    EXPECT_EQ(image.status, kHexLoaded);
    ASSERT_TRUE(SummarizeCodeImage(image));
    EXPECT_EQ(image.first, 0x20);
    EXPECT_EQ(image.last, 0x25);
    EXPECT_EQ(image.dataEnd, 6);
    EXPECT_EQ(image.words, 3);
    EXPECT_EQ(image.checksum, 0xCE40); // CRC-16/XMODEM of 01 02 FF FF 03 FF
}

TEST(CodeImage, SummaryScansOnlyBelowTheLatestRecordsDataEnd) {
    // The later record lies lower, so its end bounds the scan.
    CodeImage image = Load(Record(0, 0x100, {1, 2}) + Record(0, 0x10, {5, 6}) + kEnd);
    // The record at 0x10 is read last, so dataEnd becomes 0x12 and the bytes at 0x100 lie beyond
    // the scan.
    ASSERT_TRUE(SummarizeCodeImage(image));
    EXPECT_EQ(image.first, 0x10);
    EXPECT_EQ(image.last, 0x11);
}

TEST(CodeImage, BlankImageSummarisesAsNoCode) {
    // An all-0xFF image still summarises successfully but reports zero words and a zero checksum.
    CodeImage image = Load(Record(0, 0x10, {0xFF, 0xFF}) + kEnd);
    ASSERT_TRUE(SummarizeCodeImage(image));
    EXPECT_EQ(image.last, 0);
    EXPECT_EQ(image.words, 0);
    EXPECT_EQ(SummaryPaneTexts(image, 0x0FFF).code, "Code=0(0x0000)0.0%");
    EXPECT_EQ(SummaryPaneTexts(image, 0x0FFF).checksum, "Checksum=0(0x0000)");
}

struct StatusCase {
    const char* name;
    std::string text;
    uint16_t status;
};

TEST(CodeImage, StatusesOfTheReader) {
    const StatusCase cases[] = {
        {"end record alone", kEnd, kHexNoData},
        {"empty file", "", kHexNoData},
        {"type 3", Record(0, 0x10, {1, 2}) + Record(3, 0, {0, 0, 0, 0}) + kEnd, kHexFormatError},
        {"type 6", Record(6, 0, {}) + kEnd, kHexFormatError},
        {"type 5 ignored", Record(5, 0, {0, 0, 0, 0}) + Record(0, 0x10, {1, 2}) + kEnd, kHexLoaded},
        {"address 0x8000", Record(0, 0x8000, {1, 2}) + kEnd, kHexAddressOutside},
        {"record across 0x8000", Record(0, 0x7FFF, {1, 2}) + kEnd, kHexAddressOutside},
        {"linear base 0x0001", Record(4, 0, {0x00, 0x01}) + Record(0, 0, {1, 2}) + kEnd,
         kHexAddressOutside},
        {"config words at 0x300000",
         Record(0, 0x10, {1, 2}) + Record(4, 0, {0x00, 0x30}) + Record(0, 0, {1}) + kEnd,
         kHexAddressOutside},
        {"first word programmed", Record(0, 0, {1, 2}) + kEnd, kHexFirstWordUsed},
        {"checksums ignored", ":0200100001020000\n" + kEnd, kHexLoaded},
        {"records after the end still read", kEnd + Record(0, 0, {1, 2}), kHexFirstWordUsed},
        {"no colon at all", "garbage text\n", kHexNoData},
        {"truncated record", ":0400100001", kHexLoaded},
    };
    for (const StatusCase& c : cases) {
        CodeImage image = Load(c.text);
        EXPECT_EQ(image.status, c.status) << c.name;
        // The summary should succeed for exactly the two loaded statuses and fail for every other
        // status.
        const bool loaded = c.status == kHexLoaded || c.status == kHexFirstWordUsed;
        EXPECT_EQ(SummarizeCodeImage(image), loaded) << c.name;
    }
}

TEST(CodeImage, AddressRecordsPlaceTheData) {
    // A linear base of 0x0800 still puts the data at 0x40 in the image, while the table above
    // refuses a base of 0x0001.
    CodeImage relocated = Load(Record(4, 0, {0x08, 0x00}) + Record(0, 0x40, {7, 8}) + kEnd);
    EXPECT_EQ(relocated.status, kHexLoaded);
    EXPECT_EQ(relocated.bytes[0x40], 7);

    // A segment base is shifted by four bits: 0x0100 becomes 0x1000, plus 0x02 gives 0x1002, and
    // dataEnd is one byte past it.
    CodeImage segment = Load(Record(2, 0, {0x01, 0x00}) + Record(0, 0x02, {9}) + kEnd);
    EXPECT_EQ(segment.bytes[0x1002], 9);
    EXPECT_EQ(segment.dataEnd, 0x1003);

    // A record broken by a CRLF line break still yields its two data bytes.
    CodeImage crlf = Load(":02001000\r\n0102EB\r\n" + kEnd);
    EXPECT_EQ(crlf.bytes[0x10], 1);
    EXPECT_EQ(crlf.bytes[0x11], 2);
}

TEST(CodeImage, MissingFileCannotBeOpened) {
    CodeImage image;
    PrepareImage(image, 32768);
    // A path under the build tree that the test expects not to exist.
    ReadHexImage(std::string(ZELT_BINARY_DIR) + "/no-such-file.hex", image);
    EXPECT_EQ(image.status, kHexCannotOpen);
    EXPECT_FALSE(SummarizeCodeImage(image));
    EXPECT_EQ(TimeoutPaneTexts().checksum, "Checksum=超时");
    EXPECT_EQ(FailPaneTexts().code, "Code=Fail");
}

} // namespace
} // namespace zelt
