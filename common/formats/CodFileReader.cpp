/*
 * Decodes the 512-byte block layout. The helpers check every index against the span and give 0, ""
 * or an empty span instead of failing. WalkDirectories follows the next-directory links from block
 * 0 and passes each decoded directory to a callback. The static NameEntries and LineEntry decode a
 * single table block that the caller fetched with Block.
 */
#include "common/formats/CodFileReader.h"

#include "common/TextUtil.h"

#include <algorithm>
#include <set>

namespace zelt::formats {
namespace {

// File index, flags, a u16 line and a u16 address; 85 entries use 510 of the 512 bytes.
constexpr size_t kLineEntrySize = 6;

// The engine's 64-byte layout shows itself by a second length byte at offset
// 64 that matches the name after it, while the first name ends before it.
size_t DetectNameEntrySize(std::span<const uint8_t> block) {
    // Example: engine entries "main.asm" then "inc.inc" give first 8 (below 63), byte 64 holds 7
    // and second is 7, so the result is 64. A first name of 63 characters or more reaches offset
    // 64 and gives 256. Callers must pass more than 64 bytes; NameEntries checks for 512.
    const size_t first = CodText(block, 1, kCodEngineNameEntry - 1).size();
    const size_t second = CodText(block, kCodEngineNameEntry + 1, kCodEngineNameEntry - 1).size();
    const uint8_t secondLength = block[kCodEngineNameEntry];
    return (first < kCodEngineNameEntry - 1 && secondLength != 0 && secondLength == second)
               ? kCodEngineNameEntry
               : kCodWideNameEntry;
}

} // namespace

uint16_t CodU16(std::span<const uint8_t> bytes, size_t offset) {
    // Example: in a 512-byte block, offset 511 has no second byte, so the result is 0.
    if (offset + 1 >= bytes.size())
        return 0;
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void CodPutU16(std::span<uint8_t> bytes, size_t offset, uint16_t value) {
    if (offset + 1 < bytes.size()) {
        bytes[offset] = static_cast<uint8_t>(value & 0xFF);
        bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
    }
}

std::string CodText(std::span<const uint8_t> bytes, size_t offset, size_t size) {
    std::string text;
    // Stops at `size` characters, at the end of the bytes or at a zero byte, whichever comes
    // first.
    for (size_t i = offset; i < offset + size && i < bytes.size() && bytes[i] != 0; ++i)
        text.push_back(static_cast<char>(bytes[i]));
    return text;
}

std::span<const uint8_t> CodFileReader::Block(uint32_t number) const {
    const size_t start = static_cast<size_t>(number) * kCodBlockSize;
    // BlockCount rounds down, so a partial block at the end of the file is never returned.
    if (number >= BlockCount())
        return {};
    return bytes_.subspan(start, kCodBlockSize);
}

CodChainFault CodFileReader::WalkDirectories(const std::function<bool(const CodDirectory&)>& visit,
                                             uint16_t& block) const {
    // Each block number is accepted at most once, so any chain ends after at most 65536
    // directories.
    std::set<uint16_t> visited;
    block = 0;
    // `position == 0` lets block 0 be read first, although a next link of 0 ends the chain; a link
    // back to 0 therefore ends it too.
    for (size_t position = 0; position == 0 || block != 0; ++position) {
        if (!visited.insert(block).second)
            return CodChainFault::Loop;
        CodDirectory directory;
        directory.position = position;
        directory.block = block;
        directory.bytes = Block(block);
        // `block` still holds the number that lies outside the file, so the caller can report it.
        if (directory.bytes.empty())
            return CodChainFault::BeyondEnd;
        directory.highAddress = CodU16(directory.bytes, coddir::kHighAddress);
        directory.next = CodU16(directory.bytes, coddir::kNextDirectory);
        directory.nameFirst = CodU16(directory.bytes, coddir::kNameTableFirst);
        directory.nameLast = CodU16(directory.bytes, coddir::kNameTableLast);
        directory.lineFirst = CodU16(directory.bytes, coddir::kLineTableFirst);
        directory.lineLast = CodU16(directory.bytes, coddir::kLineTableLast);
        if (!visit(directory))
            return CodChainFault::Stopped;
        block = directory.next;
    }
    return CodChainFault::None;
}

std::vector<std::string> CodFileReader::NameEntries(std::span<const uint8_t> block,
                                                    CodNameLayout layout) {
    std::vector<std::string> names;
    if (block.size() < kCodBlockSize)
        return names;
    const size_t entrySize = layout == CodNameLayout::Engine ? kCodEngineNameEntry
                             : layout == CodNameLayout::Wide ? kCodWideNameEntry
                                                             : DetectNameEntrySize(block);
    // Example: 64-byte entries give 8 names per block, and 256-byte entries give 2.
    for (size_t entry = 0; entry + entrySize <= kCodBlockSize; entry += entrySize) {
        size_t length = entrySize - 1;
        if (layout == CodNameLayout::Engine)
            length = std::min<size_t>(block[entry], length);
        std::string name(TrimRight(CodText(block, entry + 1, length)));
        // An empty name ends the table; entries after it are not read.
        if (name.empty())
            break;
        names.push_back(std::move(name));
    }
    return names;
}

CodLineEntry CodFileReader::LineEntry(std::span<const uint8_t> block, size_t index,
                                      uint32_t addressBase) {
    CodLineEntry entry;
    const size_t at = index * kLineEntrySize;
    // An index out of range gives an all-zero entry, whose flags mark it unused.
    if (index >= kCodLineEntriesPerBlock || at + kLineEntrySize > block.size())
        return entry;
    entry.fileIndex = block[at];
    entry.flags = block[at + 1];
    entry.line = CodU16(block, at + 2);
    // Example: highAddress 1 gives base 0x10000, so stored 0x0200 becomes 0x10200.
    entry.address = CodU16(block, at + 4) + addressBase;
    return entry;
}

} // namespace zelt::formats
