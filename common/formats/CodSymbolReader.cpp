/*
 * Reads the symbol table from the block range whose numbers are stored at offsets 462 and 464 of
 * block 0. Each block is a run of records made of a length byte, the name, a little-endian kind
 * and a big-endian value. A block ends at a zero length byte, at its end, or at a record that
 * would not fit.
 */
#include "common/formats/CodSymbolReader.h"

#include "common/formats/CodFileReader.h"

#include <utility>

namespace zelt::formats {

namespace {

constexpr size_t kFirstSymbolBlock = 462; // in the first directory block
constexpr size_t kLastSymbolBlock = 464;
constexpr size_t kRecordTail = 6; // kind (2 bytes) and value (4 bytes) after the name

void ReadSymbolBlock(std::span<const uint8_t> block, std::vector<CodSymbol>* symbols) {
    for (size_t at = 0; at < block.size() && block[at] != 0;) {
        const size_t length = block[at];
        // Example: at offset 500 a name of length 5 needs 500+1+5+6 = 512 bytes and fits. Length 6
        // needs 513, so the rest of that block is skipped.
        if (at + 1 + length + kRecordTail > block.size()) {
            return;
        }
        const uint8_t* record = block.data() + at + 1;
        CodSymbol symbol;
        symbol.name.assign(reinterpret_cast<const char*>(record), length);
        const uint8_t* tail = record + length;
        symbol.kind = static_cast<uint16_t>(tail[0] | tail[1] << 8);
        // Unlike the kind, the value is big-endian: bytes 00 00 01 F4 give 500.
        symbol.value = static_cast<uint32_t>(tail[2]) << 24 | static_cast<uint32_t>(tail[3]) << 16 |
                       static_cast<uint32_t>(tail[4]) << 8 | tail[5];
        symbols->push_back(std::move(symbol));
        at += 1 + length + kRecordTail;
    }
}

} // namespace

std::vector<CodSymbol> ReadCodSymbols(std::span<const uint8_t> bytes) {
    std::vector<CodSymbol> symbols;
    const CodFileReader reader(bytes);
    const std::span<const uint8_t> directory = reader.Block(0);
    if (directory.empty()) {
        return symbols;
    }
    const uint16_t first = CodU16(directory, kFirstSymbolBlock);
    const uint16_t last = CodU16(directory, kLastSymbolBlock);
    // A first number of 0 means no table. The counter is 32-bit, so a last of 0xFFFF cannot wrap
    // the loop. A last below first reads nothing.
    for (uint32_t number = first; first != 0 && number <= last; ++number) {
        const std::span<const uint8_t> block = reader.Block(number);
        if (block.empty()) {
            break;
        }
        ReadSymbolBlock(block, &symbols);
    }
    return symbols;
}

} // namespace zelt::formats
