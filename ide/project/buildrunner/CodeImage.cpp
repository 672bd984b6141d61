/*
 * Forwards hex reading to the shared formats reader and summarises a loaded image. The summary is
 * the span from the first to the last programmed 16-bit word, its size in words and a
 * CRC-16/XMODEM over it.
 */
#include "ide/project/buildrunner/CodeImage.h"

#include <algorithm>
#include <string>

namespace zelt {

namespace {

constexpr size_t kLargestHexFile = 16u << 20;

} // namespace

void PrepareImage(CodeImage& image, size_t size) {
    formats::PrepareHexImage(image, size);
}

void ReadHexImage(std::string_view path, CodeImage& image) {
    formats::ReadHexImageFile(path, image, kLargestHexFile);
}

void ReadHexImageText(std::string_view content, CodeImage& image) {
    formats::ReadHexImageText(content, image);
}

uint16_t Crc16Xmodem(const uint8_t* data, size_t length) {
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        // Each byte enters the high half of the register; the eight shifts then apply the
        // polynomial whenever the top bit falls out.
        crc ^= static_cast<uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

bool SummarizeCodeImage(CodeImage& image) {
    if (image.status != kHexLoaded && image.status != kHexFirstWordUsed)
        return false;
    const size_t end = std::min<size_t>(image.dataEnd, image.bytes.size());
    bool found = false;
    uint32_t first = 0;
    uint32_t last = 0;
    // The scan steps one word at a time, and a word counts as programmed when either of its bytes
    // differs from 0xFF. Example: if only bytes 0x10 to 0x13 are programmed, first is 0x10, last
    // is 0x13, the size is 4 and words is 2.
    for (size_t address = 0; address < end; address += 2) {
        const uint8_t low = image.bytes[address];
        // A high byte past the end of the buffer counts as erased.
        const uint8_t high = address + 1 < image.bytes.size() ? image.bytes[address + 1] : 0xFF;
        if (low == 0xFF && high == 0xFF)
            continue;
        if (!found)
            first = static_cast<uint32_t>(address);
        found = true;
        last = static_cast<uint32_t>(address + 1);
    }
    if (!found) {
        image.first = image.last = image.words = image.checksum = 0;
        image.dataEnd = 0;
        return true;
    }
    const uint32_t size = (last - first + 1) & 0xFFFF;
    // The CRC length is clamped so that it never reads past the buffer.
    const size_t available = image.bytes.size() - first;
    image.first = static_cast<uint16_t>(first);
    image.last = static_cast<uint16_t>(last);
    image.dataEnd = static_cast<uint16_t>(size);
    image.words = static_cast<uint16_t>(size / 2);
    image.checksum = Crc16Xmodem(image.bytes.data() + first, std::min<size_t>(size, available));
    return true;
}

} // namespace zelt
