/*
 * Splits INHX32 text into records under the syntax fixed at construction, and Next dispatches to
 * that syntax's reader. Strict and LooseLines consume text_ one line at a time through TakeLine,
 * which counts line_. LooseStream searches a copy without line breaks and maps each record's ':'
 * back to its source line. Only Strict refuses a record; a refusal sets error_, after which every
 * call to Next returns false.
 */
#include "common/formats/IntelHexReader.h"

#include "common/TextUtil.h"
#include "common/formats/HexFields.h"

namespace zelt::formats {
namespace {

uint8_t Byte(uint64_t value) {
    return static_cast<uint8_t>(value & 0xFF);
}

bool IsExtendedAddress(uint8_t type) {
    return type == kHexExtendedSegment || type == kHexExtendedLinear;
}

std::string_view TrimLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return line;
}

// The fields of a record read like strtoul from `text` (what follows the
// ':'). Fields beyond the text read as 0.
void DecodeLoosely(std::string_view text, bool readChecksum, HexRecord& record) {
    // Fields sit at character offsets after the ':': count at 0, address at 2, type at 6 and data
    // from 8. The value reads the same four characters as the first two data bytes, whatever the
    // type.
    record.count = Byte(HexField(text, 0, 2));
    record.address = static_cast<uint16_t>(HexField(text, 2, 4) & 0xFFFF);
    record.type = Byte(HexField(text, 6, 2));
    record.value = static_cast<uint16_t>(HexField(text, 8, 4) & 0xFFFF);
    for (size_t k = 0; k < record.count; ++k)
        record.data[k] = Byte(HexField(text, 8 + 2 * k, 2));
    record.checksumOk = true;
    if (!readChecksum)
        return;
    uint32_t sum = record.count + (record.address >> 8) + (record.address & 0xFF) + record.type;
    size_t checksumAt = 8 + 2 * size_t(record.count);
    // Example, ":020000040800F2": 2+0+0+4+0x08+0x00 = 0x0E, and 256-0x0E = 0xF2, so the checksum
    // matches. An extended address record's checksum is looked for at 12, whatever its count says.
    if (IsExtendedAddress(record.type)) {
        sum += (record.value >> 8) + (record.value & 0xFF);
        checksumAt = 12;
    } else {
        for (size_t k = 0; k < record.count; ++k)
            sum += record.data[k];
    }
    // The checksum field runs to the end of the line, as strtoul reads it.
    const uint8_t checksum = checksumAt < text.size() ? Byte(HexValue(text.substr(checksumAt))) : 0;
    record.checksumOk = Byte(256 - (sum & 0xFF)) == checksum;
}

} // namespace

IntelHexReader::IntelHexReader(std::string_view text, HexSyntax syntax)
    : syntax_(syntax), text_(text) {
    if (syntax_ != HexSyntax::LooseStream)
        return;
    // CR and LF are both dropped, so a record split over lines reads as one; text_ keeps the
    // original text for counting lines.
    joined_.reserve(text.size());
    for (char c : text)
        if (c != '\n' && c != '\r')
            joined_.push_back(c);
}

bool IntelHexReader::Next(HexRecord& record) {
    if (!error_.empty())
        return false;
    switch (syntax_) {
    case HexSyntax::Strict:
        return NextStrict(record);
    case HexSyntax::LooseLines:
        return NextLooseLine(record);
    case HexSyntax::LooseStream:
        return NextLooseStream(record);
    }
    return false;
}

std::string_view IntelHexReader::TakeLine() {
    const size_t end = text_.find('\n');
    const std::string_view line = text_.substr(0, end);
    text_ = end == std::string_view::npos ? std::string_view() : text_.substr(end + 1);
    ++line_;
    return line;
}

bool IntelHexReader::Fail(size_t line, const std::string& reason) {
    error_ = "line " + std::to_string(line) + ": " + reason;
    return false;
}

// The next line that is not blank once trimmed; empty at the end of the text.
std::string_view IntelHexReader::TakeFilledLine(std::string_view (*trim)(std::string_view)) {
    std::string_view line;
    while (line.empty() && !text_.empty())
        line = trim(TakeLine());
    return line;
}

bool IntelHexReader::NextStrict(HexRecord& record) {
    // Only the line end is trimmed, so a line with leading blanks fails the ':' check.
    std::string_view line = TakeFilledLine(TrimLineEnd);
    if (line.empty())
        return false;
    if (line.front() != ':')
        return Fail(line_, "a record must start with ':'");
    line.remove_prefix(1);
    // Ten digits is the least a record can hold: the count, two address bytes, the type and the
    // checksum.
    if (line.size() % 2 != 0 || line.size() < 10)
        return Fail(line_, "the record is too short or has an odd number of digits");
    // Count, address, type, at most 255 data bytes and the checksum.
    uint8_t bytes[kMaxHexRecordBytes + 5];
    const size_t size = line.size() / 2;
    if (size > sizeof bytes)
        return Fail(line_, "the record is too long");
    uint8_t sum = 0;
    for (size_t i = 0; i < size; ++i) {
        const int high = HexDigitValue(line[2 * i]);
        const int low = HexDigitValue(line[2 * i + 1]);
        if (high < 0 || low < 0)
            return Fail(line_, "the record holds a character that is not a hexadecimal digit");
        bytes[i] = static_cast<uint8_t>(high * 16 + low);
        sum = static_cast<uint8_t>(sum + bytes[i]);
    }
    // This is checked before the checksum, so refusedForChecksum_ is set only for an otherwise
    // well-formed record. Example: ":00000001FF" is 5 bytes with count 0, and 0+0+0+1+0xFF wraps
    // to 0.
    if (size != size_t(bytes[0]) + 5)
        return Fail(line_, "the record's length byte does not match its data");
    if (sum != 0) {
        refusedForChecksum_ = true;
        return Fail(line_, "checksum error");
    }
    record.line = line_;
    record.ordinal = ++ordinal_;
    record.count = bytes[0];
    record.address = static_cast<uint16_t>(bytes[1] << 8 | bytes[2]);
    record.type = bytes[3];
    std::copy(bytes + 4, bytes + 4 + record.count, record.data.begin());
    record.checksumOk = true;
    record.value = 0;
    // Type 3 passes here; only types above 5 are refused, and the record's fields are already
    // filled by then.
    if (record.type > kHexStartLinear)
        return Fail(line_, "unknown record type " + std::to_string(record.type));
    if (IsExtendedAddress(record.type)) {
        if (record.count != 2)
            return Fail(line_, "an extended address record must hold 2 bytes");
        record.value = static_cast<uint16_t>(record.data[0] << 8 | record.data[1]);
    }
    return true;
}

bool IntelHexReader::NextLooseLine(HexRecord& record) {
    std::string_view line = TakeFilledLine(Trim);
    if (line.empty())
        return false;
    // Any number of leading ':' is dropped; a line without one still reads as a record.
    while (!line.empty() && line.front() == ':')
        line.remove_prefix(1);
    DecodeLoosely(line, true, record);
    record.line = line_;
    record.ordinal = ++ordinal_;
    return true;
}

bool IntelHexReader::NextLooseStream(HexRecord& record) {
    const size_t colon = joined_.find(':', position_);
    if (colon == std::string::npos) {
        position_ = joined_.size();
        return false;
    }
    DecodeLoosely(std::string_view(joined_).substr(colon + 1), false, record);
    record.line = StreamLineOf(colon);
    record.ordinal = ++ordinal_;
    // This skips the ':', the ten digits of count, address, type and checksum, and two digits per
    // data byte, so a count of 0x10 moves the search 43 characters on. A ':' inside that span does
    // not start a new record.
    position_ = colon + 11 + 2 * size_t(record.count);
    return true;
}

// Walks the text forward to the character at `joinedOffset` of the joined
// copy, counting line breaks; records come in order, so the walk is linear.
size_t IntelHexReader::StreamLineOf(size_t joinedOffset) {
    while (originAt_ < text_.size()) {
        const char c = text_[originAt_];
        if (c == '\n')
            ++line_;
        else if (c != '\r') {
            if (joinedAt_ == joinedOffset)
                break;
            ++joinedAt_;
        }
        ++originAt_;
    }
    return line_ + 1;
}

} // namespace zelt::formats
