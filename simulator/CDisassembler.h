// Program memory as assembler text, decoded with the simulator's own
// instruction rows (InstructionRows.h): a word disassembles to the row the
// simulator would execute, with the row's word count, so the two can never
// disagree. The text is in the assembler's syntax (lower-case mnemonics,
// W/F, ACCESS/BANKED and FAST as the chip include files define them) and
// assembles back into the same words; a word that decodes to no row, or
// whose unused bits the assembler cannot write (MOVLB with bits 7..4 set, the
// all-ones NOP), is written as "dw" with the instruction it executes as a
// comment.
//
// Symbols come from the caller: labels for program addresses (the line's own
// label, branch and call targets) and names of data addresses for file
// register operands that do not depend on BSR.
//
// No dependencies beyond the rows; immutable after SetSymbols; any thread.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace pemsim {

struct DisassemblySymbols {
    std::map<uint32_t, std::string> labels;    // program byte address -> label
    std::map<uint32_t, std::string> registers; // data address 0x000-0xFFF -> name
};

struct DisassembledLine {
    uint32_t address = 0; // byte address of the first word
    uint8_t words = 1;    // 1 or 2
    uint16_t word[2] = {0, 0};
    bool decoded = false; // false: no row takes the word ("dw")
    std::string label;    // the label at `address`, or empty
    std::string mnemonic;
    std::string operands;
    std::string comment; // without the ";"

    // "mnemonic operands ; comment", as a line of source without its label.
    std::string Text() const;
};

class CDisassembler {
public:
    explicit CDisassembler(bool extendedInstructions) : extended_(extendedInstructions) {}

    // The symbols to use; null or empty: numbers only. Borrowed: must outlive the calls.
    void SetSymbols(const DisassemblySymbols* symbols) { symbols_ = symbols; }

    // The instruction at `address` made of `word` and, when its row has two
    // words, `next`.
    DisassembledLine Line(uint32_t address, uint16_t word, uint16_t next) const;
    // Every instruction of `program` (little-endian bytes from `base`, an
    // even address); a two-word instruction cut off at the end takes 0xF000
    // as its second word.
    std::vector<DisassembledLine> Lines(std::span<const uint8_t> program, uint32_t base) const;

private:
    std::string Target(int64_t target, uint32_t address) const;
    std::string Register(uint32_t address) const;
    std::string FileOperand(uint16_t word) const;

    bool extended_;
    const DisassemblySymbols* symbols_ = nullptr;
};

} // namespace pemsim
