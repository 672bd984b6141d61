// The one reader of the ".cod" debug information files: 512-byte blocks, a
// chain of directory blocks from block 0, and per directory a code index, a
// file-name table and a line table. It decodes the layout; what a tool keeps
// of it (which lines, how strict with odd tables) stays with the tool.
//
// Block numbers read from the file are never trusted: a block outside the
// file is an empty span and a loop in the directory chain ends the walk with
// a fault, so any bytes give a bounded amount of work.
//
// Two name-table layouts exist: the assembler engine writes 64-byte entries
// (a length byte and the name), the system's debugger reads 256-byte entries
// (the name from the second byte up to a zero). Detect tells them apart per
// block and reads either up to the zero.
//
// Ownership: the reader holds a view of the bytes, which must outlive it.
// Stateless after construction; safe to share between threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zelt::formats {

inline constexpr size_t kCodBlockSize = 512;      // bytes
inline constexpr size_t kCodEngineNameEntry = 64; // the engine's name entries
inline constexpr size_t kCodWideNameEntry = 256;  // the debugger's name entries
inline constexpr size_t kCodLineEntriesPerBlock = 85;
inline constexpr size_t kCodCodeIndexEntries = 128; // code blocks, one per 512 program bytes
inline constexpr uint8_t kCodCodeLineFlags = 0x80;  // a line that produced code

// Field offsets inside a directory block; text fields with their size.
namespace coddir {
inline constexpr size_t kCodeIndex = 0; // 128 x u16
inline constexpr size_t kDate = 321, kDateSize = 7;
inline constexpr size_t kTime = 328, kTimeSize = 3;
inline constexpr size_t kCompilerVersion = 331, kCompilerVersionSize = 20;
inline constexpr size_t kCompilerName = 351, kCompilerNameSize = 12;
inline constexpr size_t kNotice = 363, kNoticeSize = 63;
inline constexpr size_t kNameTableFirst = 430;
inline constexpr size_t kNameTableLast = 432;
inline constexpr size_t kLineTableFirst = 434;
inline constexpr size_t kLineTableLast = 436;
inline constexpr size_t kHighAddress = 439;
inline constexpr size_t kNextDirectory = 441;
inline constexpr size_t kProcessor = 454, kProcessorSize = 8;
} // namespace coddir

enum class CodNameLayout { Engine, Wide, Detect };

// Little-endian u16 at `offset`; 0 where it does not fit in `bytes`.
uint16_t CodU16(std::span<const uint8_t> bytes, size_t offset);
// Writes a little-endian u16 where it fits.
void CodPutU16(std::span<uint8_t> bytes, size_t offset, uint16_t value);
// At most `size` characters from `offset`, up to the first zero.
std::string CodText(std::span<const uint8_t> bytes, size_t offset, size_t size);

struct CodDirectory {
    size_t position = 0; // in the chain: the first directory is 0
    uint16_t block = 0;
    std::span<const uint8_t> bytes;       // the whole block
    uint16_t highAddress = 0;             // the upper 16 bits of every address it describes
    uint16_t next = 0;                    // the next directory; 0 ends the chain
    uint16_t nameFirst = 0, nameLast = 0; // 0 first: no table
    uint16_t lineFirst = 0, lineLast = 0;

    uint32_t AddressBase() const { return uint32_t(highAddress) << 16; }
    // The code block holding program bytes [index * 512, index * 512 + 512), 0 for none.
    uint16_t CodeBlock(size_t index) const { return CodU16(bytes, coddir::kCodeIndex + 2 * index); }
};

struct CodLineEntry {
    uint8_t fileIndex = 0;
    uint8_t flags = 0;    // 0 for an unused entry
    uint16_t line = 0;    // as stored: the first line is 1
    uint32_t address = 0; // byte address, the directory's base included
};

enum class CodChainFault { None, Loop, BeyondEnd, Stopped };

class CodFileReader {
public:
    explicit CodFileReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t BlockCount() const { return bytes_.size() / kCodBlockSize; }
    // The whole block, or an empty span when it lies beyond the end.
    std::span<const uint8_t> Block(uint32_t number) const;

    // Visits every directory in chain order. Returns None at the end of the
    // chain; Loop or BeyondEnd (with `block` the offending number) on a bad
    // chain; Stopped when `visit` returned false.
    CodChainFault WalkDirectories(const std::function<bool(const CodDirectory&)>& visit,
                                  uint16_t& block) const;

    // The names of a name-table block up to the first empty one, trailing
    // blanks removed.
    static std::vector<std::string> NameEntries(std::span<const uint8_t> block,
                                                CodNameLayout layout);

    // Line entry `index` (below kCodLineEntriesPerBlock) of a line-table block.
    static CodLineEntry LineEntry(std::span<const uint8_t> block, size_t index,
                                  uint32_t addressBase);

private:
    std::span<const uint8_t> bytes_;
};

} // namespace zelt::formats
