// The runner's INHX32 reader: what gpasm writes loads; every kind of damage
// is refused with a message naming the line.
#include "tools/runner/CIntelHexImage.h"

#include <gtest/gtest.h>

namespace {

using pemsim_run::CIntelHexImage;

// The records build three segments. The data at 0x0004 starts where the four bytes at 0 end, so
// both runs join into one six-byte segment. The blank CRLF line is skipped. Linear base 0x0030
// puts offset 1 at 0x300001. The type 02 record with 0x1200 sets a segment base of 0x1200 * 16 =
// 0x12000, which replaces the linear base rather than adding to it, so offset 0x10 lands at
// 0x12010.
TEST(CIntelHexImage, ReadsDataWithExtendedAddresses) {
    CIntelHexImage image;
    ASSERT_TRUE(image.Parse(":020000040000FA\r\n"
                            ":0400000010EF00F00D\r\n"
                            ":02000400FFD724\r\n"
                            "\r\n"
                            ":020000040030CA\n"
                            ":0100010022DC\n"
                            ":020000021200EA\n"
                            ":01001000559A\n" // 0x12000 + 0x10 with the segment base
                            ":00000001FF\n"))
        << image.Error();
    const auto& segments = image.Segments();
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].address, 0u);
    EXPECT_EQ(segments[0].bytes, (std::vector<uint8_t>{0x10, 0xEF, 0x00, 0xF0, 0xFF, 0xD7}));
    EXPECT_EQ(segments[1].address, 0x300001u);
    EXPECT_EQ(segments[2].address, 0x12010u);
    EXPECT_EQ(segments[2].bytes, std::vector<uint8_t>{0x55});
}

// A damaged input and the exact message Parse must leave in Error().
struct BadInput {
    const char* text;
    const char* error;
};

class CIntelHexImageBad : public ::testing::TestWithParam<BadInput> {};

// The message is compared whole, so any change to the reader's wording must be made in the table
// below too.
TEST_P(CIntelHexImageBad, IsRefusedWithAMessage) {
    CIntelHexImage image;
    EXPECT_FALSE(image.Parse(GetParam().text));
    EXPECT_EQ(image.Error(), GetParam().error);
}

// Each entry damages one thing: the good four-byte record with its checksum off by one, a bad
// leading character, a non-hex digit, a length byte of 5 over four data bytes, an odd digit count,
// an unknown type, and a type 4 record with one byte. Empty input only reaches the check for a
// missing end-of-file record.
INSTANTIATE_TEST_SUITE_P(
    Damage, CIntelHexImageBad,
    ::testing::Values(
        BadInput{"", "the file ends without an end-of-file record (cut off?)"},
        BadInput{":0400000010EF00F00D\n", "the file ends without an end-of-file record (cut off?)"},
        BadInput{":0400000010EF00F00E\n:00000001FF\n", "line 1: checksum error"},
        BadInput{"\n0400000010EF00F00D\n", "line 2: a record must start with ':'"},
        BadInput{":0400000010EF00FG0D\n",
                 "line 1: the record holds a character that is not a hexadecimal digit"},
        BadInput{":0500000010EF00F00D\n",
                 "line 1: the record's length byte does not match its data"},
        BadInput{":00000001F\n", "line 1: the record is too short or has an odd number of digits"},
        BadInput{":0100000604F5\n", "line 1: unknown record type 6"},
        BadInput{":0100000400FB\n", "line 1: an extended address record must hold 2 bytes"}));

// Nothing after the end-of-file record is read, so trailing garbage neither fails the parse nor
// adds a segment.
TEST(CIntelHexImage, StopsReadingAtTheEndOfFileRecord) {
    CIntelHexImage image;
    EXPECT_TRUE(image.Parse(":00000001FF\ngarbage after the end\n"));
    EXPECT_TRUE(image.Segments().empty());
}

} // namespace
