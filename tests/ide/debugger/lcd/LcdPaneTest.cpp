// The LCD/LED pane as a user drives it, over its model: the grid and its
// cell editor, the context menu's modes, the buttons, the samples the model
// takes shown on the pane's clock, and the drawing against baseline images.
#include "../adc/PaneTestSupport.h"

#include "common/StringTable.h"
#include "ide/debugger/lcd/CLCDGraph.h"
#include "ide/debugger/lcd/CLCDTable.h"
#include "ide/debugger/lcd/CLcdModel.h"
#include "ide/debugger/lcd/CLcdPane.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTranslator>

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
        model_ = std::make_shared<CLcdModel>();
        model_->SetInstallationFolder(folder_.path() + QStringLiteral("/install"));
        model_->SetProject(QStringLiteral("QX101"), folder_.path());
        pane_ = std::make_unique<CLcdPane>(model_);
        pane_->resize(1100, 500);
        pane_->show();
    }

    QString Header(int column) const {
        return pane_->Table()->Grid()->horizontalHeaderItem(column)->text();
    }

    // The display example's table: 6 digits and 4 symbols on line 1.
    void ImportExample() {
        model_->SetDisplayFile(QStringLiteral(ZELT_SOURCE_DIR "/examples/Display/QX101.lcd"));
        ASSERT_TRUE(model_->Import());
        ASSERT_EQ(model_->Settings().lines[0].digits, 6);
    }

    QTemporaryDir folder_;
    std::shared_ptr<CLcdModel> model_;
    std::unique_ptr<CLcdPane> pane_;
};

TEST_F(LcdPaneTest, WithoutSettingIniThereIsNoBandAndAnEightByEightGrid) {
    EXPECT_FALSE(pane_->Graph()->isVisible());
    QTableWidget* grid = pane_->Table()->Grid();
    EXPECT_EQ(grid->rowCount(), 8);
    EXPECT_EQ(grid->columnCount(), 9);
    EXPECT_EQ(Header(0), QStringLiteral("SEG\\COM"));
    EXPECT_EQ(Header(8), QStringLiteral("SEG7"));
    EXPECT_EQ(grid->item(7, 0)->text(), QStringLiteral("COM7"));
    EXPECT_FALSE(model_->IsSimulation());
    EXPECT_TRUE(pane_->Table()->ImportButton()->isEnabled());
    EXPECT_EQ(pane_->windowTitle(), QStringLiteral("LCD/LED simu"));
    EXPECT_EQ(pane_->accessibleName(), pane_->windowTitle());
}

// The dock the frame puts the pane in takes its title from the pane, also
// when the user changes the language.
TEST_F(LcdPaneTest, TheTitleFollowsTheLanguage) {
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(QStringLiteral(":/i18n/LcdPane_zh_CN.qm")));
    QStringList titles;
    QObject::connect(pane_.get(), &QWidget::windowTitleChanged,
                     [&titles](const QString& title) { titles << title; });
    QCoreApplication::installTranslator(&chinese);
    EXPECT_TRUE(WaitFor([&] { return titles.contains(QStringLiteral("LCD/LED仿真")); }))
        << titles.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(pane_->accessibleName(), QStringLiteral("LCD/LED仿真"));
    EXPECT_EQ(pane_->ContextMenu()->title(), QStringLiteral("LCD/LED窗口菜单"));
    QCoreApplication::removeTranslator(&chinese);
    EXPECT_TRUE(WaitFor([&] { return pane_->windowTitle() == QStringLiteral("LCD/LED simu"); }));
}

TEST_F(LcdPaneTest, TheGridFollowsTheModelsCountsCellsAndFile) {
    ImportExample();
    EXPECT_EQ(pane_->Table()->CellText(3, 5), "6D");
    EXPECT_EQ(pane_->Table()->PathBox()->text(), model_->DisplayFile());
    LcdSettings settings = model_->Settings();
    settings.com = settings.seg = kLedCount;
    model_->ApplySettings(settings);
    EXPECT_EQ(Header(0), QStringLiteral("LED+\\LED-"));
    EXPECT_EQ(Header(1), QStringLiteral("LED+0"));
    EXPECT_EQ(pane_->Table()->Grid()->item(8, 0)->text(), QStringLiteral("LED-8"));
    EXPECT_EQ(pane_->Table()->CellText(3, 5), "6D");
    // The grid ends where the canvas leaves room for it.
    EXPECT_EQ(pane_->Table()->GridHeight(), 21 * 9 + 25);
    EXPECT_GE(pane_->Table()->parentWidget()->height(),
              pane_->Table()->y() + pane_->Table()->height());
}

// A cell the user types goes through the model's rule: what it refuses
// never shows.
TEST_F(LcdPaneTest, EditingACellAsAUserWithEnterAndTab) {
    LcdSettings settings = model_->Settings();
    settings.lines[0] = {1, 4, 0};
    settings.com = 2;
    settings.seg = 2;
    model_->ApplySettings(settings);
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
    EXPECT_EQ(model_->Cells().Cell(1, 0), "4H");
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

    grid->setCurrentCell(0, 2);
    grid->editItem(grid->item(0, 2));
    editor = openEditor();
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("5A")); // beyond the 4 digits
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return openEditor() == nullptr; }));
    EXPECT_EQ(pane_->Table()->CellText(0, 1), "L0");
    EXPECT_EQ(model_->Cells().Cell(0, 1), "L0");
}

TEST_F(LcdPaneTest, ModesSwitchTheTableAndTheMenu) {
    QMenu* menu = pane_->ContextMenu();
    ASSERT_EQ(menu->actions().first()->text(), QStringLiteral("Simu Mode(&P)"));
    EXPECT_TRUE(menu->actions().last()->isEnabled());
    menu->actions().first()->trigger();
    EXPECT_TRUE(model_->IsSimulation());
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Edit Mode(&P)"));
    EXPECT_FALSE(menu->actions().last()->isEnabled());
    CLCDTable* table = pane_->Table();
    EXPECT_FALSE(table->BrowseButton()->isEnabled());
    EXPECT_FALSE(table->ImportButton()->isEnabled());
    EXPECT_FALSE(table->ExportButton()->isEnabled());
    EXPECT_TRUE(table->ResetButton()->isEnabled());
    EXPECT_EQ(table->Grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    menu->actions().first()->trigger();
    EXPECT_FALSE(model_->IsSimulation());
    EXPECT_TRUE(table->ImportButton()->isEnabled());
    EXPECT_FALSE(table->ResetButton()->isEnabled());
    EXPECT_TRUE(table->PathBox()->isReadOnly());
}

TEST_F(LcdPaneTest, SamplesLightTheBoundElementsAndThePaneRepaintsOnItsClock) {
    ImportExample();
    pane_->ContextMenu()->actions().first()->trigger();
    ASSERT_TRUE(model_->IsSimulation());
    EXPECT_EQ(model_->Display().RowsInUse(), 8); // QX101.sc
    // SEG s is digit s + 1, bit b segment b: digit 1 shows "1" (B, C), L1 from SEG 6 bit 0.
    const std::vector<uint8_t> bytes = {0x06, 0x00, 0x00, 0x00, 0x00, 0x80, 0x01, 0x00};
    const int repaintsBefore = pane_->RepaintCount();
    model_->TakeSample(bytes);
    EXPECT_TRUE(model_->Display().DigitAt(0, 0).lit[1]);
    EXPECT_TRUE(model_->Display().DigitAt(0, 0).lit[2]);
    EXPECT_FALSE(model_->Display().DigitAt(0, 0).lit[0]);
    EXPECT_TRUE(model_->Display().DigitAt(0, 5).lit[7]); // the point of digit 6
    EXPECT_TRUE(model_->Display().SymbolAt(0, 0).lit);
    EXPECT_FALSE(model_->Display().SymbolAt(0, 1).lit);
    ASSERT_TRUE(WaitFor([&] { return pane_->RepaintCount() > repaintsBefore + 1; }))
        << "the 120 ms repaint timer did not run";

    // "Display Data Reset" turns everything off.
    pane_->Table()->ResetButton()->click();
    EXPECT_FALSE(model_->Display().DigitAt(0, 0).lit[1]);
    // In edit mode the sample is kept, not shown.
    pane_->ContextMenu()->actions().first()->trigger();
    model_->TakeSample(bytes);
    EXPECT_TRUE(model_->Display().DigitAt(0, 0).lit[0]);
    const int repaintsInEditMode = pane_->RepaintCount();
    QTest::qWait(3 * CLcdPane::kRepaintMs);
    EXPECT_EQ(pane_->RepaintCount(), repaintsInEditMode) << "the clock stops in edit mode";
}

// The frame may make the pane long after the model went into simulation and
// took samples: the new pane shows them and keeps repainting.
TEST_F(LcdPaneTest, APaneMadeLaterShowsWhatTheModelHoldsAlready) {
    ImportExample();
    pane_.reset();
    model_->SetSimulation(true);
    model_->TakeSample({0x06});
    pane_ = std::make_unique<CLcdPane>(model_);
    pane_->show();
    EXPECT_EQ(pane_->ContextMenu()->actions().first()->text(), QStringLiteral("Edit Mode(&P)"));
    EXPECT_TRUE(pane_->Table()->ResetButton()->isEnabled());
    EXPECT_EQ(pane_->Table()->CellText(1, 0), "1B");
    EXPECT_TRUE(pane_->Graph()->isVisible());
    const QImage drawing = pane_->Graph()->Compose();
    // Segment B of digit 1 is lit, segment A is not.
    EXPECT_EQ(drawing.pixel(
                  CLCDGraph::RegionPolygon(1, CLCDGraph::DigitX(0, 4), 0).boundingRect().center()),
              CLCDGraph::kLit.rgb());
    EXPECT_EQ(drawing.pixel(
                  CLCDGraph::RegionPolygon(0, CLCDGraph::DigitX(0, 4), 0).boundingRect().center()),
              CLCDGraph::kUnlit.rgb());
    const int repaints = pane_->RepaintCount();
    EXPECT_TRUE(WaitFor([&] { return pane_->RepaintCount() > repaints; }));
}

// The Import button tells why nothing or only part was taken: a device, a
// missing file, a line the model cannot take.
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
        model_->SetDisplayFile(c.path);
        EXPECT_EQ(pane_->Table()->PathBox()->text(), c.path);
        QString text;
        test::AnswerNextBox(QMessageBox::Ok, &text);
        pane_->Table()->ImportButton()->click();
        EXPECT_TRUE(test::WaitFor([&text] { return !text.isEmpty(); }));
        EXPECT_TRUE(text.contains(c.said)) << text.toStdString();
    }
    EXPECT_EQ(pane_->Table()->CellText(0, 0), "1A") << "what the partial file gave is shown";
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
        LcdSettings settings = model_->Settings();
        settings.lines[0] = c.first;
        settings.lines[1] = c.second;
        model_->ApplySettings(settings);
        pane_->Table()->CommitCellText(1, 0, QStringLiteral("1B"));
        pane_->Table()->CommitCellText(2, 0, QStringLiteral("1C"));
        if (c.simulation) {
            model_->ToggleMode();
            model_->TakeSample({0x06});
        }
        EXPECT_EQ(pane_->Graph()->size(), CLCDGraph::WindowSize(settings)) << c.name;
        CompareWithBaseline(pane_->Graph()->Compose(), c.name);
        if (c.simulation)
            model_->ToggleMode();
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
