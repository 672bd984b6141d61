// The decode rows of the 16-bit core as the assembler front end needs them:
// enough to tell, for a word the assembler produced, which instruction it is
// and whether that instruction exists only on the family with the extended
// instruction set. The rows and their order come from the simulator's decode
// table (simulator/InstructionRows.h), so a word decodes here exactly as the
// simulator decodes it (first match wins).
#pragma once

#include <cstdint>
#include <span>

namespace zelt::asmfe {

struct InstructionRow {
    const char* mnemonic; // upper case
    uint16_t mask;
    uint16_t pattern;
    uint8_t words;     // program words, 1 or 2
    bool extendedOnly; // present only on the family with the full set
};

// All 71 rows in decode order.
std::span<const InstructionRow> InstructionRows();

// The first row whose mask and pattern match `word`, or nullptr for a word
// that is no instruction.
const InstructionRow* DecodeInstruction(uint16_t word);

} // namespace zelt::asmfe
