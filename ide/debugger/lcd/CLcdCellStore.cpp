/*
 * Bounds-checked access to a fixed COM-by-SEG grid of cell texts: reading outside it gives one
 * shared empty string, and writing outside it does nothing.
 */
#include "ide/debugger/lcd/CLcdCellStore.h"

namespace zelt {

namespace {
const std::string kEmpty;
bool Inside(int com, int seg) {
    return com >= 0 && com < kLcdMaxCom && seg >= 0 && seg < kLcdMaxSeg;
}
} // namespace

const std::string& CLcdCellStore::Cell(int com, int seg) const {
    return Inside(com, seg) ? cells_[com][seg] : kEmpty;
}

void CLcdCellStore::SetCell(int com, int seg, std::string text) {
    if (Inside(com, seg))
        cells_[com][seg] = std::move(text);
}

// For example, KeepInside(3, 10) keeps only rows 0-2 and columns 0-9, and Clear() empties
// everything.
void CLcdCellStore::KeepInside(int com, int seg) {
    for (int c = 0; c < kLcdMaxCom; ++c)
        for (int s = 0; s < kLcdMaxSeg; ++s)
            if (c >= com || s >= seg)
                cells_[c][s].clear();
}

void CLcdCellStore::Clear() {
    KeepInside(0, 0);
}

} // namespace zelt
