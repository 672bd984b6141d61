// The display state of the LCD model: the elements of both lines (ten
// regions per digit, named symbols), the state table fed by the display-RAM
// bytes, and which state each element follows. In edit mode every element
// follows the display-all flag (lit); in simulation mode the elements named
// by the truth table follow the state-table values their bits drive.
// No painting here. GUI thread only; owned by the LCD model (CLcdModel).
#pragma once

#include "ide/debugger/lcd/CLcdCellStore.h"
#include "ide/debugger/lcd/LcdSettings.h"
#include "ide/debugger/lcd/SegmentMap.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zelt {

class CLcdDisplay {
public:
    static constexpr int kRegions = 10; // A-G, H (point), two colon dots
    static constexpr int kColonDot1 = 8;
    static constexpr int kColonDot2 = 9;
    // A state reference: a state-table value (row * 8 + j), or the display-all flag.
    static constexpr int kDisplayAll = -1;

    struct Digit {
        std::array<int, kRegions> state{};
        std::array<bool, kRegions> lit{};
    };
    struct Symbol {
        std::string name;
        int state = kDisplayAll;
        bool lit = true;
    };

    explicit CLcdDisplay(const LcdSettings& settings);

    const LcdSettings& Settings() const { return settings_; }
    bool IsSimulation() const { return simulation_; }
    bool DisplayAll() const { return displayAll_; }

    // Edit mode: every element lit. Simulation: bound elements follow the
    // state table, which starts all 0.
    void EnterEditMode();
    void EnterSimulation(const std::vector<SegmentRow>& map, const CLcdCellStore& cells);

    // The display-RAM bytes of one sample, one per row in use; no bytes turn
    // everything off. Recolours; painting is left to the caller's timer.
    void Decode(const uint8_t* bytes, size_t count);
    void ClearStates();
    void Recolour();

    int RowsInUse() const { return rowsInUse_; }
    bool StateValue(int row, int bit) const { return states_[row][bit]; }

    const Digit& DigitAt(int line, int index) const { return digits_[line][index]; }
    const Symbol& SymbolAt(int line, int index) const { return symbols_[line][index]; }
    void SetSymbolName(int line, int index, std::string name);
    // The names of the shown lines' symbols, in symbol order.
    std::vector<std::string> ShownSymbolNames() const;
    void SetShownSymbolNames(const std::vector<std::string>& names);

    // The line and index of element number n (from 1) over the shown lines.
    bool LocateDigit(int n, int& line, int& index) const;
    bool LocateSymbol(int n, int& line, int& index) const;

private:
    void PointAllAtDisplayAll();
    void Bind(int state, const std::string& cell);
    bool Value(int state) const;

    LcdSettings settings_;
    bool simulation_ = false;
    bool displayAll_ = true;
    int rowsInUse_ = 0;
    std::array<std::array<bool, 8>, kLcdMaxRows> states_{};
    std::array<std::array<Digit, kLcdMaxDigits>, 2> digits_{};
    std::array<std::array<Symbol, kLcdMaxSymbols>, 2> symbols_{};
};

} // namespace zelt
