// The program-memory image that the build fills from the assembler's INHX32
// file to show the code's checksum and size in the status bar.
//
// Reading is the shared image reader the debug driver downloads from, so
// that the status bar and a later download agree on what the file holds.
// Checksums of the records are not checked.
#pragma once

#include "common/formats/HexImage.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zelt {

using formats::HexLoadStatus;
using enum formats::HexLoadStatus;

// The shared image with the summary the status bar shows.
struct CodeImage : formats::HexImage {
    // after a summary, dataEnd holds the size
    uint16_t words = 0;    // summary: programmed span in 16-bit words
    uint16_t first = 0;    // summary: byte address of the first programmed word
    uint16_t last = 0;     // summary: byte address of the last programmed byte
    uint16_t checksum = 0; // summary: CRC-16/XMODEM over the span
};

// Sizes the image to `size` bytes, each 0xFF.
void PrepareImage(CodeImage& image, size_t size);

// Reads the INHX32 file at `path` into the prepared image and sets its status.
// Files larger than a few megabytes are refused as unreadable.
void ReadHexImage(std::string_view path, CodeImage& image);

// The same on the file's content already in memory.
void ReadHexImageText(std::string_view content, CodeImage& image);

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, no reflection, no final
// exclusive-or.
uint16_t Crc16Xmodem(const uint8_t* data, size_t length);

// Fills first, last, dataEnd (the size), words and checksum from a loaded
// image. False when the image's status is not 0 or 5. An image without any
// programmed word below the data end gives a size, last and checksum of 0.
bool SummarizeCodeImage(CodeImage& image);

} // namespace zelt
