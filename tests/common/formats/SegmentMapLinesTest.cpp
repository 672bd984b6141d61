/*
 * Checks ForEachSegmentMapLine and SegmentMapAddress. A line starting with a bracketed head and a
 * tab is a data row, whatever the head holds, and a line in square brackets is a block. Other
 * lines give nothing. Addresses must be at most four hex digits with an optional single h or H.
 */
#include "common/formats/SegmentMapLines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using zelt::SegmentMapLineKind;

// One reported line: its kind, the text inside the brackets, and the rest with blanks trimmed.
struct Seen {
    SegmentMapLineKind kind;
    std::string inner;
    std::string rest;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> LinesOf(std::string_view text) {
    std::vector<Seen> seen;
    zelt::ForEachSegmentMapLine(text, [&seen](const zelt::SegmentMapLine& line) {
        seen.push_back({line.kind, std::string(line.inner), std::string(line.rest)});
    });
    return seen;
}

// The lines the driver once dropped while the pane counted them as rows: each
// must stay a row, or every later byte lights the wrong row.
TEST(SegmentMapLines, EveryParenthesisedHeadIsARowInFileOrder) {
    // Dropped lines: the ';' comment, "(F81H)" with no tab after it, "F82H" with no brackets, and
    // the last line, whose tab has nothing after it. A tab before "(F83H)" is allowed, and blanks
    // around "[F90H]" and "4" go away.
    const std::string text = "; map\r\n"
                             "(F80H)\tS0C0 ; comment\r\n"
                             "(XYZ)\tnot hexadecimal\r\n"
                             "()\tempty head\r\n"
                             "(12345H)\ttoo wide\r\n"
                             "  [F90H] \t 4 \r\n"
                             "(F81H) no tab\r\n"
                             "F82H\tneither form\r\n"
                             "\t(F83H)\ttab first\r\n"
                             "(F84h)\t";
    const std::vector<Seen> expected = {
        {SegmentMapLineKind::DataRow, "F80H", "S0C0"},
        {SegmentMapLineKind::DataRow, "XYZ", "not hexadecimal"},
        {SegmentMapLineKind::DataRow, "", "empty head"},
        {SegmentMapLineKind::DataRow, "12345H", "too wide"},
        {SegmentMapLineKind::Block, "F90H", "4"},
        {SegmentMapLineKind::DataRow, "F83H", "tab first"},
    };
    EXPECT_EQ(LinesOf(text), expected);
}

// Only up to four hex digits with at most one h or H suffix are accepted. A sign, "0x", a space, a
// doubled H or five digits give no address.
TEST(SegmentMapLines, AddressesAreSixteenBitHexWithAnOptionalH) {
    const struct {
        const char* inner;
        std::optional<uint16_t> address;
    } cases[] = {
        {"F80H", 0x0F80}, {"f81h", 0x0F81}, {"0", 0},     {"FFFF", 0xFFFF},
        {"12345", {}},    {"XYZ", {}},      {"", {}},     {"H", {}},
        {"F 80", {}},     {"-1", {}},       {"0x10", {}}, {"10HH", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zelt::SegmentMapAddress(c.inner), c.address) << c.inner;
}

} // namespace
