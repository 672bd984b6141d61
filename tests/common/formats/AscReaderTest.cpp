// The shared ASC reader: the lines that carry data, with their numbers.
#include "common/formats/AscReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zelt::formats::AscLine;
using zelt::formats::AscReader;

TEST(AscReader, YieldsTheDataLinesWithTheirNumbers) {
    AscReader reader("// head\r\n@0020 ; start\r\n  A5 //x\r\n\r\n;only\n\t7f");
    struct Seen {
        size_t line;
        std::string text;
        bool address;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    AscLine line;
    while (reader.Next(line))
        seen.push_back(Seen{line.line, std::string(line.text), line.IsAddress()});
    // Trailing comments and blanks are cut away, and only "@0020" counts as an address.
    EXPECT_EQ(seen, (std::vector<Seen>{{2, "@0020", true}, {3, "A5", false}, {6, "7f", false}}));
    // Once the text is used up, Next keeps returning false.
    EXPECT_FALSE(reader.Next(line));
}

} // namespace
