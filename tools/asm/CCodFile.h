// Reader of the debug information file (".cod"): 512-byte blocks, a chain of
// directory blocks, a file-name table, a line table and the code blocks.
//
// Two name-table layouts exist: the assembler engine writes 64-byte entries
// (eight to a block, a length byte and the name), the system's debugger reads
// 256-byte entries (two to a block, the name from the second byte up to a
// zero). The reader takes the layout as a parameter; everything else is the
// same. The blocks are decoded by the shared reader (common/formats); this
// reader is the strict one: a block outside the file, a loop in the directory
// chain, a table that runs backwards or reuses a block is a clean refusal
// with a reason.
//
// Ownership: a CCodFile owns copies of everything it read. Not thread-safe;
// one object per reader.
#pragma once

#include "common/formats/CodFileReader.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace zelt::asmfe {

inline constexpr size_t kCodBlockSize = formats::kCodBlockSize;
inline constexpr size_t kEngineNameEntrySize = formats::kCodEngineNameEntry;
inline constexpr size_t kWideNameEntrySize = formats::kCodWideNameEntry;
inline constexpr uint8_t kCodeLineFlags = formats::kCodCodeLineFlags;
namespace coddir = formats::coddir;

struct CodLine {
    uint32_t fileIndex = 0; // position in FileNames()
    uint8_t flags = 0;
    uint32_t line = 0;    // as stored: the first line is 1
    uint32_t address = 0; // byte address, high address of the directory included
};

class CCodFile {
public:
    // Parses `bytes` with name entries of `nameEntrySize` bytes (64 or 256).
    // On failure returns false and Error() says why; the object is then empty.
    bool Parse(std::span<const uint8_t> bytes, size_t nameEntrySize);

    const std::string& Error() const { return error_; }
    const std::string& Processor() const { return processor_; }
    const std::vector<std::string>& FileNames() const { return fileNames_; }
    const std::vector<CodLine>& Lines() const { return lines_; }
    // Block numbers of every directory in chain order (the first is 0).
    const std::vector<uint16_t>& Directories() const { return directories_; }

    // The program word at an even byte address, if a code block holds it.
    std::optional<uint16_t> ProgramWord(uint32_t address) const;

    // The first line record with flags 0x80 for (file index, line), if any.
    std::optional<CodLine> FindCodeLine(uint32_t fileIndex, uint32_t line) const;

private:
    bool ReadDirectory(const formats::CodDirectory& directory);
    bool ReadNameTable(const formats::CodDirectory& directory);
    bool ReadLineTable(const formats::CodDirectory& directory);
    void ReadCodeIndex(const formats::CodDirectory& directory);
    bool CheckRange(uint16_t first, uint16_t last, const char* what);
    bool ClaimTableBlocks(uint16_t first, uint16_t last, const char* what);
    std::span<const uint8_t> Block(uint16_t number) const;
    bool Fail(std::string reason);

    std::vector<uint8_t> bytes_;
    std::set<uint16_t> tableBlocks_; // blocks already read as a name or line table
    size_t nameEntrySize_ = kEngineNameEntrySize;
    std::string error_;
    std::string processor_;
    std::vector<std::string> fileNames_;
    std::vector<CodLine> lines_;
    std::vector<uint16_t> directories_;
    std::map<uint32_t, uint16_t> codeBlocks_; // start address -> block number
};

// Little-endian field access shared by the reader and the writer.
inline uint16_t ReadU16(std::span<const uint8_t> bytes, size_t offset) {
    return formats::CodU16(bytes, offset);
}
inline void WriteU16(std::span<uint8_t> bytes, size_t offset, uint16_t value) {
    formats::CodPutU16(bytes, offset, value);
}

} // namespace zelt::asmfe
