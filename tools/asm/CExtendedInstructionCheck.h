// Finds the instructions of the extended set in assembled code, for the
// family that does not have them. Every line record of the debug file that
// produced code is looked at: the word at its address is decoded with the
// core's table, and when the row is marked extended only and the source line
// is an instruction (not a data directive such as "data" or "db", whose words
// may look like anything), the line is reported.
//
// Source lines are read through a callback so that the check itself touches
// no files.
#pragma once

#include "tools/asm/CCodFile.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zelt::asmfe {

struct ExtendedInstructionUse {
    uint32_t fileIndex = 0;
    uint32_t line = 0;    // from 1
    uint32_t address = 0; // byte address
    std::string mnemonic; // upper case
};

class CExtendedInstructionCheck {
public:
    // Text of line `line` (from 1) of file `fileIndex`, if it can be read.
    using SourceLineReader =
        std::function<std::optional<std::string>(uint32_t fileIndex, uint32_t line)>;

    // Every use, in line-table order, each source line and address once.
    static std::vector<ExtendedInstructionUse> Find(const CCodFile& cod,
                                                    const SourceLineReader& readLine);

    // True when the source line emits data rather than an instruction.
    static bool IsDataLine(const std::string& sourceLine);
};

} // namespace zelt::asmfe
