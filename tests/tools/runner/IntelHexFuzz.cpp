// Fuzzes the runner's INHX32 reader: any input gives an image or a clear
// error, never a crash, a hang or unbounded memory. An accepted file holds no
// more bytes than its text can spell, in segments that never touch (touching
// data joins one segment), and the image written out again as INHX32 reads
// back the same.
#include "tools/runner/CIntelHexImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        __builtin_trap();
    }
}

void AppendRecord(std::string& text, uint8_t type, uint16_t offset, const uint8_t* bytes,
                  size_t count) {
    char hex[16];
    uint8_t sum = static_cast<uint8_t>(count + (offset >> 8) + (offset & 0xFF) + type);
    std::snprintf(hex, sizeof hex, ":%02X%04X%02X", static_cast<unsigned>(count), offset, type);
    text += hex;
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
        text += hex;
        sum = static_cast<uint8_t>(sum + bytes[i]);
    }
    std::snprintf(hex, sizeof hex, "%02X\r\n", static_cast<uint8_t>(-sum) & 0xFF);
    text += hex;
}

// The image as INHX32: a linear address record whenever the upper half
// changes, data records that never cross a 64 KiB page.
std::string Written(const std::vector<pemsim_run::CIntelHexImage::Segment>& segments) {
    std::string text;
    long page = -1;
    for (const auto& segment : segments) {
        for (size_t done = 0; done < segment.bytes.size();) {
            const uint32_t address = segment.address + static_cast<uint32_t>(done);
            if (static_cast<long>(address >> 16) != page) {
                page = address >> 16;
                const uint8_t upper[2] = {static_cast<uint8_t>(page >> 8),
                                          static_cast<uint8_t>(page)};
                AppendRecord(text, 4, 0, upper, 2);
            }
            size_t count = std::min<size_t>(16, segment.bytes.size() - done);
            count = std::min<size_t>(count, 0x10000 - (address & 0xFFFF));
            AppendRecord(text, 0, static_cast<uint16_t>(address), segment.bytes.data() + done,
                         count);
            done += count;
        }
    }
    AppendRecord(text, 1, 0, nullptr, 0);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pemsim_run::CIntelHexImage image;
    if (!image.Parse(std::string_view(reinterpret_cast<const char*>(data), size))) {
        Check(!image.Error().empty(), "a refused file comes with a reason");
        Check(image.Error().find('\0') == std::string::npos, "the reason is text");
        return 0;
    }
    size_t total = 0;
    bool fitsInFourGiB = true;
    const auto& segments = image.Segments();
    for (size_t i = 0; i < segments.size(); ++i) {
        Check(!segments[i].bytes.empty(), "no segment is empty");
        total += segments[i].bytes.size();
        const uint64_t end = uint64_t(segments[i].address) + segments[i].bytes.size();
        fitsInFourGiB = fitsInFourGiB && end <= 0x100000000u;
        if (i > 0) {
            const auto& before = segments[i - 1];
            Check(uint64_t(before.address) + before.bytes.size() != segments[i].address,
                  "touching data joins one segment");
        }
    }
    Check(total <= size / 2, "no more bytes than the text spells");
    // Bytes past 4 GiB have no INHX32 address to be written back at.
    if (!fitsInFourGiB)
        return 0;
    pemsim_run::CIntelHexImage again;
    Check(again.Parse(Written(segments)), "the image written out reads back");
    Check(again.Segments().size() == segments.size(), "the same segments read back");
    for (size_t i = 0; i < segments.size(); ++i) {
        Check(again.Segments()[i].address == segments[i].address, "a segment keeps its address");
        Check(again.Segments()[i].bytes == segments[i].bytes, "a segment keeps its bytes");
    }
    return 0;
}
