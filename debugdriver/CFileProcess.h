// Reads an INHX32 file into a fixed-size byte image of program memory, as
// the emulator download sends it. Stateless: the image is an argument.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum HexLoadStatus : uint16_t {
    kHexLoaded = 0,
    kHexCannotOpen = 1,
    kHexFormatError = 2,
    kHexAddressOutside = 3,
    kHexNoData = 4,
    kHexLoadedProtected = 5, // loaded; the first program word is not blank
};

struct HexImage {
    uint16_t status = kHexLoaded;
    uint16_t dataEnd = 0;       // one past the last byte of the latest data record
    std::vector<uint8_t> bytes; // program memory image, 0xFF where nothing was loaded
};

class CFileProcess {
public:
    virtual ~CFileProcess() = default;

    // Image of `size` bytes, each 0xFF.
    void PrepareImage(HexImage& image, size_t size) const;

    // Fills the image from `path` and sets its status. Checksums are not checked.
    void ReadHexImage(const std::string& path, HexImage& image) const;
};
