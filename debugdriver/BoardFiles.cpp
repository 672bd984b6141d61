/*
 * Parses a chip's segment map text into a watch list, parses a board configuration index into the
 * entry of one chip, and computes the CRC-16/MODBUS that AppendFrameCrc adds to configuration
 * frames. The watch list is built through ForEachSegmentMapLine; the configuration index is read
 * through the local ForEachLine, which drops comments and blank lines before the parser sees them.
 * Both parsers skip lines they cannot use rather than failing.
 */
#include "debugdriver/BoardFiles.h"

#include "debugdriver/BoardProtocol.h"

#include "common/TextUtil.h"
#include "common/formats/SegmentMapLines.h"

#include <cstdlib>
#include <string_view>

namespace driver {
namespace {

// Lines cut at the first ';' and trimmed; empty ones skipped.
template <typename Visit> void ForEachLine(const std::string& text, Visit visit) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        const size_t comment = line.find(';');
        if (comment != std::string_view::npos)
            line = line.substr(0, comment);
        line = zelt::Trim(line);
        if (!line.empty())
            visit(line);
        // Past the last line, end is the text's size, so end + 1 exceeds it and ends the loop.
        start = end + 1;
    }
}

int ParseDecimal(std::string_view text) {
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        // Returning 256 as soon as the value passes 255 keeps the int from overflowing on long
        // digit runs and still lands outside the accepted sizes 1..255.
        if (value > 255)
            return 256;
    }
    return value;
}

} // namespace

WatchList ParseWatchList(const std::string& text) {
    WatchList list;
    zelt::ForEachSegmentMapLine(text, [&list](const zelt::SegmentMapLine& line) {
        if (line.kind == zelt::SegmentMapLineKind::DataRow) {
            list.addresses.push_back(zelt::SegmentMapAddress(line.inner));
            return;
        }
        // Every line that is not a data row is taken as a block head; its size is the decimal text
        // after the head, so a missing or non-numeric size gives 0 and the block is dropped.
        const std::optional<uint16_t> address = zelt::SegmentMapAddress(line.inner);
        const int size = ParseDecimal(line.rest);
        // A block is at most 255 bytes: its size travels in one count byte.
        if (address && size > 0 && size <= 255) {
            list.blocks.push_back({*address, static_cast<uint8_t>(size)});
            list.blockBytes += static_cast<uint32_t>(size);
        }
    });
    return list;
}

BoardConfigEntry ParseBoardConfig(const std::string& text, const std::string& chip) {
    BoardConfigEntry entry;
    bool inSection = false;
    bool haveFile = false;
    ForEachLine(text, [&](std::string_view line) {
        // A header with no "]" takes the rest of the line as its name. Each header turns matching
        // on or off, so a second section with the chip's name is read too and its values override
        // the earlier ones.
        if (line.front() == '[') {
            const size_t close = line.find(']');
            const std::string_view name = zelt::Trim(
                line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            inSection = zelt::EqualsIgnoreCase(name, chip);
            return;
        }
        const size_t equals = line.find('=');
        if (!inSection || equals == std::string_view::npos)
            return;
        const std::string_view key = zelt::Trim(line.substr(0, equals));
        const std::string_view value = zelt::Trim(line.substr(equals + 1));
        // Mode is read as hexadecimal: "1F" gives 31, text with no hex digits gives 0, and the
        // cast keeps only the low byte.
        if (zelt::EqualsIgnoreCase(key, "Mode")) {
            entry.mode =
                static_cast<uint8_t>(std::strtoul(std::string(value).c_str(), nullptr, 16));
        } else if (zelt::EqualsIgnoreCase(key, "CFGFile") && !value.empty()) {
            entry.cfgFile = std::string(value);
            haveFile = true;
        }
    });
    // found depends on CFGFile alone; a Mode line without one still sets mode but leaves found
    // false.
    entry.found = haveFile;
    return entry;
}

uint16_t Crc16Modbus(const uint8_t* bytes, size_t length) {
    // Starts at 0xFFFF, shifts each byte in low bit first with the reflected polynomial 0xA001,
    // and applies no final XOR.
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

namespace board {

void AppendFrameCrc(std::vector<uint8_t>& frame) {
    // The CRC covers every byte already in the frame, address and function included, so the
    // payload must be complete before this call.
    const uint16_t crc = Crc16Modbus(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
}

} // namespace board

} // namespace driver
