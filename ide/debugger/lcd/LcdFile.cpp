/*
 * Writes and reads the .lcd text form of the LCD model. LcdFileText writes the eight setting
 * lines, a separator comment, the non-empty symbol names and one S<seg>C<com> line per cell,
 * grouped by SEG. ImportLcdText starts from copies of the current state and empties the names and
 * an 8 by 42 block of cells. It then reads line by line: setting keys update counts, C_L keys fill
 * names, and S keys fill cells once their references pass the check against the totals read so
 * far. An unknown C key or an invalid S line stops the import at that line; keys that begin with
 * any other letter are skipped.
 */
#include "ide/debugger/lcd/LcdFile.h"

#include "common/TextUtil.h"
#include "ide/debugger/lcd/LcdReference.h"

#include <charconv>

namespace zelt {

namespace {

// The import empties this part of the store, as the grid it was made for.
constexpr int kImportClearedCom = 8;
constexpr int kImportClearedSeg = 42;

std::string_view CutComment(std::string_view line) {
    // Everything after the first semicolon is a comment, so the exported separator line reads as
    // empty.
    const size_t semicolon = line.find(';');
    return semicolon == std::string_view::npos ? line : line.substr(0, semicolon);
}

// The leading decimal number of `text`; `fallback` when there is none.
int LeadingNumber(std::string_view text, int fallback) {
    int value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // A leading plus is skipped because from_chars does not accept one; a minus is read as a
    // negative number.
    if (begin != end && *begin == '+')
        ++begin;
    const auto [stop, code] = std::from_chars(begin, end, value);
    // Trailing text is ignored, so "12 digits" reads as 12; no digits, or an overflow, returns the
    // fallback.
    return code == std::errc() && stop != begin ? value : fallback;
}

// Returns the field that a setting key names, matched without regard to case, or null when the key
// is none of the eight.
int* SettingOf(LcdSettings& settings, std::string_view key) {
    struct Entry {
        const char* key;
        int* value;
    };
    const Entry entries[] = {
        {"C_Set_Seg_Num", &settings.seg},
        {"C_Set_Com_Num", &settings.com},
        {"C_Set_1st_State", &settings.lines[0].shown},
        {"C_Set_1st_Lcd", &settings.lines[0].digits},
        {"C_Set_1st_Edit", &settings.lines[0].symbols},
        {"C_Set_2nd_State", &settings.lines[1].shown},
        {"C_Set_2nd_Lcd", &settings.lines[1].digits},
        {"C_Set_2nd_Edit", &settings.lines[1].symbols},
    };
    for (const Entry& entry : entries)
        if (EqualsIgnoreCase(key, entry.key))
            return entry.value;
    return nullptr;
}

// "S<seg>C<com>": the SEG and COM numbers, false when the key is not one.
bool ParsePixelKey(std::string_view key, int& seg, int& com) {
    // The search starts after the first character, which the caller has already checked; only an
    // upper-case C separates the numbers, so "S12C3" gives SEG 12 and COM 3 while "S12c3" fails.
    const size_t c = key.find('C', 1);
    if (c == std::string_view::npos)
        return false;
    auto whole = [](std::string_view digits, int& value) {
        // At most six digits, so from_chars stays within int range; a negative number or trailing
        // text fails.
        if (digits.empty() || digits.size() > 6)
            return false;
        const auto [end, code] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return code == std::errc() && end == digits.data() + digits.size() && value >= 0;
    };
    return whole(key.substr(1, c - 1), seg) && whole(key.substr(c + 1), com);
}

} // namespace

std::string LcdFileText(std::string_view heading, const LcdSettings& settings,
                        const LcdNames& names, const CLcdCellStore& cells) {
    std::string text(heading);
    text += Format("C_Set_Seg_Num = %d\nC_Set_Com_Num = %d\n", settings.seg, settings.com);
    text += Format("C_Set_1st_State = %d\nC_Set_1st_Lcd = %d\nC_Set_1st_Edit = %d\n",
                   settings.lines[0].shown, settings.lines[0].digits, settings.lines[0].symbols);
    text += Format("C_Set_2nd_State = %d\nC_Set_2nd_Lcd = %d\nC_Set_2nd_Edit = %d\n",
                   settings.lines[1].shown, settings.lines[1].digits, settings.lines[1].symbols);
    // A semicolon line of 52 asterisks, which the import discards as a comment.
    text += "\n;" + std::string(52, '*') + "\n";
    // Only the names of shown symbols are written, at most 32; shown lines of 10 and 8 symbols
    // write the non-empty names among C_L0 to C_L17.
    const int symbolTotal = std::min(settings.ShownSymbolTotal(), kLcdMaxNames);
    for (int i = 0; i < symbolTotal; ++i)
        if (!names[i].empty())
            text += Format("C_L%d = ", i) + names[i] + "\n"; // appended whole: a name is any text
    text += "\n";
    for (int s = 0; s < settings.seg; ++s) {
        for (int c = 0; c < settings.com; ++c)
            text += Format("S%dC%d\t= ", s, c) + cells.Cell(c, s) + "\n";
        text += "\n";
    }
    return text;
}

LcdImport ImportLcdText(std::string_view text, const LcdSettings& current, const LcdNames& names,
                        const CLcdCellStore& cells) {
    // The inputs come by const reference and are copied here, so nothing the caller holds changes.
    LcdImport result{current, names, cells, false, 0};
    for (int c = 0; c < kImportClearedCom; ++c)
        for (int s = 0; s < kImportClearedSeg; ++s)
            result.cells.SetCell(c, s, std::string());
    for (std::string& name : result.names)
        name.clear();

    int lineNumber = 0;
    size_t start = 0;
    // The <= bound lets text without a final newline still yield its last line; a final newline
    // yields one more, empty line, which is skipped.
    while (start <= text.size()) {
        const size_t newline = text.find('\n', start);
        const std::string_view raw = text.substr(
            start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        start = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
        ++lineNumber;
        const std::string_view line = Trim(CutComment(raw));
        // The search starts at 1, so the key keeps at least one character for key.front() below.
        const size_t equals = line.find('=', 1);
        if (line.empty() || equals == std::string_view::npos)
            continue;
        const std::string_view key = TrimRight(line.substr(0, equals));
        const std::string_view value = TrimLeft(line.substr(equals + 1));
        // A key with no value is skipped rather than changing anything.
        if (value.empty())
            continue;
        const char first = key.front();
        if (first == 'C' || first == 'c') {
            if (int* setting = SettingOf(result.settings, key)) {
                *setting = LeadingNumber(value, *setting);
                continue;
            }
            if (key.size() > 3 && StartsWithIgnoreCase(key, "C_L")) {
                // An index that does not read, or falls outside 0..31, is dropped without stopping
                // the import.
                const int index = LeadingNumber(key.substr(3), -1);
                if (index >= 0 && index < kLcdMaxNames)
                    result.names[index] = std::string(value);
                continue;
            }
            // Any other key beginning with C stops the import here.
            result.stopLine = lineNumber;
            return result;
        }
        if (first == 'S' || first == 's') {
            // The counts as they stand at this line: a file's own settings
            // come first, so a file exported with more digits than the pane
            // has now still reads back.
            const LcdSettings counts = result.settings.Clamped();
            const int digitTotal = counts.ConfiguredDigitTotal();
            const int symbolTotal = counts.ConfiguredSymbolTotal();
            int seg = 0, com = 0;
            bool valid = ParsePixelKey(key, seg, com);
            // An empty piece ("1A,,2B") is what the cell editor keeps, so a
            // file it exported reads back.
            for (std::string_view piece : SplitCell(value))
                valid =
                    valid && (piece.empty() || IsValidImportPiece(piece, digitTotal, symbolTotal));
            if (!valid) {
                result.stopLine = lineNumber;
                return result;
            }
            // Example: "S3C2 = 1a,L4", with at least one digit and four symbols configured, stores
            // "1A,L4" in the cell at COM 2, SEG 3.
            result.cells.SetCell(com, seg, ToUpperAscii(value));
        }
    }
    // Settings are clamped only after a complete read; a stopped import returns them as read.
    result.settings = result.settings.Clamped();
    result.complete = true;
    return result;
}

} // namespace zelt
