// The shared INHX32 reader in its three syntaxes: the records, the lines they
// start on and the reasons for refusals.
#include "common/formats/IntelHexReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zelt::formats::HexRecord;
using zelt::formats::HexSyntax;
using zelt::formats::IntelHexReader;

struct Seen {
    size_t line;
    size_t ordinal;
    int type;
    int address;
    std::vector<uint8_t> data;
    bool checksumOk;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> ReadAll(std::string_view text, HexSyntax syntax, std::string* error = nullptr) {
    IntelHexReader reader(text, syntax);
    HexRecord record;
    std::vector<Seen> seen;
    while (reader.Next(record))
        seen.push_back(
            Seen{record.line, record.ordinal, record.type, record.address,
                 std::vector<uint8_t>(record.data.begin(), record.data.begin() + record.count),
                 record.checksumOk});
    if (error)
        *error = reader.Error();
    return seen;
}

TEST(IntelHexReader, EachSyntaxNamesTheLineARecordStartsOn) {
    // A blank line, CR LF line ends and a bad checksum on the third record.
    const std::string text = ":020010000102EB\r\n"
                             "\r\n"
                             ":020000040001F9\r\n"
                             ":01002000AA00\n"
                             ":00000001FF\n";
    const std::vector<Seen> expected = {
        {1, 1, 0, 0x10, {1, 2}, true},
        {3, 2, 4, 0, {0x00, 0x01}, true},
        {4, 3, 0, 0x20, {0xAA}, false},
        {5, 4, 1, 0, {}, true},
    };
    EXPECT_EQ(ReadAll(text, HexSyntax::LooseLines), expected);

    // The stream syntax reads no checksums; the strict one refuses the bad one.
    std::vector<Seen> stream = expected;
    stream[2].checksumOk = true;
    EXPECT_EQ(ReadAll(text, HexSyntax::LooseStream), stream);
    std::string error;
    EXPECT_EQ(ReadAll(text, HexSyntax::Strict, &error).size(), 2u);
    EXPECT_EQ(error, "line 4: checksum error");
}

TEST(IntelHexReader, TheStreamSyntaxJoinsARecordBrokenOverLines) {
    // The record's data runs on to the next line, and the one after it starts
    // on the line where the break left it.
    const std::string text = ":0400100001\n020304E2:00000001FF\n";
    const std::vector<Seen> seen = ReadAll(text, HexSyntax::LooseStream);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].data, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(seen[0].line, 1u);
    EXPECT_EQ(seen[1].type, 1);
    EXPECT_EQ(seen[1].line, 2u);
}

TEST(IntelHexReader, LooseFieldsReadLikeStrtoul) {
    // Leading ':'s are optional, blanks around the line go, and a short record
    // reads its missing fields as 0.
    const std::vector<Seen> seen = ReadAll("  ::02001000 1\n0300\n", HexSyntax::LooseLines);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].address, 0x10);
    EXPECT_EQ(seen[0].data, (std::vector<uint8_t>{1, 0}));
    EXPECT_FALSE(seen[0].checksumOk);
    EXPECT_EQ(seen[1].data, (std::vector<uint8_t>{0, 0, 0}));
}

TEST(IntelHexReader, AnExtendedAddressRecordCarriesItsValue) {
    for (const HexSyntax syntax :
         {HexSyntax::Strict, HexSyntax::LooseLines, HexSyntax::LooseStream}) {
        IntelHexReader reader(":020000021200EA\n", syntax);
        HexRecord record;
        ASSERT_TRUE(reader.Next(record));
        EXPECT_EQ(record.value, 0x1200);
        EXPECT_TRUE(record.checksumOk);
    }
}

TEST(IntelHexReader, NothingIsReadAfterARefusal) {
    IntelHexReader reader("x\n:00000001FF\n", HexSyntax::Strict);
    HexRecord record;
    EXPECT_FALSE(reader.Next(record));
    EXPECT_FALSE(reader.Next(record));
    EXPECT_EQ(reader.Error(), "line 1: a record must start with ':'");
}

} // namespace
