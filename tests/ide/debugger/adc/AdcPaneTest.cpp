// The ADC pane as the run loop feeds it: samples posted as window messages,
// the commands of its context menu, its settings dialog and Setting.ini.
#include "PaneTestSupport.h"

#include "common/StringTable.h"
#include "ide/debugger/adc/AdcConversion.h"
#include "ide/debugger/adc/CADCPanebar.h"
#include "ide/debugger/adc/CAdcSetDlg.h"
#include "ide/debugger/adc/CAdcWavePlot.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zelt {
namespace {

using test::AnswerNextBox;
using test::TakeShownBox;
using test::WaitFor;

// Each test gets a new pane for channel 1 whose settings come from a Setting.ini in its own
// temporary folder, so no recorded samples or settings carry over between tests.
class AdcPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::Application();
        // English is selected before the pane is built so that its menu texts and message boxes
        // match the English strings the tests compare.
        SetCurrentLanguage(Language::English);
        ASSERT_TRUE(folder_.isValid());
        // The first argument is the channel, as Channel() shows in the settings test.
        pane_ = std::make_unique<CADCPanebar>(1, 33036, "ADC wave", SettingFile());
        pane_->resize(900, 400);
        pane_->show();
    }
    // The pane goes first; destroying it is what writes its settings back. Then any message box a
    // failed test left open is closed so that a later TakeShownBox cannot pick it up.
    void TearDown() override {
        pane_.reset();
        while (QMessageBox* box = test::VisibleMessageBox())
            box->close();
    }

    // On the first load the file may not exist yet; the settings test then expects AdcSettings()
    // defaults.
    std::string SettingPath() const {
        return (folder_.path() + QStringLiteral("/Setting.ini")).toStdString();
    }
    // Setting.ini as the frame hands it to the panes: read from disk.
    CSettingIni SettingFile() const {
        // Read anew on each call, so a pane built after another was destroyed sees what that one
        // wrote.
        CSettingIni file(SettingPath());
        file.Load();
        return file;
    }

    // Hands the samples over as the session does.
    void Post(const std::vector<std::pair<uint16_t, uint32_t>>& samples, size_t expectedCount) {
        // Each sample goes straight to OnSample, one at a time, as the run loop's messages would
        // deliver them.
        for (const auto& [interval, code] : samples)
            pane_->OnSample(interval, code);
        // Checking the count catches restarts and dropped samples early. An ASSERT failure here
        // ends only this helper, not the calling test.
        ASSERT_EQ(pane_->Record().Count(), expectedCount);
        // Refresh brings the plot up to date with the record before the test reads its points.
        pane_->Refresh();
    }

    // A run of `count` samples, the first with interval 0, then `interval` ms apart.
    static std::vector<std::pair<uint16_t, uint32_t>> Run(size_t count, uint16_t interval,
                                                          uint32_t code = 0x400000) {
        std::vector<std::pair<uint16_t, uint32_t>> samples;
        for (size_t i = 0; i < count; ++i)
            samples.emplace_back(i == 0 ? 0 : interval, code + static_cast<uint32_t>(i));
        return samples;
    }

    QTemporaryDir folder_;
    // Reset explicitly in TearDown and in the settings test, where destroying the pane is what
    // saves Setting.ini.
    std::unique_ptr<CADCPanebar> pane_;
};

TEST_F(AdcPaneTest, PostedSamplesAreRecordedAndPlottedAtTheSumOfTheIntervalsBefore) {
    Post({{0, 0x400000}, {5, 0xC00000}, {7, 0xFF0000}}, 3);
    CAdcWavePlot* plot = pane_->Plot();
    ASSERT_EQ(plot->PointCount(), 3);
    // Point i lies at the sum of the intervals before it: intervals 0, 5, 7 give X 0, 0, 5, while
    // ElapsedMs adds all three to 12.
    EXPECT_EQ(plot->PointX(0), 0);
    EXPECT_EQ(plot->PointX(1), 0);
    EXPECT_EQ(plot->PointX(2), 5);
    EXPECT_EQ(pane_->Record().ElapsedMs(), 12u);
    EXPECT_NEAR(plot->PointY(0), 533.333, 1e-3); // default 16 bits, 800 mV, 0.75
    // The top 16 bits 0xFF00 are -256: -256 / 32768 x 800 mV / 0.75.
    EXPECT_EQ(pane_->LiveText(), QStringLiteral("[Code: 0xFF0000]    [Volt: -8.333333mV]"));
    // While every point fits, the window stays at its initial 0..10000 ms.
    EXPECT_EQ(plot->XMin(), 0);
    EXPECT_EQ(plot->XMax(), 10000);
}

TEST_F(AdcPaneTest, ThePlotFollowsTheLastTenSeconds) {
    // 2501 samples 5 ms apart: the last point lies at 2499 x 5 = 12495 ms, and ElapsedMs counts
    // all 2500 intervals.
    Post(Run(2501, 5), 2501); // 12.5 s of samples
    EXPECT_EQ(pane_->Record().ElapsedMs(), 12500u);
    // The window was moved before the last point was placed at 12495 ms.
    EXPECT_EQ(pane_->Plot()->XMax(), 12495);
    // The window keeps a 10000 ms width and ends at the last point.
    EXPECT_EQ(pane_->Plot()->XMin(), 2495);
}

TEST_F(AdcPaneTest, AnIntervalOfZeroRestartsTheRecording) {
    Post(Run(20, 3), 20);
    // Each interval of 0 restarts the record, so only 0x222222 is left, with nothing elapsed.
    Post({{0, 0x111111}, {0, 0x222222}}, 1);
    EXPECT_EQ(pane_->Record().CodeAt(0), 0x222222u);
    EXPECT_EQ(pane_->Plot()->PointCount(), 1);
    EXPECT_EQ(pane_->Record().ElapsedMs(), 0u);
}

TEST_F(AdcPaneTest, AGapBeyondSixteenBitsIsKeptAsTheLongestIntervalNotARestart) {
    Post(Run(2, 3), 2);
    // The interval argument carries more than 16 bits. The count of 3 shows it was not taken as 0,
    // which would have restarted the record.
    pane_->OnSample(0x10000, 0x000001);
    ASSERT_EQ(pane_->Record().Count(), 3u);
    EXPECT_EQ(pane_->Record().IntervalAt(2), 0xFFFF);
}

TEST_F(AdcPaneTest, SamplesWhilePausedAreLostAndCommandsFollowThePause) {
    QMenu* menu = pane_->ContextMenu();
    // Yields nullptr when no action has that text, so the ASSERTs below check that the pause
    // action's label changed.
    auto action = [menu](const QString& text) -> QAction* {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    ASSERT_TRUE(action(QStringLiteral("Pause display")));
    EXPECT_FALSE(action(QStringLiteral("Analysis(&A)"))->isEnabled());
    Post(Run(3, 1), 3);
    action(QStringLiteral("Pause display"))->trigger();
    EXPECT_TRUE(pane_->IsPaused());
    ASSERT_TRUE(action(QStringLiteral("Restore display")));
    for (const char* text :
         {"Display All(&D)", "Clear Wave(&C)", "Analysis(&A)", "Save Data(&V)", "Set(&S)"})
        EXPECT_TRUE(action(QString::fromLatin1(text))->isEnabled()) << text;
    // Dropped while paused; the same sample after TogglePause is kept and makes four.
    pane_->OnSample(4, 0x123456);
    EXPECT_EQ(pane_->Record().Count(), 3u);
    pane_->TogglePause();
    Post({{4, 0x123456}}, 4);
}

TEST_F(AdcPaneTest, AFullRecordPausesItselfAndSaysSoOnce) {
    for (size_t i = 0; i < CAdcRecord::kCapacity; ++i)
        pane_->OnSample(i == 0 ? 0 : 1, static_cast<uint32_t>(i));
    EXPECT_FALSE(pane_->IsPaused());
    pane_->OnSample(1, 7);
    EXPECT_TRUE(pane_->IsPaused());
    EXPECT_EQ(TakeShownBox(), QString::fromUtf8(LoadText(text::WaveRecordFull)));
    // Already paused, this sample is dropped without showing the box again.
    pane_->OnSample(1, 7);
    EXPECT_EQ(test::VisibleMessageBox(), nullptr);
    EXPECT_EQ(pane_->Record().Count(), CAdcRecord::kCapacity);
}

TEST_F(AdcPaneTest, AnalysisRefusesFewSamplesAndReportsThePointsAfterTheFirstTen) {
    // Nine samples are refused; the two added below make eleven, leaving one point after the first
    // ten.
    Post(Run(9, 2), 9);
    pane_->Analyse();
    EXPECT_EQ(TakeShownBox(), QStringLiteral("ADC data point too few!"));
    Post({{2, 0x400000}, {2, 0x400000}}, 11);
    pane_->Analyse();
    EXPECT_TRUE(pane_->AnalysisText().endsWith(QStringLiteral("[Point - 1]")))
        << pane_->AnalysisText().toStdString();
    // That one point is 0x400000, i.e. 533.333 mV, so Vavg averages only the points after the
    // first ten.
    EXPECT_TRUE(pane_->AnalysisText().startsWith(QStringLiteral("[Vavg: 533.333")))
        << pane_->AnalysisText().toStdString();
}

TEST_F(AdcPaneTest, ClearAsksAndKeepsThePause) {
    Post(Run(30, 2), 30);
    pane_->TogglePause();
    QString question;
    // Queued before ClearWave because its question is shown and answered inside the call.
    AnswerNextBox(QMessageBox::No, &question);
    pane_->ClearWave();
    EXPECT_EQ(question, QStringLiteral("Are you sure clear?"));
    EXPECT_EQ(pane_->Record().Count(), 30u);
    AnswerNextBox(QMessageBox::Yes);
    pane_->ClearWave();
    EXPECT_EQ(pane_->Record().Count(), 0u);
    EXPECT_EQ(pane_->Plot()->PointCount(), 0);
    EXPECT_TRUE(pane_->IsPaused());
}

TEST_F(AdcPaneTest, SavedDataHasAHeaderAndOneLinePerSample) {
    // Intervals chosen so that each line's first column can be told apart from the elapsed time.
    Post({{0, 0xABCDEF},
          {3, 1},
          {3, 2},
          {4, 3},
          {4, 4},
          {4, 5},
          {4, 6},
          {4, 7},
          {4, 8},
          {4, 9},
          {4, 10}},
         11);
    const QString path = folder_.path() + QStringLiteral("/wave.txt");
    EXPECT_TRUE(pane_->SaveDataTo(path));
    EXPECT_EQ(TakeShownBox(), QStringLiteral("Save file successful!"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 13); // 11 samples + header, then the empty rest after the last "\n"
    EXPECT_EQ(lines[0], "time(ms)\t\t\tCode");
    EXPECT_EQ(lines[1], "000000\t\t\t0xABCDEF");
    // Sample 10 shows its own interval 000004, not the elapsed 38 ms; codes are six upper-case hex
    // digits.
    EXPECT_EQ(lines[11], "000004\t\t\t0x00000A");
    // The "missing" subfolder does not exist, so the file cannot be opened.
    EXPECT_FALSE(pane_->SaveDataTo(folder_.path() + QStringLiteral("/missing/wave.txt")));
    EXPECT_TRUE(TakeShownBox().startsWith(QStringLiteral("Save file failed!")));
}

TEST_F(AdcPaneTest, ChangingTheUnitRescalesThePlottedPointsOnly) {
    Post(Run(5, 2), 5);
    const double before = pane_->Plot()->PointY(4);
    AdcSettings settings = pane_->Settings();
    settings.yUnit = 1;
    settings.gain = 2; // points already plotted are not recomputed for this
    pane_->ApplySettings(settings);
    EXPECT_DOUBLE_EQ(pane_->Plot()->PointY(4),
                     static_cast<double>(static_cast<float>(before * 1000.0)));
    EXPECT_EQ(pane_->Plot()->YLabel(), QStringLiteral("Volt(uV)"));
    // The record keeps raw codes; only the plotted values change with the unit.
    EXPECT_EQ(pane_->Record().CodeAt(4), 0x400004u);
    // The Y range keeps its numbers -100..100 and changes only its unit.
    EXPECT_EQ(pane_->SettingsText(), QStringLiteral("[Vref - 800mV]    [Gain - 2]    [Attenuation "
                                                    "coefficient - 0.750]   [ADC bits - 16]    "
                                                    "[Yscale: -100uV~100uV]"));
    settings.yUnit = 0;
    pane_->ApplySettings(settings);
    // Within 1e-3 because of the float rounding above.
    EXPECT_NEAR(pane_->Plot()->PointY(4), before, 1e-3);
    EXPECT_EQ(pane_->Plot()->YLabel(), QStringLiteral("Volt(mV)"));
}

TEST_F(AdcPaneTest, TheDialogChecksRangesAndKeepsTheConversionValuesOfARefusedOk) {
    CAdcSetDlg* dialog = pane_->SettingsDialog();
    dialog->ShowValues();
    struct Case {
        QLineEdit* edit;
        const char* text;
        bool refused;
    };
    const Case cases[] = {
        {dialog->VoltRefEdit(), "199", true},    {dialog->VoltRefEdit(), "4000", false},
        {dialog->GainEdit(), "0", true},         {dialog->GainEdit(), "255", false},
        {dialog->DeclineEdit(), "0.0009", true}, {dialog->DeclineEdit(), "1.000", false},
        {dialog->BitsEdit(), "25", true},        {dialog->BitsEdit(), "8", false},
        {dialog->YMaxEdit(), "4001", true},      {dialog->YMinEdit(), "-4001", true},
        {dialog->VoltRefEdit(), "12x", true},
    };
    // Each case starts from ShowValues so that only its own field differs. TryAccept returns an
    // empty string on acceptance and the message otherwise; the pairs sit on each side of a range
    // bound, e.g. 199 refused, 4000 taken.
    for (const Case& c : cases) {
        dialog->ShowValues();
        c.edit->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(!dialog->TryAccept().isEmpty(), c.refused)
            << c.edit->accessibleName().toStdString() << " " << c.text;
    }
    // A refused OK keeps the reference voltage typed with it but drops the Y range that caused the
    // refusal.
    dialog->ShowValues();
    dialog->VoltRefEdit()->setText(QStringLiteral("1000"));
    dialog->YMaxEdit()->setText(QStringLiteral("-100"));
    EXPECT_EQ(dialog->TryAccept(),
              QStringLiteral("Y maximun value must be greater than Y axis of the minimum"));
    dialog->ShowValues();
    EXPECT_EQ(dialog->VoltRefEdit()->text(), QStringLiteral("1000"));
    EXPECT_EQ(dialog->YMaxEdit()->text(),
              QStringLiteral("100")); // the Y values of the last full OK
}

TEST_F(AdcPaneTest, SetThroughTheDialogAsAUser) {
    Post(Run(3, 2), 3);
    // RunSettingsDialog blocks in the dialog's own event loop, so the user's edits are queued to
    // run from inside it once the dialog is visible.
    QTimer::singleShot(0, [this] {
        ASSERT_TRUE(WaitFor([this] { return pane_->SettingsDialog()->isVisible(); }));
        CAdcSetDlg* dialog = pane_->SettingsDialog();
        dialog->GainEdit()->setText(QStringLiteral("4"));
        dialog->UnitBox()->setCurrentIndex(1);
        dialog->accept();
    });
    pane_->RunSettingsDialog();
    EXPECT_EQ(pane_->Settings().gain, 4);
    EXPECT_EQ(pane_->Settings().yUnit, 1);
    EXPECT_FALSE(pane_->IsPaused()); // restored after the dialog
    EXPECT_TRUE(pane_->SettingsText().contains(QStringLiteral("[Gain - 4]")));
}

TEST_F(AdcPaneTest, SettingsComeFromSettingIniAndGoBackWhenThePaneCloses) {
    AdcSettings settings = pane_->Settings();
    EXPECT_EQ(settings, AdcSettings());
    settings.voltRef = 2500;
    settings.decline = 0.2f;
    settings.bits = 20;
    pane_->ApplySettings(settings);
    pane_.reset();
    {
        CADCPanebar second(2, 123, "ADC2 WAVE", SettingFile());
        EXPECT_EQ(second.Settings(), settings);
        EXPECT_EQ(second.Channel(), 2);
        // Only after this does reopening channel 1 show whether channel 2's values were written.
        second.ApplySettings(AdcSettings()); // the second channel's values are not kept
    }
    CADCPanebar reopened(1, 33036, "ADC wave", SettingFile());
    EXPECT_EQ(reopened.Settings(), settings);
}

// Two levels off the middle of the -100..100 mV window, so that a flipped
// or mis-scaled axis puts them on other rows: 2.5 s at +50 mV, then 2.5 s at
// -25 mV (16 of 24 bits, 800 mV, 0.75: one step of the top 16 bits is
// 1 / 30.72 mV).
TEST_F(AdcPaneTest, TheTraceIsDrawnInBlueWhereTheSamplesLie) {
    // 200 samples 25 ms apart. The top 16 bits 0x0600 = 1536 steps give +50 mV; 0xFD00 = -768
    // gives -25 mV.
    std::vector<std::pair<uint16_t, uint32_t>> samples;
    for (int i = 0; i < 200; ++i)
        samples.emplace_back(i == 0 ? 0 : 25, i < 100 ? 0x060000 : 0xFD0000);
    Post(samples, 200);
    const QImage image = pane_->Plot()->grab().toImage();

    // The black frame of the plot area, found in a column right of the labels.
    const int column = image.width() - 30;
    std::vector<int> frame;
    for (int y = 0; y < image.height() && frame.size() < 2; ++y)
        if (image.pixelColor(column, y) == QColor(Qt::black))
            frame.push_back(y);
    ASSERT_EQ(frame.size(), 2u);
    // Maps +100 mV to the upper frame line and -100 mV to the lower, e.g. with frame lines at 20
    // and 320, +50 mV lies on row 95 and -25 mV on row 207.5.
    const auto rowOf = [&](double millivolts) {
        return frame[0] + (100.0 - millivolts) / 200.0 * (frame[1] - frame[0]);
    };

    // The rows that hold a horizontal run of blue: each near one of the levels.
    std::vector<int> traceRows;
    // A row counts only if more than an eighth of its pixels are pure blue; a vertical step
    // between levels adds about a pixel per row and so does not count.
    for (int y = 0; y < image.height(); ++y) {
        int blue = 0;
        for (int x = 0; x < image.width(); ++x)
            blue += image.pixelColor(x, y) == QColor(0, 0, 255) ? 1 : 0;
        if (blue > image.width() / 8)
            traceRows.push_back(y);
    }
    // Two pixels of slack cover line width and rounding.
    const auto near = [&](double millivolts) {
        return std::any_of(traceRows.begin(), traceRows.end(),
                           [&](int y) { return std::abs(y - rowOf(millivolts)) <= 2; });
    };
    EXPECT_TRUE(near(50)) << "+50 mV belongs on row " << rowOf(50);
    EXPECT_TRUE(near(-25)) << "-25 mV belongs on row " << rowOf(-25);
    // Every blue run must sit at one of the two levels, so a stray or mirrored trace fails.
    for (int y : traceRows)
        EXPECT_TRUE(std::abs(y - rowOf(50)) <= 2 || std::abs(y - rowOf(-25)) <= 2)
            << "blue run on row " << y;
}

} // namespace
} // namespace zelt
