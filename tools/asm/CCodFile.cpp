#include "tools/asm/CCodFile.h"

#include "common/TextUtil.h"

#include <algorithm>

namespace zelt::asmfe {
namespace {

constexpr size_t kLineEntrySize = 6;
constexpr size_t kLineEntriesPerBlock = 85;
constexpr size_t kCodeIndexEntries = 128;
constexpr size_t kProcessorFieldSize = 8;

std::string FixedText(std::span<const uint8_t> block, size_t offset, size_t size) {
    std::string text;
    for (size_t i = offset; i < offset + size && i < block.size() && block[i] != 0; ++i) {
        text.push_back(static_cast<char>(block[i]));
    }
    return text;
}

} // namespace

uint16_t ReadU16(std::span<const uint8_t> bytes, size_t offset) {
    if (offset + 1 >= bytes.size()) {
        return 0;
    }
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void WriteU16(std::span<uint8_t> bytes, size_t offset, uint16_t value) {
    if (offset + 1 < bytes.size()) {
        bytes[offset] = static_cast<uint8_t>(value & 0xFF);
        bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
    }
}

bool CCodFile::Parse(std::span<const uint8_t> bytes, size_t nameEntrySize) {
    *this = CCodFile();
    bytes_.assign(bytes.begin(), bytes.end());
    nameEntrySize_ = nameEntrySize;
    if (nameEntrySize != kEngineNameEntrySize && nameEntrySize != kWideNameEntrySize) {
        return Fail("unsupported file-name entry size");
    }
    if (bytes.size() < kCodBlockSize) {
        return Fail("the file is shorter than one block");
    }
    std::set<uint16_t> visited;
    uint16_t block = 0;
    bool first = true;
    while (first || block != 0) {
        if (!visited.insert(block).second) {
            return Fail(Format("the directory chain returns to block %u", block));
        }
        uint16_t next = 0;
        if (!ReadDirectory(block, first, next)) {
            return false;
        }
        first = false;
        block = next;
    }
    return true;
}

bool CCodFile::ReadDirectory(uint16_t number, bool first, uint16_t& next) {
    std::span<const uint8_t> directory = Block(number);
    if (directory.empty()) {
        return Fail(Format("directory block %u lies beyond the end of the file", number));
    }
    directories_.push_back(number);
    const uint32_t highAddress = ReadU16(directory, coddir::kHighAddress);
    next = ReadU16(directory, coddir::kNextDirectory);
    if (first) {
        processor_ = FixedText(directory, coddir::kProcessor, kProcessorFieldSize);
    }
    ReadCodeIndex(directory, highAddress);
    return ReadNameTable(directory) && ReadLineTable(directory, highAddress);
}

void CCodFile::ReadCodeIndex(std::span<const uint8_t> directory, uint32_t highAddress) {
    for (size_t i = 0; i < kCodeIndexEntries; ++i) {
        const uint16_t number = ReadU16(directory, coddir::kCodeIndex + 2 * i);
        if (number != 0 && !Block(number).empty()) {
            const uint32_t start = (highAddress << 16) + static_cast<uint32_t>(i * kCodBlockSize);
            codeBlocks_[start] = number;
        }
    }
}

bool CCodFile::ReadNameTable(std::span<const uint8_t> directory) {
    const uint16_t first = ReadU16(directory, coddir::kNameTableFirst);
    const uint16_t last = ReadU16(directory, coddir::kNameTableLast);
    if (first == 0) {
        return true; // this directory carries no names
    }
    if (!ClaimTableBlocks(first, last, "file-name table")) {
        return false;
    }
    for (uint32_t number = first; number <= last; ++number) {
        std::span<const uint8_t> block = Block(static_cast<uint16_t>(number));
        for (size_t entry = 0; entry + nameEntrySize_ <= kCodBlockSize; entry += nameEntrySize_) {
            size_t length = nameEntrySize_ - 1;
            if (nameEntrySize_ == kEngineNameEntrySize) {
                length = std::min<size_t>(block[entry], length);
            }
            std::string name = FixedText(block, entry + 1, length);
            name = std::string(TrimRight(name));
            if (name.empty()) {
                break;
            }
            fileNames_.push_back(std::move(name));
        }
    }
    return true;
}

bool CCodFile::ReadLineTable(std::span<const uint8_t> directory, uint32_t highAddress) {
    const uint16_t first = ReadU16(directory, coddir::kLineTableFirst);
    const uint16_t last = ReadU16(directory, coddir::kLineTableLast);
    if (first == 0) {
        return true;
    }
    if (!ClaimTableBlocks(first, last, "line table")) {
        return false;
    }
    for (uint32_t number = first; number <= last; ++number) {
        std::span<const uint8_t> block = Block(static_cast<uint16_t>(number));
        for (size_t i = 0; i < kLineEntriesPerBlock; ++i) {
            const size_t at = i * kLineEntrySize;
            CodLine line;
            line.fileIndex = block[at];
            line.flags = block[at + 1];
            line.line = ReadU16(block, at + 2);
            line.address = ReadU16(block, at + 4) + (highAddress << 16);
            if (line.flags != 0) {
                lines_.push_back(line);
            }
        }
    }
    return true;
}

bool CCodFile::CheckRange(uint16_t first, uint16_t last, const char* what) {
    if (last < first) {
        return Fail(Format("the %s ends before it starts (blocks %u to %u)", what, first, last));
    }
    if (Block(last).empty()) {
        return Fail(Format("the %s lies beyond the end of the file (block %u)", what, last));
    }
    return true;
}

// Every table block is read once: tables of two directories that share blocks
// would otherwise let a small file multiply into an unbounded amount of data.
bool CCodFile::ClaimTableBlocks(uint16_t first, uint16_t last, const char* what) {
    if (!CheckRange(first, last, what)) {
        return false;
    }
    for (uint32_t number = first; number <= last; ++number) {
        if (!tableBlocks_.insert(static_cast<uint16_t>(number)).second) {
            return Fail(Format("the %s reuses block %u", what, number));
        }
    }
    return true;
}

std::span<const uint8_t> CCodFile::Block(uint16_t number) const {
    const size_t start = static_cast<size_t>(number) * kCodBlockSize;
    if (start + kCodBlockSize > bytes_.size()) {
        return {};
    }
    return std::span<const uint8_t>(bytes_).subspan(start, kCodBlockSize);
}

bool CCodFile::Fail(std::string reason) {
    *this = CCodFile();
    error_ = std::move(reason);
    return false;
}

std::optional<uint16_t> CCodFile::ProgramWord(uint32_t address) const {
    const uint32_t start = address - address % kCodBlockSize;
    auto found = codeBlocks_.find(start);
    if (found == codeBlocks_.end() || address % 2 != 0) {
        return std::nullopt;
    }
    return ReadU16(Block(found->second), address - start);
}

std::optional<CodLine> CCodFile::FindCodeLine(uint32_t fileIndex, uint32_t line) const {
    for (const CodLine& record : lines_) {
        if (record.flags == kCodeLineFlags && record.fileIndex == fileIndex &&
            record.line == line) {
            return record;
        }
    }
    return std::nullopt;
}

} // namespace zelt::asmfe
