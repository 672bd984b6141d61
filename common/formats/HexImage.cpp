/*
 * Loads Intel HEX text into a byte image that is filled with 0xFF beforehand. IntelHexReader
 * yields the records. Extended segment and linear records set a base, and data records are written
 * into the first 0x8000 bytes. image.status reports the first failure, which stops the read;
 * otherwise it reports a missing data record or a used first word.
 */
#include "common/formats/HexImage.h"

#include "common/settings/SettingsText.h"
#include "common/formats/IntelHexReader.h"

#include <string>

namespace zelt::formats {
namespace {

constexpr uint32_t kImageAddressLimit = 0x8000;
constexpr uint32_t kRelocatedBase = 0x08000000; // placed at address 0

// Stores one data record; false (with the status set) when it leaves the image.
bool StoreData(const HexRecord& record, uint32_t& base, HexImage& image) {
    // `base` is a reference, so mapping a linear base of 0x08000000 to 0 holds for the later
    // records too.
    if (base == kRelocatedBase)
        base = 0;
    // The sum is taken in 64 bits. Example: address 0xFFF0 with base 0 and count 0x20 reaches
    // 0x10010 and is rejected.
    if (uint64_t(record.address) + base + record.count > 0x10000) {
        image.status = kHexAddressOutside;
        return false;
    }
    const uint32_t start = (record.address + base) % 0x10000;
    for (uint32_t k = 0; k < record.count; ++k) {
        const uint32_t at = start + k;
        // The limit is the lower of 0x8000 and the image size. Bytes already written from a
        // rejected record stay in the image.
        if (at >= kImageAddressLimit || at >= image.bytes.size()) {
            image.status = kHexAddressOutside;
            return false;
        }
        image.bytes[at] = record.data[k];
    }
    // Records the end of the last record stored, not the highest address written.
    image.dataEnd = static_cast<uint16_t>(start + record.count);
    return true;
}

} // namespace

void PrepareHexImage(HexImage& image, size_t size) {
    // ReadHexImageText never resizes, so this must come first: on an empty image every data record
    // fails as outside.
    image.bytes.assign(size, 0xFF);
}

void ReadHexImageText(std::string_view content, HexImage& image) {
    // The end-of-file record sets the same status again; the read does not depend on having one.
    image.status = kHexLoaded;
    image.dataEnd = 0;
    IntelHexReader reader(content, HexSyntax::LooseStream);
    HexRecord record;
    uint32_t base = 0;
    while (reader.Next(record)) {
        switch (record.type) {
        case kHexData:
            if (!StoreData(record, base, image))
                return;
            break;
        case kHexEndOfFile:
            image.status = kHexLoaded;
            break;
        case kHexExtendedSegment:
            base = uint32_t(record.value) << 4;
            break;
        case kHexExtendedLinear:
            base = uint32_t(record.value) << 16;
            break;
        case kHexStartLinear:
            break;
        default:
            // Any record type not listed above ends the read.
            image.status = kHexFormatError;
            return;
        }
    }
    // No data takes precedence. Otherwise, first two bytes other than 0xFF, 0xFF mean the first
    // word is used.
    if (image.dataEnd == 0)
        image.status = kHexNoData;
    else if (image.bytes.size() >= 2 && !(image.bytes[0] == 0xFF && image.bytes[1] == 0xFF))
        image.status = kHexFirstWordUsed;
}

void ReadHexImageFile(std::string_view path, HexImage& image, size_t maxFileBytes) {
    std::string content;
    // On failure only the status and dataEnd change; the bytes are left as they were.
    if (!ReadWholeFile(path, content, nullptr, maxFileBytes)) {
        image.status = kHexCannotOpen;
        image.dataEnd = 0;
        return;
    }
    ReadHexImageText(content, image);
}

} // namespace zelt::formats
