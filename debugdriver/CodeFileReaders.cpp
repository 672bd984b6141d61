#include "debugdriver/CodeFileReaders.h"

#include "common/OutputColour.h"
#include "common/SettingsText.h"
#include "common/TextIds.h"
#include "common/TextUtil.h"
#include "debugdriver/DriverText.h"
#include "debugdriver/HexText.h"

#include <algorithm>
#include <map>

namespace driver {
namespace {

using zelt::OutputColour::kError;

// Code files hold at most a few MiB of text; a larger file is refused so that
// a wrong file cannot exhaust memory.
constexpr size_t kMaxCodeFileBytes = 64u << 20;

// Above this span of addresses BuildDownloadBlocks works on a sparse map
// instead of a flat image.
constexpr uint64_t kMaxFlatSpan = 16u << 20;

bool ReadLines(const std::string& path, std::vector<std::string_view>& lines,
               std::string& content) {
    if (!zelt::ReadWholeFile(path, content, nullptr, kMaxCodeFileBytes))
        return false;
    std::string_view rest(content);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        lines.push_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return true;
}

uint32_t Byte(uint64_t value) {
    return static_cast<uint32_t>(value & 0xFF);
}

// One INHX32 record; returns false when reading must stop.
bool ReadHexRecord(std::string_view record, int lineNumber, uint32_t& extendedBase,
                   CodeSegmentList& segments, Output output) {
    const uint32_t count = Byte(HexField(record, 0, 2));
    const uint32_t address = static_cast<uint32_t>(HexField(record, 2, 4) & 0xFFFF);
    const uint32_t type = Byte(HexField(record, 6, 2));
    uint32_t sum = (count + (address >> 8) + (address & 0xFF) + type) & 0xFF;
    auto checksumMatches = [&](size_t position) {
        const uint32_t checksum =
            position < record.size() ? Byte(HexValue(record.substr(position))) : 0;
        return ((256 - sum) & 0xFF) == checksum;
    };

    switch (type) {
    case 1:
        return false;
    case 4: {
        const uint32_t value = static_cast<uint32_t>(HexField(record, 8, 4) & 0xFFFF);
        sum = (sum + (value >> 8) + (value & 0xFF)) & 0xFF;
        extendedBase = value << 16;
        if (!checksumMatches(12)) {
            WriteMessage(output, kError, TextOf(zelt::text::ChecksumError, lineNumber));
            return false;
        }
        return true;
    }
    case 0: {
        CodeSegment segment;
        segment.start = extendedBase + address;
        segment.bytes.reserve(count);
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t byte = Byte(HexField(record, 8 + 2 * k, 2));
            sum = (sum + byte) & 0xFF;
            segment.bytes.push_back(static_cast<uint8_t>(byte));
        }
        if (!checksumMatches(8 + 2 * count))
            WriteMessage(output, kError, TextOf(zelt::text::ChecksumError, lineNumber));
        segments.push_back(std::move(segment));
        return true;
    }
    default:
        WriteMessage(output, kError, TextOf(zelt::text::UnsupportedRecordType, lineNumber));
        return false;
    }
}

void AppendBlock(CodeSegmentList& destination, uint32_t start, std::vector<uint8_t>& block) {
    CodeSegment segment;
    segment.start = start;
    segment.bytes.swap(block);
    destination.push_back(std::move(segment));
    block.clear();
}

} // namespace

void FreeSegments(CodeSegmentList& segments) {
    CodeSegmentList().swap(segments);
}

bool LoadInhx32(const std::string& path, CodeSegmentList& segments, Output output) {
    std::string content;
    std::vector<std::string_view> lines;
    if (!ReadLines(path, lines, content)) {
        WriteMessage(output, kError, TextOf(zelt::text::ReadFileFailed, path.c_str()));
        return false;
    }
    FreeSegments(segments);
    uint32_t extendedBase = 0;
    int lineNumber = 0;
    for (std::string_view line : lines) {
        line = zelt::Trim(line);
        if (line.empty())
            continue;
        ++lineNumber;
        while (!line.empty() && line.front() == ':')
            line.remove_prefix(1);
        if (!ReadHexRecord(line, lineNumber, extendedBase, segments, output))
            break;
    }
    return true;
}

bool LoadAsc(const std::string& path, CodeSegmentList& segments) {
    FreeSegments(segments);
    std::string content;
    std::vector<std::string_view> lines;
    if (!ReadLines(path, lines, content))
        return false;
    uint32_t current = 0;
    uint32_t last = 0xFFFFFFFFu;
    std::vector<uint8_t> pending;
    pending.reserve(256);
    for (std::string_view line : lines) {
        if (const size_t comment = line.find("//"); comment != std::string_view::npos)
            line = line.substr(0, comment);
        if (const size_t comment = line.find(';'); comment != std::string_view::npos)
            line = line.substr(0, comment);
        line = zelt::Trim(line);
        if (line.empty())
            continue;
        if (line.front() == '@') {
            while (!line.empty() && line.front() == '@')
                line.remove_prefix(1);
            current = static_cast<uint32_t>(std::min<uint64_t>(HexValue(line), 0xFFFFFFFFu));
            continue;
        }
        if (!pending.empty() && (pending.size() % 254 == 0 || current != last + 1))
            AppendBlock(segments, last - static_cast<uint32_t>(pending.size()) + 1, pending);
        pending.push_back(static_cast<uint8_t>(HexValue(line) & 0xFF));
        last = current;
        ++current;
    }
    if (!pending.empty())
        AppendBlock(segments, last - static_cast<uint32_t>(pending.size()) + 1, pending);
    return true;
}

void BuildDownloadBlocks(const CodeSegmentList& source, CodeSegmentList& destination) {
    destination.clear();
    if (source.empty())
        return;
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
        if (address > 0xFFFFFFFFu)
            return; // past the 32-bit address space: no target holds it
        if (!block.empty() && (address != blockStart + block.size() || block.size() % 255 == 0))
            AppendBlock(destination, static_cast<uint32_t>(blockStart), block);
        if (block.empty())
            blockStart = address;
        block.push_back(value);
    };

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
    WriteMessage(output, zelt::OutputColour::kNote, TextOf(zelt::text::LoadingHexFile, path.c_str()));
    process.PrepareImage(image, size);
    process.ReadHexImage(path, image);
    switch (image.status) {
    case kHexLoaded:
        WriteMessage(output, zelt::OutputColour::kNote, TextOf(zelt::text::HexFileLoaded));
        return true;
    case kHexLoadedProtected:
        WriteMessage(output, zelt::OutputColour::kNote, TextOf(zelt::text::HexFileLoaded));
        WriteMessage(output, kError, TextOf(zelt::text::WriteProtected));
        return true;
    default: {
        static const int kMessageOfStatus[] = {0, zelt::text::CodeFileOpenFailed, zelt::text::CodeFileFormatError, zelt::text::CodeFileAddressOutOfRange, zelt::text::CodeFileMissing};
        WriteMessage(output, kError, TextOf(kMessageOfStatus[image.status], path.c_str()));
        return false;
    }
    }
}

} // namespace driver
