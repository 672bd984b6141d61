#include "debugdriver/BoardFiles.h"

#include "debugdriver/BoardProtocol.h"

#include "common/TextUtil.h"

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
        start = end + 1;
    }
}

// Hexadecimal digits after the brackets and a trailing 'H' are removed;
// false when nothing hexadecimal remains or the value needs more than 16 bits.
bool ParseBracketedAddress(std::string_view head, uint16_t& address) {
    std::string_view inner = head.substr(1, head.size() - 2);
    if (!inner.empty() && (inner.back() == 'H' || inner.back() == 'h'))
        inner.remove_suffix(1);
    if (inner.empty() || inner.size() > 4)
        return false;
    uint32_t value = 0;
    for (const char c : inner) {
        const int digit = (c >= '0' && c <= '9')   ? c - '0'
                          : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                   : -1;
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    address = static_cast<uint16_t>(value);
    return true;
}

int ParseDecimal(std::string_view text) {
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > 255)
            return 256;
    }
    return value;
}

} // namespace

WatchList ParseWatchList(const std::string& text) {
    WatchList list;
    ForEachLine(text, [&](std::string_view line) {
        const size_t tab = line.find('\t', 1);
        if (tab == std::string_view::npos)
            return;
        const std::string_view head = zelt::Trim(line.substr(0, tab));
        const std::string_view rest = zelt::Trim(line.substr(tab + 1));
        if (head.size() < 3)
            return;
        uint16_t address = 0;
        if (head.front() == '(' && head.back() == ')') {
            if (ParseBracketedAddress(head, address))
                list.addresses.push_back(address);
        } else if (head.front() == '[' && head.back() == ']') {
            const int size = ParseDecimal(rest);
            // A block is at most 255 bytes: its size travels in one count byte.
            if (ParseBracketedAddress(head, address) && size > 0 && size <= 255) {
                list.blocks.push_back({address, static_cast<uint8_t>(size)});
                list.blockBytes += static_cast<uint32_t>(size);
            }
        }
    });
    return list;
}

BoardConfigEntry ParseBoardConfig(const std::string& text, const std::string& chip) {
    BoardConfigEntry entry;
    bool inSection = false;
    bool haveFile = false;
    ForEachLine(text, [&](std::string_view line) {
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
        if (zelt::EqualsIgnoreCase(key, "Mode")) {
            entry.mode =
                static_cast<uint8_t>(std::strtoul(std::string(value).c_str(), nullptr, 16));
        } else if (zelt::EqualsIgnoreCase(key, "CFGFile") && !value.empty()) {
            entry.cfgFile = std::string(value);
            haveFile = true;
        }
    });
    entry.found = haveFile;
    return entry;
}

uint16_t Crc16Modbus(const uint8_t* bytes, size_t length) {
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
    const uint16_t crc = Crc16Modbus(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
}

} // namespace board

} // namespace driver
