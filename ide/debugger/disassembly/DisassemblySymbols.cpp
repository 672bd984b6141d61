/*
 * Builds the disassembler's name tables from a debug file's symbols, keeping labels and
 * file-register names and leaving every other constant as a number.
 */
#include "ide/debugger/disassembly/DisassemblySymbols.h"

#include "common/formats/CodSymbolReader.h"

namespace zelt {

pemsim::DisassemblySymbols DisassemblySymbolsOfCod(std::span<const uint8_t> codBytes) {
    pemsim::DisassemblySymbols result;
    for (const formats::CodSymbol& symbol : formats::ReadCodSymbols(codBytes)) {
        if (symbol.kind == formats::kCodLabel) {
            result.labels.emplace(symbol.value, symbol.name);
        } else if (symbol.value <= 0xFFF &&
                   (symbol.kind == formats::kCodVariable || symbol.value >= 0xF50)) {
            // A register name needs a value no higher than 0xFFF and must be a variable or lie at
            // 0xF50 or above, so a constant of another kind with value 0x20 stays unnamed.
            result.registers.emplace(symbol.value, symbol.name);
        }
    }
    return result;
}

} // namespace zelt
