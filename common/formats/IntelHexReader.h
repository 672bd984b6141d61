// The one reader of INHX32 files (Intel HEX with extended addresses). It
// yields the records of a text one by one with the line each starts on; what
// a record means (data, end, address base) is left to the caller, which is
// how each tool keeps its own rules for addresses and record types.
//
// Three syntaxes cover the tools of this system:
// - Strict: one record per line, ':' and pairs of hex digits, the length byte
//   matching the data and the checksum right; any fault, and a record type
//   above 5 or an extended address record without two bytes, stops reading
//   with a reason naming the line.
// - LooseLines: each non-blank line (trimmed, leading ':'s optional) is a
//   record whose fields read like strtoul; a wrong checksum is reported in the
//   record, never refused. An extended address record's value is the four
//   characters after the type, its checksum the field after them.
// - LooseStream: line breaks are ignored and a record starts at each ':' from
//   the end of the previous record on; fields read like strtoul and fields of
//   a short record run on into what follows. Checksums are not read.
//
// Memory: the reader holds a view of the text (LooseStream one copy without
// line breaks) and one record; a record holds at most 255 data bytes.
// Ownership: the text must outlive the reader. Not thread-safe.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelt::formats {

// The record types of the format.
enum HexRecordType : uint8_t {
    kHexData = 0,
    kHexEndOfFile = 1,
    kHexExtendedSegment = 2, // base = value << 4
    kHexStartSegment = 3,
    kHexExtendedLinear = 4, // base = value << 16
    kHexStartLinear = 5,
};

inline constexpr size_t kMaxHexRecordBytes = 255; // the count field's range

struct HexRecord {
    size_t line = 0;    // line of the text the record starts on, the first is 1
    size_t ordinal = 0; // position among the records read, the first is 1
    uint8_t type = 0;
    uint16_t address = 0;
    uint8_t count = 0; // bytes in data
    std::array<uint8_t, kMaxHexRecordBytes> data{};
    uint16_t value = 0;     // an extended address record's value
    bool checksumOk = true; // always true where checksums are not read
};

enum class HexSyntax { Strict, LooseLines, LooseStream };

class IntelHexReader {
public:
    IntelHexReader(std::string_view text, HexSyntax syntax);

    // The next record. False at the end of the text, or when the record is
    // refused (Strict only), with Error() saying why.
    bool Next(HexRecord& record);

    // "line N: reason" after a refusal, else empty.
    const std::string& Error() const { return error_; }
    // Whether the refusal was for a wrong checksum alone (the record was
    // otherwise well formed), which callers report in their own words.
    bool RefusedForChecksum() const { return refusedForChecksum_; }

private:
    bool NextStrict(HexRecord& record);
    bool NextLooseLine(HexRecord& record);
    bool NextLooseStream(HexRecord& record);
    std::string_view TakeLine();
    std::string_view TakeFilledLine(std::string_view (*trim)(std::string_view));
    size_t StreamLineOf(size_t joinedOffset);
    bool Fail(size_t line, const std::string& reason);

    HexSyntax syntax_;
    std::string_view text_; // what is left to read (line syntaxes), the whole text (stream)
    size_t line_ = 0;       // lines taken so far
    size_t ordinal_ = 0;
    std::string joined_;  // LooseStream: the text without line breaks
    size_t position_ = 0; // LooseStream: where the next ':' is looked for
    size_t originAt_ = 0; // LooseStream: the offset in text_ matching joinedAt_
    size_t joinedAt_ = 0;
    std::string error_;
    bool refusedForChecksum_ = false;
};

} // namespace zelt::formats
