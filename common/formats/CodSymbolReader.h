// The symbol table of a ".cod" debug file with each symbol's kind: the
// blocks named by the first directory's symbol-table fields, records of a
// name length, the name, a 16-bit kind and a 32-bit big-endian value. Labels
// (kind kCodLabel) carry program byte addresses; the assembler writes
// constants (EQU, SET) as kCodConstant and CBLOCK names as kCodVariable.
//
// Any bytes give a bounded amount of work: block numbers outside the file
// end the table, a record running past its block ends that block.
// Stateless; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zelt::formats {

inline constexpr uint16_t kCodVariable = 0x02;
inline constexpr uint16_t kCodLabel = 0x2E;
inline constexpr uint16_t kCodConstant = 0x2F;

struct CodSymbol {
    std::string name; // as written
    uint16_t kind = 0;
    uint32_t value = 0;
};

// The symbols in file order; none for a file without a table.
std::vector<CodSymbol> ReadCodSymbols(std::span<const uint8_t> bytes);

} // namespace zelt::formats
