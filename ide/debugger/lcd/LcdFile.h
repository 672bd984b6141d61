// The ".lcd" file: the LCD model's counts, the symbol names and the truth-table
// cells. Export writes the whole file; import reads it line by line and
// stops at the first invalid line, keeping what it read before.
#pragma once

#include "ide/debugger/lcd/CLcdCellStore.h"
#include "ide/debugger/lcd/LcdSettings.h"

#include <array>
#include <string>
#include <string_view>

namespace zelt {

using LcdNames = std::array<std::string, kLcdMaxNames>;

// `heading` is the first line in the user's language (text::LcdFileHeading).
std::string LcdFileText(std::string_view heading, const LcdSettings& settings,
                        const LcdNames& names, const CLcdCellStore& cells);

struct LcdImport {
    LcdSettings settings;  // as read (the counts not in the file keep their value)
    LcdNames names;        // emptied, then filled from the file
    CLcdCellStore cells;   // rows 0-7 and columns 0-41 emptied, then filled
    bool complete = false; // false when an invalid line stopped the import
    int stopLine = 0;      // 1-based line that stopped it
};

// Reads `text` over the current state: the references are checked against
// the digit and symbol totals (shown or not) of the settings as they stand
// at that line: `current` changed by the file's settings lines read so far.
LcdImport ImportLcdText(std::string_view text, const LcdSettings& current, const LcdNames& names,
                        const CLcdCellStore& cells);

} // namespace zelt
