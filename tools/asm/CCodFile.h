// Reader of the debug information file (".cod"): 512-byte blocks, a chain of
// directory blocks, a file-name table, a line table and the code blocks.
//
// Two name-table layouts exist: the assembler engine writes 64-byte entries
// (eight to a block, a length byte and the name), the system's debugger reads
// 256-byte entries (two to a block, the name from the second byte up to a
// zero). The reader takes the layout as a parameter; everything else is the
// same. Parsing works on bytes in memory and never trusts a block number: a
// block outside the file, a loop in the directory chain or a table that runs
// backwards is a clean refusal with a reason.
//
// Ownership: a CCodFile owns copies of everything it read. Not thread-safe;
// one object per reader.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace zelt::asmfe {

inline constexpr size_t kCodBlockSize = 512;       // bytes
inline constexpr size_t kEngineNameEntrySize = 64; // the engine's name entries
inline constexpr size_t kWideNameEntrySize = 256;  // the debugger's name entries
inline constexpr uint8_t kCodeLineFlags = 0x80;    // a line that produced code

// Field offsets inside a directory block.
namespace coddir {
inline constexpr size_t kCodeIndex = 0; // 128 x u16: code block per 512 bytes
inline constexpr size_t kCompilerVersion = 331;
inline constexpr size_t kCompilerName = 351;
inline constexpr size_t kNameTableFirst = 430;
inline constexpr size_t kNameTableLast = 432;
inline constexpr size_t kLineTableFirst = 434;
inline constexpr size_t kLineTableLast = 436;
inline constexpr size_t kHighAddress = 439;
inline constexpr size_t kNextDirectory = 441;
inline constexpr size_t kProcessor = 454;
} // namespace coddir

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
    bool ReadDirectory(uint16_t block, bool first, uint16_t& next);
    bool ReadNameTable(std::span<const uint8_t> directory);
    bool ReadLineTable(std::span<const uint8_t> directory, uint32_t highAddress);
    void ReadCodeIndex(std::span<const uint8_t> directory, uint32_t highAddress);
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
uint16_t ReadU16(std::span<const uint8_t> bytes, size_t offset);
void WriteU16(std::span<uint8_t> bytes, size_t offset, uint16_t value);

} // namespace zelt::asmfe
