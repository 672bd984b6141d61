// The line rule of a chip's segment map file (".sc"), shared by the debug
// driver, which samples one display-RAM byte per data row while the target
// runs, and the LCD pane, which lights row i from byte i. Both sides count the
// rows with this one rule, so a line one side skipped can never shift every
// later byte onto the wrong row.
//
// A line is cut at the first ';' and trimmed; a line with a tab after its first
// character splits into a head (before that tab, trimmed) and a rest (after it,
// trimmed). A head in parentheses is a data row, whatever it holds: a row whose
// address cannot be read keeps its place. A head in square brackets is a
// register block, which only the driver reads. Other lines are not rows.
//
// Pure functions over text; any thread; no Qt.
#pragma once

#include "common/TextUtil.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zelt {

enum class SegmentMapLineKind { DataRow, Block };

struct SegmentMapLine {
    SegmentMapLineKind kind;
    std::string_view inner; // the head inside its brackets, trimmed
    std::string_view rest;  // after the first tab, trimmed
};

// The display-RAM address a data row's head names: hexadecimal with an
// optional trailing 'H'; nothing when it is not such a number of 16 bits.
std::optional<uint16_t> SegmentMapAddress(std::string_view inner);

// Calls `visit` with each data row and block line in file order.
template <typename Visit> void ForEachSegmentMapLine(std::string_view text, Visit visit) {
    size_t start = 0;
    while (start < text.size()) {
        const size_t newline = text.find('\n', start);
        std::string_view line = text.substr(
            start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        start = newline == std::string_view::npos ? text.size() : newline + 1;
        line = Trim(line.substr(0, line.find(';')));
        const size_t tab = line.find('\t', 1);
        if (line.empty() || tab == std::string_view::npos)
            continue;
        const std::string_view head = Trim(line.substr(0, tab));
        if (head.size() < 2)
            continue;
        const std::string_view inner = Trim(head.substr(1, head.size() - 2));
        const std::string_view rest = Trim(line.substr(tab + 1));
        if (head.front() == '(' && head.back() == ')')
            visit(SegmentMapLine{SegmentMapLineKind::DataRow, inner, rest});
        else if (head.front() == '[' && head.back() == ']')
            visit(SegmentMapLine{SegmentMapLineKind::Block, inner, rest});
    }
}

} // namespace zelt
