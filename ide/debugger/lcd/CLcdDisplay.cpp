/*
 * Binds each display element to the state it follows, and recolours the elements from those
 * states. Edit mode points every element at the display-all flag. EnterSimulation first resets the
 * elements the same way. Then, for each map row and bit, it binds the elements named by that
 * pixel's truth-table cell to state row*8+bit. Decode fills the state table from the display-RAM
 * bytes, one byte per row, and Recolour copies each element's state value into its lit flag.
 */
#include "ide/debugger/lcd/CLcdDisplay.h"

#include "ide/debugger/lcd/LcdReference.h"

namespace zelt {

CLcdDisplay::CLcdDisplay(const LcdSettings& settings) : settings_(settings.Clamped()) {
    EnterEditMode();
}

void CLcdDisplay::PointAllAtDisplayAll() {
    for (auto& line : digits_)
        for (Digit& digit : line)
            digit.state.fill(kDisplayAll);
    for (auto& line : symbols_)
        for (Symbol& symbol : line)
            symbol.state = kDisplayAll;
}

void CLcdDisplay::EnterEditMode() {
    displayAll_ = true;
    simulation_ = false;
    PointAllAtDisplayAll();
    Recolour();
}

void CLcdDisplay::EnterSimulation(const std::vector<SegmentRow>& map, const CLcdCellStore& cells) {
    displayAll_ = false;
    // displayAll_ is already false here, so every element that stays pointed at the display-all
    // flag stays unlit.
    PointAllAtDisplayAll();
    simulation_ = true;
    rowsInUse_ = 0;
    for (const SegmentRow& row : map) {
        // Map rows beyond kLcdMaxRows are ignored. rowsInUse_ counts the rows taken, and Decode
        // reads only that many bytes.
        if (rowsInUse_ == kLcdMaxRows)
            break;
        for (int k = 0; k < 8; ++k) {
            const SegmentPixel& pixel = row[k];
            // The cell as the grid shows it: nothing outside its rows and columns.
            if (pixel.bound && pixel.com < settings_.com && pixel.seg < settings_.seg)
                Bind(rowsInUse_ * 8 + k, cells.Cell(pixel.com, pixel.seg));
        }
        ++rowsInUse_;
    }
    // The state table starts all 0, so bound elements start unlit until the first Decode.
    ClearStates();
}

bool CLcdDisplay::LocateDigit(int n, int& line, int& index) const {
    const int first = settings_.ShownDigits(0);
    if (n >= 1 && n <= first) {
        line = 0;
        index = n - 1;
        return true;
    }
    if (n > first && n - first <= settings_.ShownDigits(1)) {
        line = 1;
        index = n - first - 1;
        return true;
    }
    return false;
}

bool CLcdDisplay::LocateSymbol(int n, int& line, int& index) const {
    const int first = settings_.ShownSymbols(0);
    if (n >= 1 && n <= first) {
        line = 0;
        index = n - 1;
        return true;
    }
    if (n > first && n - first <= settings_.ShownSymbols(1)) {
        line = 1;
        index = n - first - 1;
        return true;
    }
    return false;
}

void CLcdDisplay::Bind(int state, const std::string& cell) {
    if (cell.empty())
        return;
    for (std::string_view piece : SplitCell(cell)) {
        const std::optional<LcdReference> reference = ParseLcdReference(piece);
        if (!reference)
            continue;
        int line = 0, index = 0;
        // References to elements that the lines do not have bind nothing.
        if (reference->kind == LcdReference::Kind::Symbol) {
            if (LocateSymbol(reference->number, line, index))
                symbols_[line][index].state = state;
        } else if (LocateDigit(reference->number, line, index)) {
            Digit& digit = digits_[line][index];
            if (reference->kind == LcdReference::Kind::Region) {
                digit.state[reference->region] = state;
            } else {
                // Any other digit reference drives both colon dots together.
                digit.state[kColonDot1] = state;
                digit.state[kColonDot2] = state;
            }
        }
    }
}

void CLcdDisplay::Decode(const uint8_t* bytes, size_t count) {
    if (count == 0 || !bytes) {
        ClearStates();
        return;
    }
    for (int row = 0; row < rowsInUse_; ++row) {
        // A short sample leaves the rows it does not reach as they were.
        if (static_cast<size_t>(row) >= count)
            break;
        for (int j = 0; j < 8; ++j)
            states_[row][j] = (bytes[row] >> (7 - j)) & 1;
    }
    Recolour();
}

void CLcdDisplay::ClearStates() {
    for (auto& row : states_)
        row.fill(false);
    Recolour();
}

bool CLcdDisplay::Value(int state) const {
    if (state == kDisplayAll)
        return displayAll_;
    // A state is row*8+bit; for example, 13 reads row 1, bit 5.
    return states_[state / 8][state % 8];
}

void CLcdDisplay::Recolour() {
    for (int line = 0; line < 2; ++line) {
        for (Digit& digit : digits_[line])
            for (int r = 0; r < kRegions; ++r)
                digit.lit[r] = Value(digit.state[r]);
        for (Symbol& symbol : symbols_[line])
            symbol.lit = Value(symbol.state);
    }
}

void CLcdDisplay::SetSymbolName(int line, int index, std::string name) {
    if (line >= 0 && line < 2 && index >= 0 && index < kLcdMaxSymbols)
        symbols_[line][index].name = std::move(name);
}

std::vector<std::string> CLcdDisplay::ShownSymbolNames() const {
    std::vector<std::string> names;
    for (int line = 0; line < 2; ++line)
        for (int i = 0; i < settings_.ShownSymbols(line); ++i)
            names.push_back(symbols_[line][i].name);
    return names;
}

void CLcdDisplay::SetShownSymbolNames(const std::vector<std::string>& names) {
    size_t next = 0;
    for (int line = 0; line < 2; ++line)
        for (int i = 0; i < settings_.ShownSymbols(line); ++i)
            symbols_[line][i].name = next < names.size() ? names[next++] : std::string();
}

} // namespace zelt
