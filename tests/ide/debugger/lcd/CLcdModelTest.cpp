// The LCD model without a pane and without a session: the chip's files, the
// display-RAM samples decoded into the lit elements in any order of Simu
// Mode, sample, import and project, the truth table's rules, and the files
// it keeps (".lcd" and its Setting.ini section) byte for byte.
#include "common/StringTable.h"
#include "common/settings/SettingsText.h"
#include "ide/debugger/lcd/CLcdModel.h"
#include "ide/settings/CSettingIni.h"
#include "tests/ide/debugger/lcd/LcdTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace zelt {
namespace {

// The example display table in the source tree; the tests only read and import it, and every
// export goes into the temporary folder instead.
const QString kExampleFile = QStringLiteral(ZELT_SOURCE_DIR "/examples/Display/QX101.lcd");

// A file that cannot be opened gives an empty array, so the byte-for-byte test asserts the bytes
// are not empty before it compares them.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the six digits of the first line read, and which symbols are lit.
std::string Shown(const CLcdModel& model) {
    std::string text = test::ShownNumber(model);
    for (int i = 0; i < model.Settings().ShownSymbols(0); ++i)
        if (model.Display().SymbolAt(0, i).lit)
            text += " " + model.Display().SymbolAt(0, i).name;
    return text;
}

// Each test gets its own temporary folder holding an installation, with only the QX101 segment map
// under Cfg/Register, and an empty project folder. Both go away with the fixture.
class LcdModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The import reasons below are matched against English text, so the language is fixed
        // before any model is made.
        SetCurrentLanguage(Language::English);
        ASSERT_TRUE(folder_.isValid());
        // An installation with the QX101's segment map and no display file.
        ASSERT_TRUE(QDir().mkpath(Install() + QStringLiteral("/Cfg/Register")));
        // Without this copy the model finds no segment map, DisplayRamAddresses is empty and a
        // sample binds nothing.
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZELT_DIST_DIR "/Cfg/Register/QX101.sc"),
                                Install() + QStringLiteral("/Cfg/Register/QX101.sc")));
        ASSERT_TRUE(QDir().mkpath(Project()));
    }

    // Both paths lie under folder_, so they are usable only after SetUp has checked that the
    // folder is valid.
    QString Install() const { return folder_.path() + QStringLiteral("/install"); }
    QString Project() const { return folder_.path() + QStringLiteral("/project"); }

    // The data memory as the example leaves it: the digit codes of "01785F"
    // and the symbol RUN at the chip's display RAM, read the way the session
    // samples it, through the addresses of the model's map.
    static std::vector<uint8_t> ExampleSample(const CLcdModel& model) {
        // A zeroed 4096-byte data memory. at() throws if a map address lies past its end, so a
        // wrong map fails the test instead of writing out of bounds.
        std::array<uint8_t, 4096> ram{};
        const std::vector<uint32_t> addresses = model.DisplayRamAddresses();
        // The codes go to the map's addresses in order, one each, and the loop stops at the
        // shorter of the two lists. With the QX101's eight addresses and seven codes, the eighth
        // address stays 0.
        const uint8_t codes[] = {0x3F, 0x06, 0x07, 0x7F, 0x6D, 0x71, 0x04};
        for (size_t i = 0; i < std::size(codes) && i < addresses.size(); ++i)
            ram.at(addresses[i]) = codes[i];
        // The sample is read back in the map's address order, so byte i of the sample belongs to
        // row i of the map.
        std::vector<uint8_t> sample;
        for (uint32_t address : addresses)
            sample.push_back(ram.at(address));
        return sample;
    }

    QTemporaryDir folder_;
};

// Only the modes and the samples decide what Shown reports here; no pane exists.
TEST_F(LcdModelTest, TheExamplesDigitCodesLightTheirSegmentsWithoutAPane) {
    CLcdModel model;
    model.SetInstallationFolder(Install());
    model.SetProject(QStringLiteral("QX101"), Project());
    // The QX101 map gives one address per row, 0xF80 to 0xF87, and these are known from the chip
    // alone, before any display file is imported.
    EXPECT_EQ(model.DisplayRamAddresses(),
              (std::vector<uint32_t>{0xF80, 0xF81, 0xF82, 0xF83, 0xF84, 0xF85, 0xF86, 0xF87}));
    model.SetDisplayFile(kExampleFile);
    ASSERT_TRUE(model.Import());
    // In edit mode every digit and symbol is lit, whatever sample the model holds.
    EXPECT_EQ(Shown(model), "888888 ADC mV RUN LOW") << "edit mode lights everything";
    model.SetSimulation(true);
    EXPECT_EQ(Shown(model), "??????") << "nothing is lit before a sample";
    model.TakeSample(ExampleSample(model));
    EXPECT_EQ(Shown(model), "01785F RUN");
    // After ClearDisplay the display reads as it did before any sample.
    model.ClearDisplay();
    EXPECT_EQ(Shown(model), "??????");
    // An empty sample and a return to edit mode: edit mode lights everything again, whatever the
    // last sample was.
    model.TakeSample({});
    model.SetSimulation(false);
    EXPECT_EQ(Shown(model), "888888 ADC mV RUN LOW");
}

// Each of the user's and the session's steps may come first: the model
// keeps the last sample and binds again when the chip or the table changes.
TEST_F(LcdModelTest, TheOrderOfSimuModeSampleImportAndProjectDoesNotMatter) {
    // The steps start in ascending enum order, so next_permutation begins at the first permutation
    // and visits all 4! = 24 orders before it returns false.
    enum Step { ChipStep, SimuStep, SampleStep, ImportStep };
    std::array<Step, 4> order{ChipStep, SimuStep, SampleStep, ImportStep};
    std::vector<uint8_t> sample;
    {
        CLcdModel chip;
        chip.SetInstallationFolder(Install());
        chip.SetProject(QStringLiteral("QX101"), Project());
        sample = ExampleSample(chip);
    }
    int orders = 0;
    do {
        // A fresh model for each order, so nothing carries over between orders; only the
        // installation folder is set before the steps.
        CLcdModel model;
        model.SetInstallationFolder(Install());
        std::string steps;
        for (Step step : order) {
            switch (step) {
            case ChipStep:
                model.SetProject(QStringLiteral("QX101"), Project());
                steps += "project ";
                break;
            case SimuStep:
                model.SetSimulation(true);
                steps += "simu ";
                break;
            case SampleStep:
                model.TakeSample(sample);
                steps += "sample ";
                break;
            case ImportStep:
                model.SetDisplayFile(kExampleFile);
                EXPECT_TRUE(model.Import());
                steps += "import ";
                break;
            }
        }
        // The steps string names the order that failed.
        EXPECT_EQ(Shown(model), "01785F RUN") << steps;
        ++orders;
    } while (std::next_permutation(order.begin(), order.end()));
    // 24 proves that every permutation ran.
    EXPECT_EQ(orders, 24);
}

// The installation has no INC/LCD file and the project has no copy yet, so ChipDisplayFile stays
// empty both without a chip and with one.
TEST_F(LcdModelTest, TheChipsDisplayFileIsTheProjectsCopyElseTheInstalledOne) {
    CLcdModel model;
    model.SetInstallationFolder(Install());
    EXPECT_TRUE(model.ChipDisplayFile().isEmpty()) << "no chip yet";
    model.SetProject(QStringLiteral("QX101"), Project());
    EXPECT_TRUE(model.ChipDisplayFile().isEmpty());
    EXPECT_TRUE(model.DisplayFile().isEmpty());

    // The installed display file lives in INC/LCD and is named after the chip.
    const QString installed = Install() + QStringLiteral("/INC/LCD/QX101.lcd");
    ASSERT_TRUE(QDir().mkpath(Install() + QStringLiteral("/INC/LCD")));
    ASSERT_TRUE(QFile::copy(kExampleFile, installed));
    model.SetProject(QStringLiteral("QX101"), Project());
    EXPECT_EQ(model.DisplayFile(), installed) << "imported when the session names the chip";
    EXPECT_EQ(model.Settings().lines[0].digits, 6);
    EXPECT_EQ(model.Cells().Cell(2, 6), "L3");

    // The user's edits to a table imported from that file stay.
    ASSERT_TRUE(model.SetCell(0, 7, "2H"));
    // A copy in the project folder, named after the chip, is reported as the chip's file as soon
    // as it exists, before SetProject is called again.
    const QString own = Project() + QStringLiteral("/QX101.lcd");
    ASSERT_TRUE(QFile::copy(kExampleFile, own));
    EXPECT_EQ(model.ChipDisplayFile(), own);
    // Re-naming the chip imports the project's copy, so cell (0, 7) holds what that file holds,
    // which is empty, and not the edit "2H".
    model.SetProject(QStringLiteral("QX101"), Project());
    EXPECT_EQ(model.DisplayFile(), own) << "the project's copy comes first";
    EXPECT_EQ(model.Cells().Cell(0, 7), "");

    // A file the user chose stays whatever the chip.
    model.SetDisplayFile(QStringLiteral("/chosen.lcd"));
    model.SetProject(QStringLiteral("QX101"), Project());
    EXPECT_EQ(model.DisplayFile(), QStringLiteral("/chosen.lcd"));
}

TEST_F(LcdModelTest, TheMapFileFollowsTheChipAndLedMode) {
    CLcdModel model;
    // The distribution folder is used directly, because it holds the installed QX143 display file.
    model.SetInstallationFolder(QStringLiteral(ZELT_DIST_DIR));
    EXPECT_TRUE(model.DisplayRamAddresses().empty()) << "no chip, no map";
    // The installed display file of this LED chip sets 9 COM and 9 SEG.
    model.SetProject(QStringLiteral("QX143"), Project());
    ASSERT_TRUE(model.Settings().IsLedMode());
    // LED mode selects the chip's "-LED" map, which has 5 data rows.
    EXPECT_TRUE(model.SegmentMapFile().endsWith(QStringLiteral("/Cfg/Register/QX143-LED.sc")));
    EXPECT_EQ(model.DisplayRamAddresses().size(), 5u);
    LcdSettings lcd = model.Settings();
    // Eight COM takes the settings out of LED mode, so the plain map is read again.
    lcd.com = 8;
    model.ApplySettings(lcd);
    EXPECT_TRUE(model.SegmentMapFile().endsWith(QStringLiteral("/Cfg/Register/QX143.sc")));
}

// New counts that switch the LED mode on or off read the other map.
TEST_F(LcdModelTest, NewCountsSwitchingTheLedModeReadTheOtherMap) {
    // Two small maps written for this test: the plain one has one data row and the LED one has
    // two, so the row count tells which map was read.
    const std::string maps = (Install() + QStringLiteral("/Cfg/Register/")).toStdString();
    const std::string row = "(F80H)\tS7C0\tS6C0\tS5C0\tS4C0\tS3C0\tS2C0\tS1C0\tS0C0\n";
    // The bracketed header line is not a data row; only the parenthesised rows count.
    ASSERT_TRUE(WriteFileAtomically(maps + "QX143.sc", "[F80H]\t1\n" + row));
    ASSERT_TRUE(WriteFileAtomically(maps + "QX143-LED.sc",
                                    "[F80H]\t2\n" + row + "(F81H)\tS7C1\t-\t-\t-\t-\t-\t-\t-\n"));
    CLcdModel model;
    model.SetInstallationFolder(Install());
    model.SetProject(QStringLiteral("QX143"), Project());
    // This installation has no display file, so QX143 starts in plain mode with the one-row map.
    ASSERT_FALSE(model.Settings().IsLedMode());
    EXPECT_EQ(model.DisplayRamAddresses().size(), 1u);
    LcdSettings lcd = model.Settings();
    for (const auto& [com, seg, rows] :
         {std::tuple{kLedCount, kLedCount, 2u}, std::tuple{kLedCount, 4, 1u}}) {
        lcd.com = com;
        lcd.seg = seg;
        model.ApplySettings(lcd);
        EXPECT_EQ(model.DisplayRamAddresses().size(), rows) << com << "x" << seg;
    }
}

TEST(LcdModel, TheCellRuleStoresUpperCaseAndDropsTheRest) {
    LcdSettings settings;
    settings.lines[0] = {1, 3, 3};
    CLcdModel model(settings);
    std::vector<std::pair<int, int>> changed;
    // Records every CellChanged, so the test can count how many edits were actually stored.
    QObject::connect(&model, &CLcdModel::CellChanged,
                     [&changed](int com, int seg) { changed.emplace_back(com, seg); });
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Traced with 3 digits and 3 symbols: lower case is stored in upper case; "0A" (digit 0), "4A"
    // (past 3 digits), "L4" (past L3) and the full-width comma are refused, and the cell keeps
    // "3I"; "" empties it.
    const Case cases[] = {
        {"1a,2b,l3", "1A,2B,L3"},
        {"3i", "3I"},
        {"0A", "3I"},
        {"4A", "3I"},
        {"L4", "3I"},
        {"1A\xEF\xBC\x8C"
         "2B",
         "3I"},
        {"", ""},
    };
    for (const Case& c : cases) {
        model.SetCell(2, 5, c.typed);
        EXPECT_EQ(model.Cells().Cell(2, 5), c.stored) << c.typed;
    }
    // Only "1A,2B,L3", "3I" and "" were stored, so three signals; refused text signals nothing.
    EXPECT_EQ(changed.size(), 3u) << "only what was stored is told";
    // COM 8 lies outside the 8 x 8 grid, so SetCell returns false.
    EXPECT_FALSE(model.SetCell(8, 0, "1A")) << "outside the 8 x 8 grid";
    model.SetSimulation(true);
    EXPECT_FALSE(model.SetCell(2, 5, "1A")) << "no edits while simulating";
    // Symbol names cannot be changed in simulation either; the name stays empty.
    model.SetSymbolName(0, 0, "RUN");
    EXPECT_EQ(model.Display().SymbolAt(0, 0).name, "");
}

TEST(LcdModel, NewCountsKeepTheCellsInsideBothGridsAndTheNamesInOrder) {
    CLcdModel model;
    model.SetDisplayFile(kExampleFile);
    ASSERT_TRUE(model.Import());
    int rebuilt = 0;
    // Counted only after the import, so the count covers the ApplySettings calls alone.
    QObject::connect(&model, &CLcdModel::Rebuilt, [&rebuilt] { ++rebuilt; });
    EXPECT_EQ(model.Display().SymbolAt(0, 2).name, "RUN");
    LcdSettings settings = model.Settings();
    settings.com = 4;
    settings.seg = 12;
    settings.lines[0].symbols = 3;
    model.ApplySettings(settings);
    EXPECT_EQ(rebuilt, 1);
    // Cell (3, 5) lies inside the new grid and stays. Symbol 2's name is below the new total of 3
    // and stays, and the display file is kept.
    EXPECT_EQ(model.Cells().Cell(3, 5), "6D");
    EXPECT_EQ(model.Cells().Cell(4, 5), ""); // outside the new grid
    EXPECT_EQ(model.Display().SymbolAt(0, 2).name, "RUN");
    EXPECT_EQ(model.DisplayFile(), kExampleFile);
    settings.com = 8;
    settings.lines[0].symbols = 4;
    model.ApplySettings(settings);
    // Growing back to 8 COM does not restore the dropped cell, and symbol 3's name, lost when the
    // total fell to 3, stays empty at 4.
    EXPECT_EQ(model.Cells().Cell(4, 5), "");            // dropped for good
    EXPECT_EQ(model.Display().SymbolAt(0, 3).name, ""); // beyond the smaller symbol total
}

TEST_F(LcdModelTest, ExportThenImportRestoresTheTableAndAMissingFileChangesNothing) {
    CLcdModel model;
    model.SetDisplayFile(kExampleFile);
    ASSERT_TRUE(model.Import());
    model.SetSymbolName(0, 1, "uA");
    ASSERT_TRUE(model.SetCell(0, 7, "l2"));
    const QString path = folder_.path() + QStringLiteral("/out.lcd");
    ASSERT_TRUE(model.ExportTo(path));
    // The table as exported, kept for comparison after the re-import.
    const CLcdCellStore cells = model.Cells();

    LcdSettings other = model.Settings();
    other.lines[0] = {1, 2, 1};
    model.ApplySettings(other);
    model.SetDisplayFile(path);
    ASSERT_TRUE(model.Import());
    EXPECT_EQ(model.Settings().lines[0].digits, 6);
    EXPECT_EQ(model.Cells(), cells);
    EXPECT_EQ(model.Display().SymbolAt(0, 1).name, "uA");
    EXPECT_EQ(model.Display().SymbolAt(0, 3).name, "LOW");
    // The export begins with the file's heading comment.
    EXPECT_TRUE(ReadBytes(path).startsWith(";****************LCD/LED simu setting"));

    model.SetDisplayFile(folder_.path() + QStringLiteral("/none.lcd"));
    QString reason;
    // A missing file fails with a reason and leaves the cells as they were. An export into a
    // folder that does not exist fails too.
    EXPECT_FALSE(model.Import(&reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("could not be opened"))) << reason.toStdString();
    EXPECT_EQ(model.Cells(), cells);
    EXPECT_FALSE(model.ExportTo(folder_.path() + QStringLiteral("/no/such/folder/x.lcd")));
}

TEST_F(LcdModelTest, AnImportStoppedByAnInvalidLineKeepsWhatItRead) {
    CLcdModel model;
    model.SetDisplayFile(kExampleFile);
    ASSERT_TRUE(model.Import());
    const QString partial = folder_.path() + QStringLiteral("/partial.lcd");
    QFile file(partial);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("C_Set_1st_Lcd = 2\nS0C0 = 2B\nCbogus = 1\nS1C1 = 1A\n");
    file.close();
    model.SetDisplayFile(partial);
    QString reason;
    EXPECT_FALSE(model.Import(&reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("only up to line 3"))) << reason.toStdString();
    // The cells read before the stop are kept, and the region an import empties stays empty. The
    // file's count of 2 digits is not taken: the model keeps its 6 digits and its symbol names.
    EXPECT_EQ(model.Cells().Cell(0, 0), "2B");
    EXPECT_EQ(model.Cells().Cell(1, 0), "") << "the part an import empties";
    EXPECT_EQ(model.Cells().Cell(1, 1), "");
    EXPECT_EQ(model.Settings().lines[0].digits, 6) << "the counts stay";
    EXPECT_EQ(model.Display().SymbolAt(0, 2).name, "RUN") << "so do the names";
}

// Stored files read and written back unchanged, byte for byte.
TEST_F(LcdModelTest, StoredDisplayFilesReadAndWriteByteIdentical) {
    // Both the example and a two-line fixture must go through import and export unchanged.
    for (const QString& stored :
         {kExampleFile,
          QStringLiteral(ZELT_SOURCE_DIR "/tests/ide/debugger/lcd/fixtures/TwoLines.lcd")}) {
        SCOPED_TRACE(stored.toStdString());
        const QByteArray bytes = ReadBytes(stored);
        ASSERT_FALSE(bytes.isEmpty());
        CLcdModel model;
        model.SetDisplayFile(stored);
        ASSERT_TRUE(model.Import());
        // FileText holds the whole file, heading comments included, exactly as it was read.
        EXPECT_EQ(model.FileText(), bytes.toStdString());
        const QString copy = folder_.path() + QStringLiteral("/copy.lcd");
        ASSERT_TRUE(model.ExportTo(copy));
        EXPECT_EQ(ReadBytes(copy), bytes);
    }
}

TEST_F(LcdModelTest, TheCountsGoBackToTheirSectionOfSettingIniWhenTheModelGoes) {
    const std::string path = (folder_.path() + QStringLiteral("/Setting.ini")).toStdString();
    // CRLF line ends and an unrelated section before [LcdSetting] both test that nothing outside
    // the counts is rewritten.
    const std::string stored = "[AdcSetting]\r\nm_fVref=1200\r\n\r\n"
                               "[LcdSetting]\r\nmCom=4\r\nmSeg=10\r\nm_bState_1st=1\r\n"
                               "m_iLcdAmout_1st=4\r\nm_iEditAmout_1st=5\r\nm_bState_2nd=0\r\n"
                               "m_iLcdAmout_2nd=3\r\nm_iEditAmout_2nd=6\r\n";
    ASSERT_TRUE(WriteFileAtomically(path, stored));
    // Each call loads the file anew, so every model sees what the one before it left on disk.
    const auto load = [&path] {
        CSettingIni file(path);
        file.Load();
        return file;
    };
    { CLcdModel unchanged(load()); }
    std::string text;
    ASSERT_TRUE(ReadWholeFile(path, text));
    EXPECT_EQ(text, stored);

    LcdSettings settings;
    {
        CLcdModel model(load());
        EXPECT_EQ(model.Settings().seg, 10);
        EXPECT_EQ(model.Settings().lines[1].symbols, 6);
        settings = model.Settings();
        settings.lines[0] = {1, 5, 7};
        settings.lines[1] = {0, 2, 2};
        settings.seg = 20;
        model.ApplySettings(settings);
    }
    // Read once the model has gone out of scope. Only the changed values differ; the order, the
    // line ends and [AdcSetting] stay.
    ASSERT_TRUE(ReadWholeFile(path, text));
    EXPECT_EQ(text, "[AdcSetting]\r\nm_fVref=1200\r\n\r\n"
                    "[LcdSetting]\r\nmCom=4\r\nmSeg=20\r\nm_bState_1st=1\r\n"
                    "m_iLcdAmout_1st=5\r\nm_iEditAmout_1st=7\r\nm_bState_2nd=0\r\n"
                    "m_iLcdAmout_2nd=2\r\nm_iEditAmout_2nd=2\r\n");
    // A third model loading the file gets back exactly the settings that were applied.
    EXPECT_EQ(CLcdModel(load()).Settings(), settings);
}

} // namespace
} // namespace zelt
