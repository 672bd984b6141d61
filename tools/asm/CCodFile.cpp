/*
 * Decodes a cod file into file names, line records and a code block index. Parse resets the
 * object, copies the bytes and walks the directory chain through the shared reader. Each directory
 * records its block, supplies the processor name if it is first, indexes its code blocks, and
 * claims and reads its name and line tables. Fail resets the whole object and keeps only the
 * reason, so a failed parse leaves no partial results.
 */
#include "tools/asm/CCodFile.h"

#include "common/TextUtil.h"

namespace zelt::asmfe {

using formats::CodChainFault;
using formats::CodDirectory;
using formats::CodFileReader;
using formats::CodLineEntry;
using formats::CodNameLayout;

bool CCodFile::Parse(std::span<const uint8_t> bytes, size_t nameEntrySize) {
    *this = CCodFile();
    // The reset above drops anything from an earlier Parse; keeping a copy of the bytes lets later
    // ProgramWord calls read blocks after the caller's buffer is gone.
    bytes_.assign(bytes.begin(), bytes.end());
    nameEntrySize_ = nameEntrySize;
    if (nameEntrySize != kEngineNameEntrySize && nameEntrySize != kWideNameEntrySize) {
        return Fail("unsupported file-name entry size");
    }
    if (bytes.size() < kCodBlockSize) {
        return Fail("the file is shorter than one block");
    }
    uint16_t block = 0;
    // block receives the block number where the chain went wrong, which the messages below quote.
    const CodChainFault fault = CodFileReader(bytes_).WalkDirectories(
        [this](const CodDirectory& directory) { return ReadDirectory(directory); }, block);
    if (fault == CodChainFault::Loop) {
        return Fail(Format("the directory chain returns to block %u", block));
    }
    if (fault == CodChainFault::BeyondEnd) {
        return Fail(Format("directory block %u lies beyond the end of the file", block));
    }
    return fault == CodChainFault::None;
}

bool CCodFile::ReadDirectory(const CodDirectory& directory) {
    directories_.push_back(directory.block);
    // Only the first directory in the chain carries the processor name.
    if (directory.position == 0) {
        processor_ = formats::CodText(directory.bytes, coddir::kProcessor, coddir::kProcessorSize);
    }
    ReadCodeIndex(directory);
    return ReadNameTable(directory) && ReadLineTable(directory);
}

void CCodFile::ReadCodeIndex(const CodDirectory& directory) {
    // Index slot i covers one block of bytes from the directory's address base, so slot 3 starts
    // at base + 1536. Zero entries and blocks beyond the file are skipped.
    for (size_t i = 0; i < formats::kCodCodeIndexEntries; ++i) {
        const uint16_t number = directory.CodeBlock(i);
        if (number != 0 && !Block(number).empty()) {
            const uint32_t start =
                directory.AddressBase() + static_cast<uint32_t>(i * kCodBlockSize);
            codeBlocks_[start] = number;
        }
    }
}

bool CCodFile::ReadNameTable(const CodDirectory& directory) {
    // A first block of zero means the directory has no name table.
    if (directory.nameFirst == 0) {
        return true; // this directory carries no names
    }
    if (!ClaimTableBlocks(directory.nameFirst, directory.nameLast, "file-name table")) {
        return false;
    }
    const CodNameLayout layout =
        nameEntrySize_ == kEngineNameEntrySize ? CodNameLayout::Engine : CodNameLayout::Wide;
    // The counter is 32-bit, so a table ending at block 65535 still lets the loop terminate.
    for (uint32_t number = directory.nameFirst; number <= directory.nameLast; ++number) {
        for (std::string& name :
             CodFileReader::NameEntries(Block(static_cast<uint16_t>(number)), layout)) {
            fileNames_.push_back(std::move(name));
        }
    }
    return true;
}

bool CCodFile::ReadLineTable(const CodDirectory& directory) {
    if (directory.lineFirst == 0) {
        return true;
    }
    if (!ClaimTableBlocks(directory.lineFirst, directory.lineLast, "line table")) {
        return false;
    }
    for (uint32_t number = directory.lineFirst; number <= directory.lineLast; ++number) {
        std::span<const uint8_t> block = Block(static_cast<uint16_t>(number));
        for (size_t i = 0; i < formats::kCodLineEntriesPerBlock; ++i) {
            const CodLineEntry entry = CodFileReader::LineEntry(block, i, directory.AddressBase());
            // Entries with zero flags are unused and are skipped.
            if (entry.flags != 0) {
                lines_.push_back(CodLine{entry.fileIndex, entry.flags, entry.line, entry.address});
            }
        }
    }
    return true;
}

bool CCodFile::CheckRange(uint16_t first, uint16_t last, const char* what) {
    if (last < first) {
        return Fail(Format("the %s ends before it starts (blocks %u to %u)", what, first, last));
    }
    // Block gives an empty span past the file's end; since first is not after last, testing last
    // covers the whole range.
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
        // insert reports a block already taken, by this table or another one.
        if (!tableBlocks_.insert(static_cast<uint16_t>(number)).second) {
            return Fail(Format("the %s reuses block %u", what, number));
        }
    }
    return true;
}

std::span<const uint8_t> CCodFile::Block(uint16_t number) const {
    return CodFileReader(bytes_).Block(number);
}

bool CCodFile::Fail(std::string reason) {
    *this = CCodFile();
    error_ = std::move(reason);
    return false;
}

std::optional<uint16_t> CCodFile::ProgramWord(uint32_t address) const {
    // Finds the start of the code block: address 1030 gives start 1024 and the word at offset 6.
    // Odd addresses and addresses without a code block give nullopt.
    const uint32_t start = address - address % kCodBlockSize;
    auto found = codeBlocks_.find(start);
    if (found == codeBlocks_.end() || address % 2 != 0) {
        return std::nullopt;
    }
    return ReadU16(Block(found->second), address - start);
}

std::optional<CodLine> CCodFile::FindCodeLine(uint32_t fileIndex, uint32_t line) const {
    // A linear scan, so the first matching record in table order wins.
    for (const CodLine& record : lines_) {
        if (record.flags == kCodeLineFlags && record.fileIndex == fileIndex &&
            record.line == line) {
            return record;
        }
    }
    return std::nullopt;
}

} // namespace zelt::asmfe
