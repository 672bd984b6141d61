// The eight counts of the LCD model, kept in Setting.ini section
// "LcdSetting": the truth table's COM and SEG counts and, for each of the
// two display lines, whether it is shown and its digits and symbols. COM =
// SEG = 9 is LED mode. Plain data.
#pragma once

#include <array>

namespace zelt {

class CSettingIni;

// Capacities of the data model.
inline constexpr int kLcdMaxCom = 9;
inline constexpr int kLcdMaxSeg = 52;
inline constexpr int kLcdMaxDigits = 16;  // a line
inline constexpr int kLcdMaxSymbols = 16; // a line
inline constexpr int kLcdMaxNames = 32;
inline constexpr int kLcdMaxRows = 52; // state-table rows (display-RAM bytes)
inline constexpr int kLedCount = 9;

struct LcdLineSettings {
    int shown = 8;   // the line is drawn when this is 1
    int digits = 8;  // 0-16
    int symbols = 8; // 0-16

    bool IsShown() const { return shown == 1; }
    bool operator==(const LcdLineSettings&) const = default;
};

struct LcdSettings {
    int com = 8; // 0-9
    int seg = 8; // 0-52
    std::array<LcdLineSettings, 2> lines{};

    bool IsLedMode() const { return com == kLedCount && seg == kLedCount; }
    // A hidden line counts as having no digits and no symbols.
    int ShownDigits(int line) const { return lines[line].IsShown() ? lines[line].digits : 0; }
    int ShownSymbols(int line) const { return lines[line].IsShown() ? lines[line].symbols : 0; }
    int ShownDigitTotal() const { return ShownDigits(0) + ShownDigits(1); }
    int ShownSymbolTotal() const { return ShownSymbols(0) + ShownSymbols(1); }
    // Whether shown or not, as the import checks them.
    int ConfiguredDigitTotal() const { return lines[0].digits + lines[1].digits; }
    int ConfiguredSymbolTotal() const { return lines[0].symbols + lines[1].symbols; }

    // Counts brought into the model's capacity (a file may hold anything).
    LcdSettings Clamped() const;

    bool operator==(const LcdSettings&) const = default;
};

inline constexpr const char* kLcdSettingSection = "LcdSetting";

// A missing key reads as 8, so that without the file both lines are hidden.
LcdSettings ReadLcdSettings(const CSettingIni& file);
void WriteLcdSettings(CSettingIni& file, const LcdSettings& settings);

} // namespace zelt
