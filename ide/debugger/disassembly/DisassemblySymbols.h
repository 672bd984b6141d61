// The debug file's symbols as the disassembler names addresses: labels for
// program addresses, and register names for the cells a file operand can
// name without BSR (the special function registers, 0xF50 and up, and CBLOCK
// variables). Other constants stay numbers: their values are as often bit
// numbers or counts as addresses. Shared by the disassembly pane and
// pemsim-run --disassemble, so that both name the same things.
//
// No Qt; any thread.
#pragma once

#include "simulator/CDisassembler.h"

#include <cstdint>
#include <span>

namespace zelt {

// From the bytes of a debug file; empty for bytes that are no debug file.
pemsim::DisassemblySymbols DisassemblySymbolsOfCod(std::span<const uint8_t> codBytes);

} // namespace zelt
