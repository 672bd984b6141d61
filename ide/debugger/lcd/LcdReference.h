// Display-element references as the truth table's cells list them: "L"n for
// symbol n, d followed by A-H for a region of digit d, d followed by I for
// the colon of digit d. Cells hold comma-separated lists in upper case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelt {

struct LcdReference {
    enum class Kind { Symbol, Region, Colon };
    Kind kind = Kind::Symbol;
    int number = 0; // symbol n or digit d, from 1 (symbol 0 exists as a reference)
    int region = 0; // Region: 0 A ... 7 H
};

// The reference a piece names when binding: "L"n, or d and a last letter
// A-H, or d and any other last character for the colon. Nothing for an
// empty piece or one whose number does not read.
std::optional<LcdReference> ParseLcdReference(std::string_view piece);

// The cell editor's check: every piece is "L"/"l" and 0..symbolTotal, or
// 1..digitTotal followed by A-I / a-i, or empty. No full-width comma.
bool IsValidCellText(std::string_view text, int digitTotal, int symbolTotal);

// The import's check of one piece: "L"/"l" and 0..symbolTotal, or
// 0..digitTotal followed by A-I / a-i.
bool IsValidImportPiece(std::string_view piece, int digitTotal, int symbolTotal);

std::vector<std::string_view> SplitCell(std::string_view text);

} // namespace zelt
