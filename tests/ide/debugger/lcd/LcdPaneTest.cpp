// The LCD/LED pane as a user and the run loop drive it: the grid and its
// cell editor, the modes, the settings, import and export, display samples
// posted as window messages, and the drawing against baseline images.
#include "../adc/PaneTestSupport.h"

#include "common/StringTable.h"
#include "debugdriver/interface/WindowMessage.h"
#include "ide/debugger/lcd/CLCDGraph.h"
#include "ide/debugger/lcd/CLCDPanebar.h"
#include "ide/debugger/lcd/CLCDTable.h"
#include "ide/debugger/lcd/LcdMessages.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

namespace zelt {
namespace {

using test::WaitFor;

class LcdPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::Application();
        SetCurrentLanguage(Language::English);
        ASSERT_TRUE(folder_.isValid());
        // An installation with the segment maps and no display file, so
        // the pane starts without an imported table.
        const QString registers = folder_.path() + QStringLiteral("/install/Cfg/Register/");
        ASSERT_TRUE(QDir().mkpath(registers));
        const QDir maps(QStringLiteral(ZELT_DIST_DIR "/Cfg/Register"));
        for (const QString& map : maps.entryList({QStringLiteral("*.sc")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(maps.filePath(map), registers + map));
        Open();
    }

    void Open() {
        pane_ = std::make_unique<CLCDPanebar>(33046, "LCD/LED simu", SettingFile());
        pane_->SetInstallationFolder(folder_.path() + QStringLiteral("/install"));
        pane_->SetProject(QStringLiteral("QX101"), folder_.path());
        pane_->resize(1100, 500);
        pane_->show();
    }

    std::string SettingPath() const {
        return (folder_.path() + QStringLiteral("/Setting.ini")).toStdString();
    }
    // Setting.ini as the frame hands it to the panes: read from disk.
    CSettingIni SettingFile() const {
        CSettingIni file(SettingPath());
        file.Load();
        return file;
    }

    QString Header(int column) const {
        return pane_->Table()->Grid()->horizontalHeaderItem(column)->text();
    }

    // The display example's table: 6 digits and 4 symbols on line 1.
    void ImportExample() {
        pane_->Table()->SetPathText(QStringLiteral(ZELT_SOURCE_DIR "/examples/Display/QX101.lcd"));
        ASSERT_TRUE(pane_->Table()->Import());
        ASSERT_EQ(pane_->Settings().lines[0].digits, 6);
    }

    void PostBytes(const std::vector<uint8_t>& bytes) { pane_->OnData(bytes.data(), bytes.size()); }

    QTemporaryDir folder_;
    std::unique_ptr<CLCDPanebar> pane_;
};

TEST_F(LcdPaneTest, WithoutSettingIniThereIsNoBandAndAnEightByEightGrid) {
    EXPECT_FALSE(pane_->Graph()->isVisible());
    QTableWidget* grid = pane_->Table()->Grid();
    EXPECT_EQ(grid->rowCount(), 8);
    EXPECT_EQ(grid->columnCount(), 9);
    EXPECT_EQ(Header(0), QStringLiteral("SEG\\COM"));
    EXPECT_EQ(Header(8), QStringLiteral("SEG7"));
    EXPECT_EQ(grid->item(7, 0)->text(), QStringLiteral("COM7"));
    EXPECT_FALSE(pane_->IsSimulation());
    EXPECT_TRUE(pane_->Table()->ImportButton()->isEnabled());
}

TEST_F(LcdPaneTest, LedModeNamesTheGridAndTheMapFile) {
    LcdSettings settings = pane_->Settings();
    settings.com = settings.seg = 9;
    pane_->ApplySettings(settings);
    EXPECT_EQ(Header(0), QStringLiteral("LED+\\LED-"));
    EXPECT_EQ(Header(1), QStringLiteral("LED+0"));
    EXPECT_EQ(pane_->Table()->Grid()->item(8, 0)->text(), QStringLiteral("LED-8"));
    EXPECT_TRUE(pane_->SegmentMapFile().endsWith(QStringLiteral("/Cfg/Register/QX101.sc")));
    pane_->SetProject(QStringLiteral("QX143"), folder_.path());
    EXPECT_TRUE(pane_->SegmentMapFile().endsWith(QStringLiteral("/Cfg/Register/QX143-LED.sc")));
}

TEST_F(LcdPaneTest, TheCellEditorStoresUpperCaseAndDropsInvalidText) {
    LcdSettings settings = pane_->Settings();
    settings.lines[0] = {1, 3, 3};
    pane_->ApplySettings(settings);
    CLCDTable* table = pane_->Table();
    struct Case {
        const char* typed;
        const char* stored;
    };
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
        table->CommitCellText(2, 5, QString::fromUtf8(c.typed));
        EXPECT_EQ(table->CellText(2, 5), c.stored) << c.typed;
    }
}

TEST_F(LcdPaneTest, EditingACellAsAUserWithEnterAndTab) {
    LcdSettings settings = pane_->Settings();
    settings.lines[0] = {1, 4, 0};
    settings.com = 2;
    settings.seg = 2;
    pane_->ApplySettings(settings);
    QTableWidget* grid = pane_->Table()->Grid();
    auto openEditor = [grid]() -> QLineEdit* {
        for (QLineEdit* edit : grid->viewport()->findChildren<QLineEdit*>())
            if (edit->isVisible())
                return edit;
        return nullptr;
    };
    grid->setCurrentCell(1, 1);
    grid->editItem(grid->item(1, 1));
    QLineEdit* editor = openEditor();
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("4h"));
    QTest::keyClick(editor, Qt::Key_Tab); // after the last row: the top of the next column
    EXPECT_EQ(pane_->Table()->CellText(1, 0), "4H");
    ASSERT_TRUE(WaitFor([&] { return openEditor() != nullptr; }));
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), 2);
    editor = openEditor();
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("l0"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Enter commits from the event loop, after the editor has seen the key.
    EXPECT_TRUE(WaitFor([&] { return pane_->Table()->CellText(0, 1) == "L0"; }))
        << pane_->Table()->CellText(0, 1);
}

TEST_F(LcdPaneTest, ModesSwitchTheTableAndTheMenu) {
    QMenu* menu = pane_->ContextMenu();
    ASSERT_EQ(menu->actions().first()->text(), QStringLiteral("Simu Mode(&P)"));
    EXPECT_TRUE(menu->actions().last()->isEnabled());
    menu->actions().first()->trigger();
    EXPECT_TRUE(pane_->IsSimulation());
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Edit Mode(&P)"));
    EXPECT_FALSE(menu->actions().last()->isEnabled());
    CLCDTable* table = pane_->Table();
    EXPECT_FALSE(table->BrowseButton()->isEnabled());
    EXPECT_FALSE(table->ImportButton()->isEnabled());
    EXPECT_FALSE(table->ExportButton()->isEnabled());
    EXPECT_TRUE(table->ResetButton()->isEnabled());
    EXPECT_EQ(table->Grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    menu->actions().first()->trigger();
    EXPECT_FALSE(pane_->IsSimulation());
    EXPECT_TRUE(table->ImportButton()->isEnabled());
    EXPECT_FALSE(table->ResetButton()->isEnabled());
    EXPECT_TRUE(table->PathBox()->isReadOnly());
}

TEST_F(LcdPaneTest, PostedDisplaySamplesLightTheBoundElementsAndRepaint) {
    ImportExample();
    pane_->ToggleMode();
    ASSERT_TRUE(pane_->IsSimulation());
    EXPECT_EQ(pane_->Display().RowsInUse(), 8); // QX101.sc
    // SEG s is digit s + 1, bit b segment b: digit 1 shows "1" (B, C), L1 from SEG 6 bit 0.
    const std::vector<uint8_t> bytes = {0x06, 0x00, 0x00, 0x00, 0x00, 0x80, 0x01, 0x00};
    const int repaintsBefore = pane_->RepaintCount();
    PostBytes(bytes);
    ASSERT_TRUE(WaitFor([&] { return pane_->Display().DigitAt(0, 0).lit[1]; }));
    EXPECT_TRUE(pane_->Display().DigitAt(0, 0).lit[2]);
    EXPECT_FALSE(pane_->Display().DigitAt(0, 0).lit[0]);
    EXPECT_TRUE(pane_->Display().DigitAt(0, 5).lit[7]); // the point of digit 6
    EXPECT_TRUE(pane_->Display().SymbolAt(0, 0).lit);
    EXPECT_FALSE(pane_->Display().SymbolAt(0, 1).lit);
    ASSERT_TRUE(WaitFor([&] { return pane_->RepaintCount() > repaintsBefore + 1; }))
        << "the 120 ms repaint timer did not run";

    // "Display Data Reset" turns everything off.
    pane_->Table()->ResetButton()->click();
    EXPECT_FALSE(pane_->Display().DigitAt(0, 0).lit[1]);
    // Samples in edit mode are ignored.
    pane_->ToggleMode();
    pane_->OnData(bytes.data(), bytes.size());
    EXPECT_TRUE(pane_->Display().DigitAt(0, 0).lit[0]);
}

TEST_F(LcdPaneTest, SettingsKeepTheCellsInsideBothGridsAndTheNamesInOrder) {
    ImportExample();
    EXPECT_EQ(pane_->Display().SymbolAt(0, 2).name, "RUN");
    pane_->Table()->SetPathText(QStringLiteral("/kept/path.lcd"));
    LcdSettings settings = pane_->Settings();
    settings.com = 4;
    settings.seg = 12;
    settings.lines[0].symbols = 3;
    pane_->ApplySettings(settings);
    EXPECT_EQ(pane_->Table()->CellText(3, 5), "6D");
    EXPECT_EQ(pane_->Table()->CellText(4, 5), ""); // outside the new grid
    EXPECT_EQ(pane_->Table()->Grid()->columnCount(), 13);
    EXPECT_EQ(pane_->Display().SymbolAt(0, 2).name, "RUN");
    EXPECT_EQ(pane_->Table()->PathText(), QStringLiteral("/kept/path.lcd"));
    settings.com = 8;
    settings.lines[0].symbols = 4;
    pane_->ApplySettings(settings);
    EXPECT_EQ(pane_->Table()->CellText(4, 5), "");       // dropped for good
    EXPECT_EQ(pane_->Display().SymbolAt(0, 3).name, ""); // beyond the smaller symbol total
}

TEST_F(LcdPaneTest, ExportThenImportRestoresTheTable) {
    ImportExample();
    pane_->Graph()->EditSymbol(0, 1);
    ASSERT_TRUE(pane_->Graph()->NameEditor());
    pane_->Graph()->NameEditor()->setText(QStringLiteral("uA"));
    QTest::keyClick(pane_->Graph()->NameEditor(), Qt::Key_Tab); // stores and opens the next symbol
    EXPECT_EQ(pane_->Display().SymbolAt(0, 1).name, "uA");
    QTest::keyClick(pane_->Graph()->NameEditor(), Qt::Key_Return);
    pane_->Table()->CommitCellText(0, 7, QStringLiteral("l2"));

    const QString path = folder_.path() + QStringLiteral("/out.lcd");
    SendWindowMessage(HandleOf(pane_.get()), kLcdCollectNamesMessage, 0, 0);
    ASSERT_TRUE(pane_->Table()->ExportTo(path));
    const CLcdCellStore cells = pane_->Table()->GridCells();

    LcdSettings other = pane_->Settings();
    other.lines[0] = {1, 2, 1};
    pane_->ApplySettings(other);
    pane_->Table()->SetPathText(path);
    ASSERT_TRUE(pane_->Table()->Import());
    EXPECT_EQ(pane_->Settings().lines[0].digits, 6);
    EXPECT_EQ(pane_->Table()->GridCells(), cells);
    EXPECT_EQ(pane_->Display().SymbolAt(0, 1).name, "uA");
    EXPECT_EQ(pane_->Display().SymbolAt(0, 3).name, "LOW");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readLine().startsWith(";****************LCD/LED simu setting"));
}

TEST_F(LcdPaneTest, AMissingImportFileChangesNothingVisible) {
    ImportExample();
    pane_->Table()->SetPathText(folder_.path() + QStringLiteral("/none.lcd"));
    EXPECT_FALSE(pane_->Table()->Import());
    EXPECT_EQ(pane_->Table()->CellText(0, 0), "1A"); // the grid keeps showing its cells
}

// The Import button tells why nothing or only part was taken: a device, a
// missing file, a line the pane cannot take.
TEST_F(LcdPaneTest, ARefusedImportSaysWhy) {
    const QString partial = folder_.path() + QStringLiteral("/partial.lcd");
    QFile file(partial);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("S0C0 = 1A\nCbogus = 1\n");
    file.close();
    const struct {
        QString path;
        QString said;
    } cases[] = {
        {QStringLiteral("/dev/zero"), QStringLiteral("/dev/zero was not read: it is a device")},
        {folder_.path() + QStringLiteral("/none.lcd"), QStringLiteral("could not be opened")},
        {partial, QStringLiteral("only up to line 2")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        pane_->Table()->SetPathText(c.path);
        QString text;
        test::AnswerNextBox(QMessageBox::Ok, &text);
        pane_->Table()->ImportButton()->click();
        EXPECT_TRUE(test::WaitFor([&text] { return !text.isEmpty(); }));
        EXPECT_TRUE(text.contains(c.said)) << text.toStdString();
    }
}

TEST_F(LcdPaneTest, CountsGoBackToSettingIniWhenThePaneCloses) {
    LcdSettings settings = pane_->Settings();
    settings.lines[0] = {1, 5, 7};
    settings.lines[1] = {0, 2, 2};
    settings.seg = 20;
    pane_->ApplySettings(settings);
    pane_.reset();
    Open();
    EXPECT_EQ(pane_->Settings(), settings);
}

// The drawing of a few states against small baseline images. Set
// ZELT_UPDATE_BASELINES=1 to write the images anew after a deliberate change.
void CompareWithBaseline(const QImage& image, const char* name) {
    const QString path =
        QStringLiteral(ZELT_SOURCE_DIR "/tests/ide/debugger/lcd/baseline/") + QLatin1String(name);
    if (qEnvironmentVariableIsSet("ZELT_UPDATE_BASELINES")) {
        ASSERT_TRUE(image.save(path));
        return;
    }
    QImage expected(path);
    ASSERT_FALSE(expected.isNull()) << path.toStdString();
    expected = expected.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), expected.size()) << name;
    int different = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            different += image.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(different, 0) << name << ": " << different << " pixels differ";
}

TEST_F(LcdPaneTest, DrawingMatchesTheBaselines) {
    struct Case {
        const char* name;
        LcdLineSettings first;
        LcdLineSettings second;
        bool simulation;
    };
    // No symbol names: the baselines hold shapes only, not a machine's fonts.
    const Case cases[] = {
        {"edit-one-line.png", {1, 4, 4}, {0, 0, 0}, false},
        {"edit-two-lines.png", {1, 3, 6}, {1, 2, 13}, false},
        {"simulation-digit-one.png", {1, 2, 0}, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        LcdSettings settings = pane_->Settings();
        settings.lines[0] = c.first;
        settings.lines[1] = c.second;
        pane_->ApplySettings(settings);
        pane_->Table()->CommitCellText(1, 0, QStringLiteral("1B"));
        pane_->Table()->CommitCellText(2, 0, QStringLiteral("1C"));
        if (c.simulation) {
            pane_->ToggleMode();
            const std::vector<uint8_t> bytes = {0x06};
            pane_->OnData(bytes.data(), bytes.size());
        }
        EXPECT_EQ(pane_->Graph()->size(), CLCDGraph::WindowSize(settings)) << c.name;
        CompareWithBaseline(pane_->Graph()->Compose(), c.name);
        if (c.simulation)
            pane_->ToggleMode();
    }
}

TEST(LcdGeometry, BandsDigitsSymbolsAndPlacement) {
    EXPECT_EQ(CLCDGraph::BandWidth(6, 4), 361);
    EXPECT_EQ(CLCDGraph::BandWidth(6, 5), 422);
    EXPECT_EQ(CLCDGraph::BandWidth(0, 12), 196);
    EXPECT_EQ(CLCDGraph::BandWidth(16, 16), 1026);
    EXPECT_EQ(CLCDGraph::DigitX(2, 12), 174);
    EXPECT_EQ(CLCDGraph::DigitX(2, 13), 236);
    EXPECT_EQ(CLCDGraph::RegionPolygon(6, 78, 91).boundingRect(), QRect(74, 130, 29, 9));
    EXPECT_EQ(CLCDGraph::RegionPolygon(2, 78, 0).boundingRect(), QRect(99, 44, 9, 34));
    EXPECT_EQ(CLCDGraph::RegionPolygon(9, 78, 0).boundingRect(), QRect(110, 28, 4, 4));
    EXPECT_EQ(CLCDGraph::SymbolRect(5, 6, 8, 0), QRect(358, 24, 60, 18));
    EXPECT_EQ(CLCDGraph::SymbolRect(5, 6, 13, 91), QRect(66, 115, 60, 18));
    EXPECT_EQ(CLCDGraph::SymbolRect(13, 6, 16, 0), QRect(482, 24, 60, 18));
    LcdSettings settings;
    settings.lines[0] = {1, 6, 4};
    settings.lines[1] = {0, 16, 16};
    EXPECT_EQ(CLCDGraph::WindowLeft(settings), 533 - (69 + 288 + 4) / 2);
    EXPECT_EQ(CLCDGraph::WindowSize(settings), QSize(2 * ((69 + 288 + 4) / 2) + 20, 86));
    settings.lines[1].shown = 1;
    EXPECT_EQ(CLCDGraph::WindowSize(settings).height(), 177);
    EXPECT_EQ(CLCDGraph::LineTop(settings, 1), 91);
}

} // namespace
} // namespace zelt
