#include "ide/debugger/lcd/SegmentMap.h"

#include "common/TextUtil.h"
#include "common/formats/SegmentMapLines.h"

#include <charconv>
#include <filesystem>

namespace zelt {

namespace {

// A decimal number at the start of `text` (after blanks), or -1.
int LeadingNumber(std::string_view text) {
    text = TrimLeft(text);
    int value = -1;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    return code == std::errc() && end != text.data() && value >= 0 ? value : -1;
}

SegmentPixel ParseField(std::string_view field) {
    field = TrimLeft(field);
    SegmentPixel pixel;
    if (field.find('S') == std::string_view::npos)
        return pixel;
    field.remove_prefix(1);
    const size_t c = field.find('C');
    if (c == std::string_view::npos)
        return pixel;
    const int seg = LeadingNumber(field.substr(0, c));
    const int com = LeadingNumber(field.substr(c + 1));
    // Pixels outside the largest grid name no cell.
    if (seg < 0 || seg >= kLcdMaxSeg || com < 0 || com >= kLcdMaxCom)
        return pixel;
    pixel = {true, seg, com};
    return pixel;
}

// Calls `dataLine` with the head (inside its parentheses) and the fields of
// each data row, at most kLcdMaxRows of them. The rows are counted by the rule
// the driver samples by, so byte i of a sample always lights row i.
template <typename DataLine> void ForEachDataLine(std::string_view text, DataLine dataLine) {
    int rows = 0;
    ForEachSegmentMapLine(text, [&](const SegmentMapLine& line) {
        if (line.kind != SegmentMapLineKind::DataRow || rows >= kLcdMaxRows)
            return;
        dataLine(line.inner, line.rest);
        ++rows;
    });
}

} // namespace

std::vector<SegmentRow> ParseSegmentMap(std::string_view text) {
    std::vector<SegmentRow> rows;
    ForEachDataLine(text, [&rows](std::string_view, std::string_view rest) {
        SegmentRow row{};
        for (int k = 0; k < 8; ++k) {
            const size_t next = k < 7 ? rest.find('\t') : std::string_view::npos;
            row[k] = ParseField(rest.substr(0, next));
            if (next == std::string_view::npos) {
                rest = std::string_view();
                if (k < 7)
                    break;
            } else {
                rest = rest.substr(next + 1);
            }
        }
        rows.push_back(row);
    });
    return rows;
}

std::vector<uint32_t> SegmentMapAddresses(std::string_view text) {
    std::vector<uint32_t> addresses;
    ForEachDataLine(text, [&addresses](std::string_view inner, std::string_view) {
        // An unreadable address keeps its row, so the rows stay in step.
        addresses.push_back(SegmentMapAddress(inner).value_or(0));
    });
    return addresses;
}

std::string SegmentMapPath(const std::string& installationFolder, const std::string& processor,
                           bool ledMode) {
    std::string path = installationFolder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += "Cfg/Register/" + processor;
    // A chip that can drive LEDs has its LED map beside its other one.
    if (ledMode && std::filesystem::is_regular_file(path + "-LED.sc"))
        path += "-LED";
    return path + ".sc";
}

} // namespace zelt
