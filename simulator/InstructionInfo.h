// One row of the decode table: a word matches the row when (word AND mask)
// equals pattern. The executor receives the operand bits (the word with the
// mask bits cleared) and carries the instruction out.
#pragma once

#include <cstdint>

namespace pemsim {

class CExecution;
struct InstructionInfo;

using Executor = int (*)(const InstructionInfo& row, CExecution& core, uint16_t operand);

struct InstructionInfo {
    const char* mnemonic; // for display; the simulator never prints it
    uint16_t mask;
    uint16_t pattern;
    uint8_t words;        // 1 or 2 program words
    uint8_t cycles;       // charged by executors that use the row's count
    uint8_t extendedOnly; // 1: exists only with extended instructions enabled
    Executor executor;

    bool Matches(uint16_t word) const { return (word & mask) == pattern; }
};

} // namespace pemsim
