/*
 * Loads an Intel HEX text into contiguous byte segments. Parse pulls records from the shared
 * reader and keeps the current extended base address in base_. It passes each data record, with
 * the base added, to AddData. AddData merges the bytes into the last segment when they follow on
 * directly from it.
 */
#include "tools/runner/CIntelHexImage.h"

#include "common/formats/IntelHexReader.h"

namespace pemsim_run {

using zelt::formats::HexRecord;
using zelt::formats::HexSyntax;
using zelt::formats::IntelHexReader;
using enum zelt::formats::HexRecordType;

bool CIntelHexImage::Parse(std::string_view text) {
    base_ = 0;
    segments_.clear();
    error_.clear();
    IntelHexReader reader(text, HexSyntax::Strict);
    HexRecord record;
    while (reader.Next(record)) {
        switch (record.type) {
        case kHexData:
            // Data addresses are offsets from the latest extended segment or linear base.
            AddData(base_ + record.address, record.data.data(), record.count);
            break;
        case kHexEndOfFile:
            // Anything after the end-of-file record is not read.
            return true;
        case kHexExtendedSegment:
            base_ = uint64_t(record.value) << 4;
            break;
        case kHexExtendedLinear:
            base_ = uint64_t(record.value) << 16;
            break;
        default: // start addresses: nothing to load
            break;
        }
    }
    // The reader stopped without an end-of-file record, either on its own syntax error or because
    // the text ran out.
    error_ = reader.Error().empty() ? "the file ends without an end-of-file record (cut off?)"
                                    : reader.Error();
    return false;
}

void CIntelHexImage::AddData(uint64_t address, const uint8_t* bytes, size_t count) {
    // Empty records and addresses beyond 32 bits are skipped.
    if (count == 0 || address > 0xFFFFFFFFu) {
        return;
    }
    if (!segments_.empty()) {
        Segment& last = segments_.back();
        // Only a record that starts right after the last segment is appended. For example, 16
        // bytes at 0x100 followed by a record at 0x110 make one 32-byte segment; any gap or step
        // back starts a new segment.
        if (static_cast<uint64_t>(last.address) + last.bytes.size() == address) {
            last.bytes.insert(last.bytes.end(), bytes, bytes + count);
            return;
        }
    }
    segments_.push_back(
        Segment{static_cast<uint32_t>(address), std::vector<uint8_t>(bytes, bytes + count)});
}

} // namespace pemsim_run
