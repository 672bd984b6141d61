// The LCD data under the model: element references and the cell checks,
// the ".lcd" file, the segment map, the display state and the Setting.ini
// section.
#include "ide/settings/CSettingIni.h"
#include "ide/debugger/lcd/CLcdDisplay.h"
#include "ide/debugger/lcd/LcdFile.h"
#include "ide/debugger/lcd/LcdReference.h"
#include "ide/debugger/lcd/LcdSettings.h"
#include "ide/debugger/lcd/SegmentMap.h"

#include "common/settings/SettingsText.h"

#include <gtest/gtest.h>

#include <string>

namespace zelt {
namespace {

// Both lines are shown, on an 8 x 8 grid unless com and seg are given.
LcdSettings TwoLines(int digits1, int symbols1, int digits2, int symbols2, int com = 8,
                     int seg = 8) {
    LcdSettings settings;
    settings.com = com;
    settings.seg = seg;
    settings.lines[0] = {1, digits1, symbols1};
    settings.lines[1] = {1, digits2, symbols2};
    return settings;
}

TEST(LcdReference, CellEditorAndImportChecks) {
    struct Case {
        const char* text;
        bool cellEditor; // with 6 digits and 4 symbols shown
        bool import;     // every piece, with the same totals
    };
    const Case cases[] = {
        {"1a,2b,l3", true, true},
        {"6H", true, true},
        {"6I", true, true},
        {"1J", false, false},
        {"7A", false, false},
        {"0A", false, true},
        {"L0", true, true},
        {"L4", true, true},
        {"L5", false, false},
        {"1A,,2B", true, true},
        {"", true, true},
        {"1A\xEF\xBC\x8C"
         "2B",
         false, false}, // full-width comma
        {"A", false, false},
        {"x1A", false, false},
        {"L", false, false},
        {"99999999999A", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsValidCellText(c.text, 6, 4), c.cellEditor);
        bool importValid = true;
        // Empty pieces are skipped, so "1A,,2B" and "" pass; every other piece must pass
        // IsValidImportPiece.
        for (std::string_view piece : SplitCell(c.text))
            importValid = importValid && (piece.empty() || IsValidImportPiece(piece, 6, 4));
        EXPECT_EQ(importValid, c.import);
    }
}

TEST(LcdSettingsFile, WithoutTheFileBothLinesAreHiddenOnAnEightByEightGrid) {
    // Nothing is loaded, so the defaults apply: 8 COM, 8 SEG, both lines hidden.
    CSettingIni file("unused");
    const LcdSettings settings = ReadLcdSettings(file);
    EXPECT_EQ(settings.com, 8);
    EXPECT_EQ(settings.seg, 8);
    EXPECT_FALSE(settings.lines[0].IsShown());
    EXPECT_FALSE(settings.lines[1].IsShown());
    EXPECT_EQ(settings.ShownDigitTotal(), 0);
    // Counts beyond the model's capacity are brought into it.
    file.LoadFromText("[LcdSetting]\nmCom=90\nmSeg=-4\nm_bState_1st=1\nm_iLcdAmout_1st=40\n");
    const LcdSettings clamped = ReadLcdSettings(file);
    EXPECT_EQ(clamped.com, 9);
    EXPECT_EQ(clamped.seg, 0);
    EXPECT_EQ(clamped.lines[0].digits, 16);
    LcdSettings written = TwoLines(3, 2, 1, 5, 9, 9);
    WriteLcdSettings(file, written);
    CSettingIni again("unused");
    // Written, turned into text and read back, the settings come back equal.
    again.LoadFromText(file.ToText());
    EXPECT_EQ(ReadLcdSettings(again), written);
}

TEST(LcdFile, ExportWritesTheDocumentedLayout) {
    LcdSettings settings = TwoLines(2, 2, 0, 0, 2, 2);
    settings.lines[1].shown = 0;
    LcdNames names;
    names[0] = "RUN";
    names[2] = "beyond the shown symbols";
    CLcdCellStore cells;
    cells.SetCell(0, 0, "1A");
    cells.SetCell(1, 1, "L1,2I");
    // The layout: heading, SEG then COM count, each line's state/Lcd/Edit, a separator, the names,
    // then the cells grouped by SEG in COM order, each group followed by a blank line. Empty cells
    // are still written as "= ".
    EXPECT_EQ(LcdFileText(";heading\n", settings, names, cells),
              ";heading\n"
              "C_Set_Seg_Num = 2\nC_Set_Com_Num = 2\n"
              "C_Set_1st_State = 1\nC_Set_1st_Lcd = 2\nC_Set_1st_Edit = 2\n"
              "C_Set_2nd_State = 0\nC_Set_2nd_Lcd = 0\nC_Set_2nd_Edit = 0\n"
              "\n;****************************************************\n"
              "C_L0 = RUN\n"
              "\n"
              "S0C0\t= 1A\nS0C1\t= \n\n"
              "S1C0\t= \nS1C1\t= L1,2I\n\n");
}

TEST(LcdFile, ExportThenImportRestoresSettingsCellsAndNames) {
    // Totals of 7 digits and 10 symbols, so "7I" and "L10" are valid only under these counts. (8,
    // 8) is the corner of the 9 x 9 grid.
    const LcdSettings settings = TwoLines(4, 4, 3, 6, 9, 9);
    LcdNames names;
    names[0] = "ADC";
    names[5] = "mV";
    names[9] = "LOW";
    CLcdCellStore cells;
    cells.SetCell(0, 0, "1A,2B");
    cells.SetCell(8, 8, "L10");
    cells.SetCell(4, 2, "7I,,L0");
    const std::string text = LcdFileText(";x\n", settings, names, cells);
    // Imported into empty names and cells, so everything compared must come from the text.
    const LcdImport imported = ImportLcdText(text, settings, LcdNames(), CLcdCellStore());
    ASSERT_TRUE(imported.complete) << imported.stopLine;
    EXPECT_EQ(imported.settings, settings);
    EXPECT_EQ(imported.names, names);
    EXPECT_EQ(imported.cells, cells);
}

TEST(LcdFile, ImportReadsLooselyAndStopsAtAnInvalidLine) {
    const LcdSettings current = TwoLines(6, 4, 0, 0);
    CLcdCellStore before;
    before.SetCell(8, 45, "kept: outside the part an import empties");
    before.SetCell(1, 1, "emptied");
    const std::string text = "; comment\n"
                             "c_set_1st_lcd=5 ; trailing comment\n"
                             "  s2C3 =  1a,l4  \n"
                             "S0C0 = 0A\n"
                             "C_l3 = SYM\n"
                             "S1C1 =\n"
                             "other = 1\n"
                             "S4C4 = 7A\n"
                             "S5C5 = 1B\n";
    const LcdImport imported = ImportLcdText(text, current, LcdNames(), before);
    EXPECT_FALSE(imported.complete);
    EXPECT_EQ(imported.stopLine, 8);
    EXPECT_EQ(imported.cells.Cell(3, 2), "1A,L4");
    EXPECT_EQ(imported.cells.Cell(0, 0), "0A");
    // "emptied" is cleared because it lies in the region an import empties; (8, 45) lies outside
    // it and survives.
    EXPECT_EQ(imported.cells.Cell(1, 1), "");
    EXPECT_EQ(imported.cells.Cell(5, 5), "");
    EXPECT_EQ(imported.cells.Cell(8, 45), "kept: outside the part an import empties");
    EXPECT_EQ(imported.names[3], "SYM");
    EXPECT_EQ(imported.settings.lines[0].digits, 5);

    const LcdImport unknownKey =
        ImportLcdText("C_Set_Bogus = 3\nS0C0 = 1A\n", current, LcdNames(), before);
    EXPECT_FALSE(unknownKey.complete);
    EXPECT_EQ(unknownKey.cells.Cell(0, 0), "");
    // The C between the numbers must be upper case.
    const LcdImport lowerC = ImportLcdText("S0c0 = 1A\n", current, LcdNames(), before);
    EXPECT_FALSE(lowerC.complete);
    // References are checked against the counts the file has set so far.
    const LcdImport larger =
        ImportLcdText("C_Set_2nd_Lcd = 4\nS0C0 = 10A\nS0C1 = 11A\n", current, LcdNames(), before);
    EXPECT_FALSE(larger.complete);
    EXPECT_EQ(larger.stopLine, 3);
    EXPECT_EQ(larger.cells.Cell(0, 0), "10A");
}

TEST(SegmentMap, ReadsDataLinesInOrderAndSkipsTheRest) {
    const std::string text = "; comment\n"
                             "[F80H]\t8\n"
                             "(F80H)\tS0C7\tS0C6\t-\tS12C4 ; pixel comment\n"
                             "not a data line\n"
                             "(F81)\t  S1C0\t\t\t\t\t\t\tS51C8\n"
                             "(F82)\tS52C0\tS0C9\tSxCy\tS3\n"
                             "(bad\tS0C0\n";
    // The comment, the bracketed header, the plain text and "(bad" are skipped, leaving 3 rows.
    const std::vector<SegmentRow> rows = ParseSegmentMap(text);
    ASSERT_EQ(rows.size(), 3u);
    // One address a row, "H" or not; a row keeps its place whatever its fields.
    EXPECT_EQ(SegmentMapAddresses(text), (std::vector<uint32_t>{0xF80, 0xF81, 0xF82}));
    EXPECT_TRUE(rows[0][0].bound);
    EXPECT_EQ(rows[0][0].com, 7);
    EXPECT_EQ(rows[0][1].com, 6);
    EXPECT_FALSE(rows[0][2].bound);
    EXPECT_EQ(rows[0][3].seg, 12);
    EXPECT_FALSE(rows[0][4].bound);
    EXPECT_EQ(rows[1][0].seg, 1);
    EXPECT_TRUE(rows[1][7].bound);
    EXPECT_EQ(rows[1][7].seg, 51);
    // Row 2: S52C0 is past SEG 51, S0C9 is past COM 8, and "SxCy" and "S3" have no COM number.
    for (const SegmentPixel& pixel : rows[2])
        EXPECT_FALSE(pixel.bound); // beyond 52 SEG or 9 COM, or no numbers
    std::string many;
    // Sixty rows are cut to the first 52, for both the rows and the addresses.
    for (int i = 0; i < 60; ++i)
        many += "(" + std::to_string(i) + ")\tS0C0\n";
    EXPECT_EQ(ParseSegmentMap(many).size(), 52u);
    EXPECT_EQ(SegmentMapAddresses(many).size(), 52u);
}

TEST(SegmentMap, PathOfTheProcessor) {
    // The installation's own maps: the LED chips have a second one.
    const std::string folder = ZELT_DIST_DIR;
    const std::string maps = folder + "/Cfg/Register/";
    // Only QX143 and QX144 with LED true get the "-LED" map. The chip name is matched by case, and
    // the folder may end with or without a slash.
    EXPECT_EQ(SegmentMapPath(folder + "/", "QX101", false), maps + "QX101.sc");
    EXPECT_EQ(SegmentMapPath(folder + "/", "QX101", true), maps + "QX101.sc");
    EXPECT_EQ(SegmentMapPath(folder, "QX143", true), maps + "QX143-LED.sc");
    EXPECT_EQ(SegmentMapPath(folder + "/", "QX144", true), maps + "QX144-LED.sc");
    EXPECT_EQ(SegmentMapPath(folder + "/", "QX144", false), maps + "QX144.sc");
    EXPECT_EQ(SegmentMapPath(folder + "/", "qx143", true), maps + "qx143.sc");
}

TEST(SegmentMap, TheInstalledMapsReadAsTheirLayouts) {
    std::string text;
    ASSERT_TRUE(ReadWholeFile(ZELT_DIST_DIR "/Cfg/Register/QX101.sc", text))
        << "build zelt_dist_files first";
    EXPECT_EQ(ParseSegmentMap(text).size(), 8u);
    ASSERT_TRUE(ReadWholeFile(ZELT_DIST_DIR "/Cfg/Register/QX143-LED.sc", text));
    EXPECT_EQ(ParseSegmentMap(text).size(), 5u);
}

// A map where byte i drives, bit b, the pixel SEG i / COM b (as the QX101's).
std::vector<SegmentRow> DiagonalMap(int bytes) {
    // Row i's pixels list COM 7 down to COM 0, all on SEG i, so byte i's bit c reaches COM c.
    std::vector<SegmentRow> rows(static_cast<size_t>(bytes));
    for (int i = 0; i < bytes; ++i)
        for (int k = 0; k < 8; ++k)
            rows[i][k] = {true, i, 7 - k};
    return rows;
}

TEST(LcdDisplay, EditModeLightsEverythingAndSimulationFollowsTheBytes) {
    const LcdSettings settings = TwoLines(2, 4, 1, 2);
    CLcdDisplay display(settings);
    EXPECT_TRUE(display.DigitAt(0, 0).lit[3]);
    EXPECT_TRUE(display.SymbolAt(1, 1).lit);
    CLcdCellStore cells;
    cells.SetCell(0, 0, "1A");       // byte 0 bit 0
    cells.SetCell(7, 0, "1H,2I");    // byte 0 bit 7
    cells.SetCell(1, 1, "L5");       // byte 1 bit 1: line 2's first symbol (4 on line 1)
    cells.SetCell(2, 1, "3G");       // byte 1 bit 2: digit 3 is line 2's first
    cells.SetCell(3, 1, "L9,9A,L0"); // names no element: binds nothing
    // Entering simulation binds the cells through the map and turns everything off until the first
    // Decode.
    display.EnterSimulation(DiagonalMap(8), cells);
    EXPECT_EQ(display.RowsInUse(), 8);
    EXPECT_FALSE(display.DigitAt(0, 0).lit[0]);

    const uint8_t first[] = {0x81, 0x06};
    // Byte 0 is 0x81, bits 0 and 7: digit 1 A, digit 1 H and digit 2 I. Byte 1 is 0x06, bits 1 and
    // 2: L5 and digit 3 G.
    display.Decode(first, 2);
    EXPECT_TRUE(display.StateValue(0, 0));
    EXPECT_TRUE(display.StateValue(0, 7));
    for (int j = 1; j < 7; ++j)
        EXPECT_FALSE(display.StateValue(0, j)) << j;
    EXPECT_TRUE(display.DigitAt(0, 0).lit[0]);
    EXPECT_TRUE(display.DigitAt(0, 0).lit[7]);
    EXPECT_TRUE(display.DigitAt(0, 1).lit[8]);
    EXPECT_TRUE(display.DigitAt(0, 1).lit[9]);
    EXPECT_TRUE(display.SymbolAt(1, 0).lit);
    EXPECT_TRUE(display.DigitAt(1, 0).lit[6]);
    EXPECT_FALSE(display.DigitAt(0, 1).lit[0]);
    EXPECT_FALSE(display.SymbolAt(0, 0).lit);

    // A null sample of length 0 turns every element off.
    display.Decode(nullptr, 0); // no bytes: everything off
    EXPECT_FALSE(display.DigitAt(0, 0).lit[0]);
    EXPECT_FALSE(display.SymbolAt(1, 0).lit);

    // Back in edit mode everything is lit again.
    display.EnterEditMode();
    EXPECT_TRUE(display.DigitAt(1, 0).lit[2]);
}

TEST(LcdDisplay, TheLastBitBoundToAnElementWinsAndAMissingMapBindsNothing) {
    CLcdDisplay display(TwoLines(1, 0, 0, 0));
    CLcdCellStore cells;
    // The same element, digit 1 A, is bound from row 0 and from row 1.
    cells.SetCell(0, 0, "1A");
    cells.SetCell(0, 1, "1A");
    display.EnterSimulation(DiagonalMap(2), cells);
    const uint8_t onlyFirst[] = {0x01, 0x00};
    // Rows are decoded in order, so row 1's clear bit overrides row 0's set one; only row 1's bit
    // decides.
    display.Decode(onlyFirst, 2);
    EXPECT_FALSE(display.DigitAt(0, 0).lit[0]);
    const uint8_t onlySecond[] = {0x00, 0x01};
    display.Decode(onlySecond, 2);
    EXPECT_TRUE(display.DigitAt(0, 0).lit[0]);

    // With an empty map no row exists, so even all-ones bytes light nothing.
    display.EnterSimulation({}, cells);
    const uint8_t all[] = {0xFF, 0xFF};
    display.Decode(all, 2);
    EXPECT_FALSE(display.DigitAt(0, 0).lit[0]);
    EXPECT_EQ(display.RowsInUse(), 0);
}

TEST(LcdDisplay, AShortSampleLeavesTheRowsItDoesNotReach) {
    CLcdDisplay display(TwoLines(2, 0, 0, 0));
    CLcdCellStore cells;
    cells.SetCell(0, 0, "1A");
    cells.SetCell(0, 1, "2A");
    display.EnterSimulation(DiagonalMap(2), cells);
    const uint8_t both[] = {0x01, 0x01};
    display.Decode(both, 2);
    // A one-byte sample updates row 0 only; row 1 keeps its earlier lit state.
    const uint8_t one[] = {0x00};
    display.Decode(one, 1);
    EXPECT_FALSE(display.DigitAt(0, 0).lit[0]);
    EXPECT_TRUE(display.DigitAt(0, 1).lit[0]);
}

} // namespace
} // namespace zelt
