// The truth table's cells: 9 x 52 texts indexed [COM][SEG], each a list of
// element references in upper case. Plain data.
#pragma once

#include "ide/debugger/lcd/LcdSettings.h"

#include <array>
#include <string>

namespace zelt {

class CLcdCellStore {
public:
    const std::string& Cell(int com, int seg) const;
    // Ignored outside the store.
    void SetCell(int com, int seg, std::string text);
    // Empties every cell at or beyond `com` rows or `seg` columns.
    void KeepInside(int com, int seg);
    void Clear();

    bool operator==(const CLcdCellStore&) const = default;

private:
    std::array<std::array<std::string, kLcdMaxSeg>, kLcdMaxCom> cells_;
};

} // namespace zelt
