/*
 * Copies the simulator's decode rows into this front end's row type at compile time. Words are
 * decoded by a linear search in the same order, so the first matching row wins, as the simulator's
 * table orders them.
 */
#include "tools/asm/InstructionTable.h"

#include "simulator/InstructionRows.h"

#include <array>

namespace zelt::asmfe {
namespace {

// The simulator's decode rows, taken over as they are: one table for both.
constexpr std::array<InstructionRow, pemsim::kInstructionRowCount> BuildRows() {
    std::array<InstructionRow, pemsim::kInstructionRowCount> rows{};
    for (int i = 0; i < pemsim::kInstructionRowCount; ++i) {
        const pemsim::InstructionRowData& data = pemsim::kInstructionRowData[i];
        // The simulator stores extendedOnly as a number, and any nonzero value marks the row.
        rows[i] = InstructionRow{data.mnemonic, data.mask, data.pattern, data.words,
                                 data.extendedOnly != 0};
    }
    return rows;
}

constexpr std::array<InstructionRow, pemsim::kInstructionRowCount> kRows = BuildRows();

} // namespace

std::span<const InstructionRow> InstructionRows() {
    return kRows;
}

// Rows are tried in table order, so a general row placed after a specific one never hides it.
const InstructionRow* DecodeInstruction(uint16_t word) {
    for (const InstructionRow& row : kRows) {
        if ((word & row.mask) == row.pattern) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace zelt::asmfe
