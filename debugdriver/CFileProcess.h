// Reads an INHX32 file into a fixed-size byte image of program memory, as
// the emulator download sends it (the shared image reader with the driver's
// file size limit). Stateless: the image is an argument.
#pragma once

#include "common/formats/HexImage.h"

#include <string>

// The shared image under the driver's own name (forward-declared by its users).
struct HexImage : zelt::formats::HexImage {};
using HexLoadStatus = zelt::formats::HexLoadStatus;
using enum zelt::formats::HexLoadStatus;

class CFileProcess {
public:
    virtual ~CFileProcess() = default;

    // Image of `size` bytes, each 0xFF.
    void PrepareImage(HexImage& image, size_t size) const;

    // Fills the image from `path` and sets its status. Checksums are not checked.
    void ReadHexImage(const std::string& path, HexImage& image) const;
};
