// ".lcd" import on arbitrary text: no crash or hang, counts within the
// model's capacity, and a complete import exported and imported again gives
// the same settings, names and cells, unless a cell names an element beyond
// the counts the file set after it (the export writes the counts first).
#include "ide/debugger/lcd/LcdFile.h"
#include "ide/debugger/lcd/LcdReference.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelt;
    LcdSettings current;
    current.lines[0] = {1, 16, 16};
    current.lines[1] = {1, 16, 16};
    current.com = 9;
    current.seg = 52;
    const LcdImport imported =
        ImportLcdText(std::string_view(reinterpret_cast<const char*>(data), size), current,
                      LcdNames(), CLcdCellStore());
    if (!imported.complete)
        return 0;
    const LcdSettings& s = imported.settings;
    if (s.com < 0 || s.com > kLcdMaxCom || s.seg < 0 || s.seg > kLcdMaxSeg)
        std::abort();
    // Names and cells hold only what fits the lines they belong to once
    // written, so compare what the export carries.
    const std::string text = LcdFileText(";\n", s, imported.names, imported.cells);
    const LcdImport again = ImportLcdText(text, current, LcdNames(), CLcdCellStore());
    if (!again.complete) {
        bool beyondCounts = false;
        for (int c = 0; c < s.com; ++c)
            for (int g = 0; g < s.seg; ++g)
                for (std::string_view piece : SplitCell(imported.cells.Cell(c, g)))
                    beyondCounts =
                        beyondCounts ||
                        (!piece.empty() && !IsValidImportPiece(piece, s.ConfiguredDigitTotal(),
                                                               s.ConfiguredSymbolTotal()));
        if (!beyondCounts)
            std::abort();
        return 0;
    }
    if (!(again.settings == s))
        std::abort();
    if (LcdFileText(";\n", again.settings, again.names, again.cells) != text)
        std::abort();
    return 0;
}
