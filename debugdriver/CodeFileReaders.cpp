/*
 * Turns INHX32 and ASC code files into code segment lists, and turns segment lists into download
 * blocks. Each loader reads the whole file under a size cap before it empties the caller's list.
 * Under the Whole rule the first fault empties the list again and returns false. Under the Lenient
 * rule the loader keeps what it read and reports bad records. BuildDownloadBlocks merges
 * overlapping, unordered segments into ascending runs. LoadHexImage instead fills a fixed-size
 * image through CFileProcess and maps its status to a message.
 */
#include "debugdriver/CodeFileReaders.h"

#include "common/BoundedFile.h"
#include "common/OutputColour.h"
#include "common/TextIds.h"
#include "common/settings/SettingsText.h"
#include "common/TextUtil.h"
#include "debugdriver/DriverText.h"
#include "common/formats/AscReader.h"
#include "common/formats/HexFields.h"
#include "common/formats/IntelHexReader.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace driver {
namespace {

using zelt::formats::AscLine;
using zelt::formats::AscReader;
using zelt::formats::HexRecord;
using zelt::formats::HexSyntax;
using zelt::formats::HexValue;
using zelt::formats::IntelHexReader;
using zelt::OutputColour::kError;
using enum zelt::formats::HexRecordType;

// Code files hold at most a few MiB of text; a larger file is refused so that
// a wrong file cannot exhaust memory.
constexpr size_t kMaxCodeFileBytes = zelt::MaxFileBytes(zelt::FileKind::CodeFile);

// Above this span of addresses BuildDownloadBlocks works on a sparse map
// instead of a flat image.
constexpr uint64_t kMaxFlatSpan = 16u << 20;

// One record of the loose line syntax; returns false when reading must stop.
bool StoreHexRecord(const HexRecord& record, uint32_t& extendedBase, CodeSegmentList& segments,
                    Output output) {
    // The reader's ordinal counts non-blank lines, so messages name the record's position among
    // them rather than its physical line.
    const int lineNumber = static_cast<int>(record.ordinal); // messages count non-blank lines
    switch (record.type) {
    case kHexEndOfFile:
        return false;
    case kHexExtendedLinear:
        // The base is set before the checksum is tested. On a bad checksum reading stops anyway,
        // so a wrong base never places data.
        extendedBase = uint32_t(record.value) << 16;
        if (!record.checksumOk) {
            WriteMessage(output, kError, TextOf(zelt::text::ChecksumError, lineNumber));
            return false;
        }
        return true;
    case kHexData: {
        CodeSegment segment;
        // With an extended linear value of 0x0001 and a record address of 0x0200, the segment
        // starts at 0x10200.
        segment.start = extendedBase + record.address;
        segment.bytes.assign(record.data.begin(), record.data.begin() + record.count);
        // A data record with a bad checksum is reported but still kept; only the strict reader
        // refuses such records before they arrive here.
        if (!record.checksumOk)
            WriteMessage(output, kError, TextOf(zelt::text::ChecksumError, lineNumber));
        segments.push_back(std::move(segment));
        return true;
    }
    // Any other record type, for example an extended segment address, is reported and stops
    // reading.
    default:
        WriteMessage(output, kError, TextOf(zelt::text::UnsupportedRecordType, lineNumber));
        return false;
    }
}

// Swapping hands the collected bytes to the new segment without a copy. Clearing then leaves the
// caller's buffer empty, ready to start the next run.
void AppendBlock(CodeSegmentList& destination, uint32_t start, std::vector<uint8_t>& block) {
    CodeSegment segment;
    segment.start = start;
    segment.bytes.swap(block);
    destination.push_back(std::move(segment));
    block.clear();
}

} // namespace

void FreeSegments(CodeSegmentList& segments) {
    // Swapping with an empty list releases the capacity too, which clear would keep.
    CodeSegmentList().swap(segments);
}

namespace {

// Strict records, stopping at the first fault, which is reported with the
// record's position counted as the lenient reading counts it.
bool ReadWholeInhx32(const std::string& path, std::string_view content, CodeSegmentList& segments,
                     Output output) {
    IntelHexReader reader(content, HexSyntax::Strict);
    HexRecord record;
    uint32_t extendedBase = 0;
    size_t records = 0;
    while (reader.Next(record)) {
        records = record.ordinal;
        if (record.type == kHexEndOfFile)
            return true;
        if (!StoreHexRecord(record, extendedBase, segments, output))
            return false;
    }
    // Reading stopped before an end-of-file record. The position reported is the one after the
    // last record read, which is where the strict reader gave up.
    const int lineNumber = static_cast<int>(records + 1);
    if (reader.Error().empty())
        WriteMessage(output, kError, TextOf(zelt::text::CodeFileEndMissing, path.c_str()));
    else if (reader.RefusedForChecksum())
        WriteMessage(output, kError, TextOf(zelt::text::ChecksumError, lineNumber));
    else
        WriteMessage(output, kError, TextOf(zelt::text::UnsupportedRecordType, lineNumber));
    return false;
}

// One plain hexadecimal number, an optional "0x" before it, at most `limit`.
bool IsPlainHex(std::string_view text, uint64_t limit) {
    // The prefix is stripped only when digits follow, so a bare "0x" is left whole and fails on
    // its 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    // More than 16 digits is refused so that HexValue cannot saturate and pass the limit check.
    // For example, "0x1FF" against a limit of 0xFF passes this test but fails the next line.
    if (text.empty() || text.size() > 16 || !std::all_of(text.begin(), text.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        }))
        return false;
    return HexValue(text) <= limit;
}

// Data lines must hold one byte; address lines, after their leading '@' signs, may hold any 32-bit
// value.
bool IsWholeAscLine(const AscLine& line) {
    std::string_view text = line.text;
    if (!line.IsAddress())
        return IsPlainHex(text, 0xFF);
    while (!text.empty() && text.front() == '@')
        text.remove_prefix(1);
    return IsPlainHex(text, 0xFFFFFFFFu);
}

} // namespace

bool LoadInhx32(const std::string& path, CodeSegmentList& segments, Output output,
                CodeFileRule rule) {
    std::string content;
    if (!zelt::ReadWholeFile(path, content, nullptr, kMaxCodeFileBytes)) {
        WriteMessage(output, kError, TextOf(zelt::text::ReadFileFailed, path.c_str()));
        return false;
    }
    // The list is emptied only after the file was read, so an unreadable file leaves it as it was.
    FreeSegments(segments);
    if (rule == CodeFileRule::Whole) {
        if (ReadWholeInhx32(path, content, segments, output))
            return true;
        FreeSegments(segments);
        return false;
    }
    IntelHexReader reader(content, HexSyntax::LooseLines);
    HexRecord record;
    uint32_t extendedBase = 0;
    // Lenient reading stops at the first record StoreHexRecord rejects, but still returns true
    // with the segments gathered so far.
    while (reader.Next(record))
        if (!StoreHexRecord(record, extendedBase, segments, output))
            break;
    return true;
}

bool LoadAsc(const std::string& path, CodeSegmentList& segments, CodeFileRule rule, Output output) {
    // Unlike LoadInhx32, the list is emptied before reading, so an unreadable file leaves it
    // empty.
    FreeSegments(segments);
    std::string content;
    if (!zelt::ReadWholeFile(path, content, nullptr, kMaxCodeFileBytes))
        return false;
    uint32_t current = 0;
    // Starting at 0xFFFFFFFF makes the first data byte at address 0 look contiguous, since last +
    // 1 wraps to 0; the empty pending buffer skips the flush anyway.
    uint32_t last = 0xFFFFFFFFu;
    std::vector<uint8_t> pending;
    pending.reserve(256);
    AscReader reader(content);
    AscLine line;
    while (reader.Next(line)) {
        if (rule == CodeFileRule::Whole && !IsWholeAscLine(line)) {
            WriteMessage(output, kError,
                         TextOf(zelt::text::UnsupportedRecordType, static_cast<int>(line.line)));
            FreeSegments(segments);
            return false;
        }
        std::string_view text = line.text;
        if (line.IsAddress()) {
            while (!text.empty() && text.front() == '@')
                text.remove_prefix(1);
            // An address above 32 bits is clamped to 0xFFFFFFFF rather than truncated.
            current = static_cast<uint32_t>(std::min<uint64_t>(HexValue(text), 0xFFFFFFFFu));
            continue;
        }
        // A run is flushed when it reaches 254 bytes or the address jumps. Take "@10", "AA", "BB",
        // "@20", "CC": at CC the current address 0x20 is not last + 1 = 0x12. The run is therefore
        // flushed with start 0x11 - 2 + 1 = 0x10, holding AA and BB.
        if (!pending.empty() && (pending.size() % 254 == 0 || current != last + 1))
            AppendBlock(segments, last - static_cast<uint32_t>(pending.size()) + 1, pending);
        pending.push_back(static_cast<uint8_t>(HexValue(text) & 0xFF));
        last = current;
        ++current;
    }
    // Flushes the final run, computing its start from the last byte's address just as the loop
    // does.
    if (!pending.empty())
        AppendBlock(segments, last - static_cast<uint32_t>(pending.size()) + 1, pending);
    return true;
}

size_t CountCodeBytes(const CodeSegmentList& segments) {
    size_t bytes = 0;
    for (const CodeSegment& segment : segments)
        bytes += segment.bytes.size();
    return bytes;
}

void BuildDownloadBlocks(const CodeSegmentList& source, CodeSegmentList& destination) {
    destination.clear();
    if (source.empty())
        return;
    // The bounds cover only non-empty segments, and top is the last byte's address. A source made
    // only of empty segments yields no blocks.
    uint64_t low = UINT64_MAX, top = 0;
    bool any = false;
    for (const CodeSegment& segment : source) {
        if (segment.bytes.empty())
            continue;
        any = true;
        low = std::min<uint64_t>(low, segment.start);
        top = std::max<uint64_t>(top, uint64_t(segment.start) + segment.bytes.size() - 1);
    }
    if (!any)
        return;

    std::vector<uint8_t> block;
    uint64_t blockStart = 0;
    auto addByte = [&](uint64_t address, uint8_t value) {
        // Bytes beyond 0xFFFFFFFF can arise from a segment near the top of the address space; they
        // are dropped.
        if (address > 0xFFFFFFFFu)
            return; // past the 32-bit address space: no target holds it
        // A gap, or a block already 255 bytes long, ends the current block. For example, 300
        // contiguous bytes at 0x100 become one block of 255 at 0x100 and one of 45 at 0x1FF.
        if (!block.empty() && (address != blockStart + block.size() || block.size() % 255 == 0))
            AppendBlock(destination, static_cast<uint32_t>(blockStart), block);
        if (block.empty())
            blockStart = address;
        block.push_back(value);
    };

    // Under 16 MiB of span, a flat image plus a presence mask is used. Copying segments in list
    // order lets later segments overwrite earlier ones where they overlap.
    if (top - low < kMaxFlatSpan) {
        const size_t span = static_cast<size_t>(top - low + 1);
        std::vector<uint8_t> image(span), mask(span);
        for (const CodeSegment& segment : source) {
            const size_t offset = static_cast<size_t>(segment.start - low);
            std::copy(segment.bytes.begin(), segment.bytes.end(), image.begin() + offset);
            std::fill_n(mask.begin() + offset, segment.bytes.size(), 1);
        }
        for (size_t i = 0; i < span; ++i)
            if (mask[i])
                addByte(low + i, image[i]);
    } else {
        // For wider spans, a sparse ordered map gives the same result: later segments win and
        // addresses come out ascending.
        std::map<uint64_t, uint8_t> bytes;
        for (const CodeSegment& segment : source)
            for (size_t k = 0; k < segment.bytes.size(); ++k)
                bytes[uint64_t(segment.start) + k] = segment.bytes[k];
        for (const auto& [address, value] : bytes)
            addByte(address, value);
    }
    if (!block.empty())
        AppendBlock(destination, static_cast<uint32_t>(blockStart), block);
}

bool LoadHexImage(const CFileProcess& process, HexImage& image, size_t size,
                  const std::string& path, Output output) {
    WriteMessage(output, zelt::OutputColour::kNote,
                 TextOf(zelt::text::LoadingHexFile, path.c_str()));
    // Status 0 (loaded) and the first-word-used case both count as success. The second also writes
    // an error line about write protection.
    process.PrepareImage(image, size);
    process.ReadHexImage(path, image);
    switch (image.status) {
    case kHexLoaded:
        WriteMessage(output, zelt::OutputColour::kNote, TextOf(zelt::text::HexFileLoaded));
        return true;
    case kHexFirstWordUsed:
        WriteMessage(output, zelt::OutputColour::kNote, TextOf(zelt::text::HexFileLoaded));
        WriteMessage(output, kError, TextOf(zelt::text::WriteProtected));
        return true;
    default: {
        // The array is indexed by the status value. Entry 0 is never reached because that status
        // returns above; statuses 1 to 4 each have their own text.
        static const int kMessageOfStatus[] = {
            0, zelt::text::CodeFileOpenFailed, zelt::text::CodeFileFormatError,
            zelt::text::CodeFileAddressOutOfRange, zelt::text::CodeFileMissing};
        WriteMessage(output, kError, TextOf(kMessageOfStatus[image.status], path.c_str()));
        return false;
    }
    }
}

} // namespace driver
