// The Stopwatch and Disassembly panes in a whole session on the simulator,
// opened from the View menu and driven by the keys a user presses, on a
// program whose loop takes a known number of cycles by the instruction set's
// rules (the fixture's comment counts them).
#include "DebugTestSupport.h"

#include "ide/debugger/disassembly/CDisassemblyModel.h"
#include "ide/debugger/disassembly/CDisassemblyPane.h"
#include "ide/debugger/stopwatch/CStopwatchModel.h"
#include "ide/debugger/stopwatch/CStopwatchPane.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zelt {
namespace {

using test::DebugIde;
using test::WaitFor;

class StopwatchDisassemblyTest : public ::testing::Test {
protected:
    void SetUp() override { test::Application(); }

    // Presses `key` in the listing on the row of `address`.
    void PressOnRow(CDisassemblyPane& pane, uint32_t address, QKeyCombination key) {
        const int row = pane.Model().RowOf(address);
        ASSERT_GE(row, 0);
        pane.View()->setCurrentIndex(pane.Model().index(row, CDisassemblyModel::kInstruction));
        QTest::keyClick(pane.View(), key.key(), key.keyboardModifiers());
    }
};

// The figures between stops: a counter that went back (a reset) counts from
// zero, a target that cannot tell says so, and the oscillator sets the time.
TEST(StopwatchModel, LapsTotalsAndTargetsThatCannotTell) {
    struct Case {
        std::vector<int64_t> stops;
        std::optional<uint64_t> lap;
        uint64_t total;
        bool canTell;
    };
    const Case cases[] = {
        {{}, std::nullopt, 0, true},
        {{100}, std::nullopt, 0, true},
        {{100, 130}, 30, 30, true},
        {{100, 130, 7}, 7, 37, true}, // reset between the stops
        {{100, -1}, std::nullopt, 0, false},
        {{-1, 50, 80}, 30, 30, true},
    };
    for (const Case& c : cases) {
        CStopwatchModel model;
        for (int64_t stop : c.stops)
            model.OnStop(stop);
        EXPECT_EQ(model.LapCycles(), c.lap) << c.stops.size();
        EXPECT_EQ(model.TotalCycles(), c.total) << c.stops.size();
        EXPECT_EQ(model.CanTell(), c.canTell) << c.stops.size();
    }
    CStopwatchModel model;
    EXPECT_EQ(model.OscillatorHz(), CStopwatchModel::kDefaultOscillatorHz);
    model.OnStop(0);
    model.OnStop(1000000);
    EXPECT_EQ(model.LapText(), QStringLiteral("1000000 cycles, 1.000 s"));
    model.SetOscillatorHz(32768);
    EXPECT_EQ(model.StatusText(), QStringLiteral("Stopwatch: 1000000 cy 122.070 s"));
    model.OnStop(-1);
    EXPECT_EQ(model.StatusText(), QStringLiteral("Stopwatch: no cycle count"));
}

TEST_F(StopwatchDisassemblyTest, CyclesOfAKnownLoopAndAListingThatFollowsThePc) {
    DebugIde ide(QStringLiteral("Stopwatch"), true);
    ASSERT_TRUE(ide.StartAndBuild());
    CFrm* frame = ide.Frame();
    for (const char* title : {"Stopwatch", "Disassembly"}) {
        QAction* entry = test::DisplayWindowEntry(frame, QString::fromLatin1(title));
        ASSERT_NE(entry, nullptr) << title;
        entry->trigger();
    }
    auto* stopwatch = frame->findChild<CStopwatchPane*>();
    auto* listing = frame->findChild<CDisassemblyPane*>();
    ASSERT_TRUE(stopwatch && listing);
    EXPECT_TRUE(stopwatch->isVisible() && listing->isVisible());
    CStopwatchModel& watch = stopwatch->Model();
    CDisassemblyModel& rows = listing->Model();

    const int before = ide.Session()->StopRefreshCount();
    ASSERT_TRUE(ide.Command(CommandId::StartDebug));
    ASSERT_TRUE(ide.WaitForStop(before));
    const int main = ide.AddressOfLine(ide.LineOf(QStringLiteral("movlw   5")));
    const int loop = ide.AddressOfLine(ide.LineOf(QStringLiteral("decfsz")));
    const int done = ide.AddressOfLine(ide.LineOf(QStringLiteral("            nop")));
    ASSERT_TRUE(main > 0 && loop > main && done > loop);
    ASSERT_GT(rows.rowCount(), 0);
    EXPECT_EQ(rows.Pc(), 0);
    EXPECT_EQ(rows.data(rows.index(rows.RowOf(0), CDisassemblyModel::kInstruction), Qt::DisplayRole)
                  .toString(),
              QStringLiteral("goto Main"));
    EXPECT_TRUE(rows.data(rows.index(rows.RowOf(main), CDisassemblyModel::kSource), Qt::DisplayRole)
                    .toString()
                    .contains(QStringLiteral("movlw   5")));

    // GOTO: two cycles.
    ASSERT_TRUE(ide.CommandAndStop(CommandId::Step));
    EXPECT_EQ(watch.LapCycles(), 2u);
    EXPECT_EQ(rows.Pc(), main);

    // F9 in the listing sets a breakpoint at Done; Run stops there after the
    // loop, though an editor breakpoint set meanwhile fills the table anew.
    PressOnRow(*listing, static_cast<uint32_t>(done), Qt::Key_F9);
    EXPECT_EQ(rows.Breakpoints().count(static_cast<uint32_t>(done)), 1u);
    ide.SetBreakpoint(ide.LineOf(QStringLiteral("bra     Done")));
    ASSERT_TRUE(ide.CommandAndStop(CommandId::Run));
    EXPECT_EQ(rows.Pc(), done) << ide.DebugText().toStdString();
    EXPECT_EQ(watch.LapCycles(), 16u);
    EXPECT_EQ(watch.TotalCycles(), 18u);
    // 16 cycles of four periods at 4 MHz.
    EXPECT_TRUE(watch.LapText().contains(QStringLiteral("16.000 µs")))
        << watch.LapText().toStdString();
    EXPECT_TRUE(stopwatch->StatusLabel()->isVisibleTo(frame));
    EXPECT_TRUE(stopwatch->StatusLabel()->text().contains(QStringLiteral("16 cy")));

    // Reset clears the total; the oscillator edited in the pane goes to the project.
    stopwatch->findChild<QPushButton*>()->click();
    EXPECT_EQ(watch.TotalCycles(), 0u);
    stopwatch->findChild<QSpinBox*>()->setValue(8000000);
    EXPECT_EQ(ide.Project().OscillatorHz, 8000000);
    EXPECT_TRUE(watch.LapText().contains(QStringLiteral("8.000 µs")));

    // Reset: the target's counter went back, so the lap counts from the reset.
    ASSERT_TRUE(ide.CommandAndStop(CommandId::Reset));
    EXPECT_EQ(rows.Pc(), 0);
    EXPECT_EQ(watch.LapCycles(), 0u);
    EXPECT_EQ(watch.TotalCycles(), 0u);

    // Ctrl+Shift+F10 moves the PC to Main (on the session's worker); Ctrl+F10
    // runs to Loop (MOVLW, MOVWF: 2 cycles).
    std::vector<SessionPhase> phases;
    QObject::connect(ide.Session(), &CDebugSession::PhaseChanged,
                     [&phases](SessionPhase phase) { phases.push_back(phase); });
    int stops = ide.Session()->StopRefreshCount();
    PressOnRow(*listing, static_cast<uint32_t>(main), Qt::CTRL | Qt::SHIFT | Qt::Key_F10);
    ASSERT_TRUE(ide.WaitForStop(stops));
    EXPECT_EQ(rows.Pc(), main);
    EXPECT_EQ(phases, (std::vector<SessionPhase>{SessionPhase::Jumping, SessionPhase::Stopped}));
    stops = ide.Session()->StopRefreshCount();
    PressOnRow(*listing, static_cast<uint32_t>(loop), Qt::CTRL | Qt::Key_F10);
    ASSERT_TRUE(ide.WaitForStop(stops));
    EXPECT_EQ(rows.Pc(), loop);
    EXPECT_EQ(watch.LapCycles(), 2u);
    // The run's own breakpoint is gone; the listing's stays.
    EXPECT_EQ(ide.Driver()->FindBreakpoint(loop), nullptr);
    EXPECT_NE(ide.Driver()->FindBreakpoint(done), nullptr);
    ASSERT_TRUE(ide.Command(CommandId::StopDebug));
    EXPECT_FALSE(stopwatch->StatusLabel()->isVisibleTo(frame));
    EXPECT_EQ(rows.rowCount(), 0);
}

// The Chinese interface names both panes, their View menu entries and their
// texts in Chinese.
TEST_F(StopwatchDisassemblyTest, TheChineseInterfaceNamesThePanesInChinese) {
    CApp::InstallLanguage(Language::Chinese);
    {
        DebugIde ide(QStringLiteral("Stopwatch"), true);
        ASSERT_TRUE(ide.StartAndBuild());
        CFrm* frame = ide.Frame();
        QAction* entry = test::DisplayWindowEntry(frame, QStringLiteral("反汇编"));
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        auto* stopwatch = frame->findChild<CStopwatchPane*>();
        auto* listing = frame->findChild<CDisassemblyPane*>();
        ASSERT_TRUE(stopwatch && listing);
        EXPECT_EQ(stopwatch->windowTitle(), QStringLiteral("秒表"));
        EXPECT_EQ(listing->windowTitle(), QStringLiteral("反汇编"));
        EXPECT_EQ(stopwatch->findChild<QPushButton*>()->text(), QStringLiteral("清零(&R)"));
        EXPECT_EQ(listing->View()->accessibleName(), QStringLiteral("反汇编列表"));
        EXPECT_EQ(listing->Model().headerData(CDisassemblyModel::kInstruction, Qt::Horizontal,
                                              Qt::DisplayRole),
                  QStringLiteral("指令"));
        EXPECT_EQ(stopwatch->StatusLabel()->text(), QStringLiteral("秒表：-"));
    }
    CApp::InstallLanguage(Language::English);
}

} // namespace
} // namespace zelt
