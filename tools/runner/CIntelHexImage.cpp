#include "tools/runner/CIntelHexImage.h"

#include "common/TextUtil.h"

namespace pemsim_run {

namespace {

std::string_view TrimLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    return line;
}

} // namespace

bool CIntelHexImage::Parse(std::string_view text) {
    base_ = 0;
    segments_.clear();
    error_.clear();
    size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        const std::string_view line = TrimLineEnd(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty()) {
            continue;
        }
        bool endOfFile = false;
        if (!ParseRecord(line, lineNumber, &endOfFile)) {
            return false;
        }
        if (endOfFile) {
            return true;
        }
    }
    error_ = "the file ends without an end-of-file record (cut off?)";
    return false;
}

bool CIntelHexImage::Fail(size_t lineNumber, const std::string& what) {
    error_ = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
}

bool CIntelHexImage::ParseRecord(std::string_view line, size_t lineNumber, bool* endOfFile) {
    if (line.front() != ':') {
        return Fail(lineNumber, "a record must start with ':'");
    }
    line.remove_prefix(1);
    if (line.size() % 2 != 0 || line.size() < 10) {
        return Fail(lineNumber, "the record is too short or has an odd number of digits");
    }
    // At most 255 data bytes: 1 + 2 + 1 + 255 + 1 bytes.
    uint8_t bytes[260];
    const size_t count = line.size() / 2;
    if (count > sizeof bytes) {
        return Fail(lineNumber, "the record is too long");
    }
    uint8_t sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const int high = zelt::HexDigitValue(line[2 * i]);
        const int low = zelt::HexDigitValue(line[2 * i + 1]);
        if (high < 0 || low < 0) {
            return Fail(lineNumber, "the record holds a character that is not a hexadecimal digit");
        }
        bytes[i] = static_cast<uint8_t>(high * 16 + low);
        sum = static_cast<uint8_t>(sum + bytes[i]);
    }
    const size_t length = bytes[0];
    if (count != length + 5) {
        return Fail(lineNumber, "the record's length byte does not match its data");
    }
    if (sum != 0) {
        return Fail(lineNumber, "checksum error");
    }
    const uint32_t offset = static_cast<uint32_t>(bytes[1]) << 8 | bytes[2];
    const uint8_t* data = bytes + 4;
    switch (bytes[3]) {
    case 0x00:
        AddData(base_ + offset, data, length);
        return true;
    case 0x01:
        *endOfFile = true;
        return true;
    case 0x02:
    case 0x04:
        if (length != 2) {
            return Fail(lineNumber, "an extended address record must hold 2 bytes");
        }
        base_ = (static_cast<uint64_t>(data[0]) << 8 | data[1]) << (bytes[3] == 0x02 ? 4 : 16);
        return true;
    case 0x03:
    case 0x05:
        return true;
    default:
        return Fail(lineNumber, "unknown record type " + std::to_string(bytes[3]));
    }
}

void CIntelHexImage::AddData(uint64_t address, const uint8_t* bytes, size_t count) {
    if (count == 0 || address > 0xFFFFFFFFu) {
        return;
    }
    if (!segments_.empty()) {
        Segment& last = segments_.back();
        if (static_cast<uint64_t>(last.address) + last.bytes.size() == address) {
            last.bytes.insert(last.bytes.end(), bytes, bytes + count);
            return;
        }
    }
    segments_.push_back(
        Segment{static_cast<uint32_t>(address), std::vector<uint8_t>(bytes, bytes + count)});
}

} // namespace pemsim_run
