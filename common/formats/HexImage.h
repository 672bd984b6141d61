// A program-memory image filled from an INHX32 file the way the emulator
// download and the IDE's status bar both read it, so that the two agree on
// what a file holds: line breaks ignored (IntelHexReader's LooseStream),
// checksums not checked, records after the end record still read.
//
// Addresses: a linear base of 0x0800 places its records at address 0; data
// that leaves the first 64 KiB, the image or the lower 32 KiB is refused as
// kHexAddressOutside. Types 3 and above 5 are a format error, 5 is ignored.
// Stateless functions; the image is the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zelt::formats {

// The one list of load statuses of a hex image.
enum HexLoadStatus : uint16_t {
    kHexLoaded = 0,
    kHexCannotOpen = 1,
    kHexFormatError = 2,    // record type 3 or a type above 5
    kHexAddressOutside = 3, // an address lies outside the image
    kHexNoData = 4,         // the data end is 0 after reading
    kHexFirstWordUsed = 5,  // loaded, and program word 0 is not blank
};

struct HexImage {
    uint16_t status = kHexLoaded;
    uint16_t dataEnd = 0;       // one past the last byte of the latest data record
    std::vector<uint8_t> bytes; // program memory, 0xFF where nothing was loaded
};

// Sizes the image to `size` bytes, each 0xFF.
void PrepareHexImage(HexImage& image, size_t size);

// Reads the file's content into the prepared image and sets its status.
void ReadHexImageText(std::string_view content, HexImage& image);

// The same on the file at `path`; a file that cannot be read, or is larger
// than `maxFileBytes`, gives kHexCannotOpen.
void ReadHexImageFile(std::string_view path, HexImage& image, size_t maxFileBytes);

} // namespace zelt::formats
