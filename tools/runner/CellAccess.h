// The data cells of the runner's firmware tests: symbols of the debug file
// resolved to addresses, the values read from the simulator, and the texts
// that name them in messages, reports and traces.
#pragma once

#include "ide/debugger/CodSymbolTable.h"
#include "simulator/TargetOps.h"
#include "tools/runner/RunnerOptions.h"

#include <cstdint>
#include <string>

namespace pemsim_run {

// Gives a cell named by a symbol its address: first the debug file's symbol
// (looked up in upper case), then W, WREG, STATUS and BSR. False with `error`
// set for an unknown name or a value that runs past the data memory.
bool ResolveCell(CellRef* cell, const zelt::CodSymbolTable& symbols, std::string* error);
// The same for a breakpoint's label (a program byte address).
bool ResolveLabel(RunnerBreakpoint* breakpoint, const zelt::CodSymbolTable& symbols,
                  std::string* error);

// The cell's value as an unsigned number of cell.bytes bytes (PC: the
// program counter).
uint64_t ReadCell(const TargetOps& ops, const CellRef& cell);
// The value of a data cell whose bytes start at `bytes`.
inline uint64_t AssembleCell(const uint8_t* bytes, const CellRef& cell) {
    if (cell.bytes == 1) {
        return bytes[0];
    }
    uint64_t value = 0;
    for (int i = 0; i < cell.bytes; ++i) {
        value = value << 8 | (cell.bigEndian ? bytes[i] : bytes[cell.bytes - 1 - i]);
    }
    return value;
}

// "0x1234 (4660)": hexadecimal with as many digits as the cell has, and decimal.
std::string FormatCellValue(uint64_t value, uint8_t bytes);

} // namespace pemsim_run
