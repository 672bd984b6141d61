// The session's flow around its worker, through the IDE's own commands and
// widgets: Stop Debug while Start Debug waits in the Download Setting dialog,
// the commands that a starting session refuses, edits of the watch and
// memory panes while the target runs, a serial download to the virtual
// board that the window answers through and whose progress dialog cancels
// the start, Reset and Jump To Cursor over the serial link, which the window
// answers through as well, and the Cancel of the OTP writer's programming.
#include "SerialBoardIde.h"

#include "common/StringTable.h"
#include "ide/editor/CSView.h"
#include "ide/debugger/CMemoryModel.h"
#include "ide/debugger/CMemoryPane.h"
#include "ide/debugger/CWatchModel.h"
#include "ide/debugger/CWatchPane.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace zelt {
namespace {

using test::DebugIde;
using test::WaitFor;

class SessionFlowTest : public ::testing::Test {
protected:
    void SetUp() override { test::Application(); }
};

QString Text(int id) {
    return QString::fromUtf8(LoadText(id)).trimmed();
}

// The grid's editor on show, or null (a closed editor may wait for its deletion).
QLineEdit* OpenEditor(QTableView* grid) {
    for (QLineEdit* editor : grid->findChildren<QLineEdit*>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

// An INHX32 file of `length` bytes of `value` from address 0, whole with its end record.
QByteArray HexFile(int length, uint8_t value) {
    QByteArray text;
    for (int at = 0; at < length; at += 16) {
        const int count = std::min(16, length - at);
        QByteArray record;
        record += static_cast<char>(count);
        record += static_cast<char>(at >> 8);
        record += static_cast<char>(at & 0xFF);
        record += '\0';
        record += QByteArray(count, static_cast<char>(value));
        uint8_t sum = 0;
        for (const char byte : record)
            sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(byte));
        record += static_cast<char>(-sum);
        text += ':' + record.toHex().toUpper() + '\n';
    }
    return text + ":00000001FF\n";
}

bool IsEnabled(DebugIde& ide, CommandId id) {
    ide.Frame()->OnIdle();
    return ide.Frame()->Action(id)->isEnabled();
}

// Start Debug waits in the Download Setting dialog (shown, not accepted):
// meanwhile no command acts on the half-open session, and Stop Debug ends
// the start instead of unloading the driver under the running Open.
TEST_F(SessionFlowTest, StopDebugWhileStartWaitsInTheDownloadSettingDialog) {
    DebugIde ide;
    ASSERT_TRUE(ide.StartAndBuild());
    qunsetenv("ZELT_DIALOGS_AUTO_ACCEPT");
    ide.PutCaret(0);
    bool sawDialog = false;
    std::map<CommandId, bool> enabledWhileStarting;
    // The dialog runs its own event loop: the checks run inside it.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (sawDialog || !qobject_cast<QDialog*>(dialog))
            return;
        sawDialog = true;
        for (CommandId id :
             {CommandId::Step, CommandId::Run, CommandId::RunToCursor, CommandId::Reset,
              CommandId::JumpToCursor, CommandId::DownloadCode, CommandId::ContinueStep,
              CommandId::StartDebug, CommandId::UpdateAllWindows, CommandId::MemoryReadWrite})
            enabledWhileStarting[id] = IsEnabled(ide, id);
        // What the menu item does; a half-open session must take Step and Run as no-ops.
        ide.Session()->Step();
        ide.Session()->Run();
        ASSERT_TRUE(IsEnabled(ide, CommandId::StopDebug));
        ide.Frame()->Action(CommandId::StopDebug)->trigger();
    });
    probe.start(10);
    ide.Frame()->OnIdle();
    ide.Frame()->Action(CommandId::StartDebug)->trigger();
    ASSERT_TRUE(WaitFor([&] { return sawDialog && !ide.Session()->SessionExists(); }, 60000))
        << ide.DebugText().toStdString();
    probe.stop();
    for (const auto& [id, enabled] : enabledWhileStarting)
        EXPECT_FALSE(enabled) << "command " << static_cast<int>(id) << " while starting";
    EXPECT_EQ(ide.Session()->Phase(), SessionPhase::NoSession);
    EXPECT_FALSE(ide.DebugText().contains(QStringLiteral("out of range")));
    EXPECT_TRUE(ide.DebugText().contains(Text(text::StartDebugCancelled)));
    EXPECT_TRUE(IsEnabled(ide, CommandId::StartDebug));
    // The next start goes through.
    qputenv("ZELT_DIALOGS_AUTO_ACCEPT", "1");
    ASSERT_TRUE(ide.Command(CommandId::StartDebug));
    EXPECT_TRUE(ide.Session()->SessionOpen()) << ide.DebugText().toStdString();
}

// While the target runs, the watch values and the memory cells take no
// typing (no editor opens, nothing waits for the target); once stopped they do.
TEST_F(SessionFlowTest, ValuesAreReadOnlyWhileTheTargetRuns) {
    DebugIde ide;
    ide.SetWatchedNames(";ZELTMicroWatch\nTICKS\n");
    ASSERT_TRUE(ide.StartAndBuild());
    ide.App().Settings().MemBarAddr = 0x40;
    ide.App().Settings().MemBarSize = 16;
    ASSERT_TRUE(ide.Command(CommandId::StartDebug));
    ASSERT_TRUE(ide.Session()->SessionOpen()) << ide.DebugText().toStdString();
    CMemoryModel* memory = ide.Session()->MemoryModel();
    CWatchModel* watch = ide.Session()->WatchModel();
    auto* memoryPane =
        qobject_cast<CMemoryPane*>(ide.OpenPane(CommandId::RamWindow, kMemoryPaneId));
    auto* watchPane =
        qobject_cast<CWatchPane*>(ide.OpenPane(CommandId::WatchWindow, kRegistersPaneId));
    ASSERT_TRUE(memoryPane && watchPane);
    QTableView* memoryGrid = memoryPane->Grid();
    QTableView* watchGrid = watchPane->Grid();
    ASSERT_GT(watch->rowCount(), 0);
    const QModelIndex cell = memory->index(0, 1);
    const QModelIndex value = watch->index(0, CWatchModel::kValueColumn);

    // A byte still being typed when Run is chosen is written before the run.
    memoryGrid->setFocus();
    memoryGrid->setCurrentIndex(memory->index(0, 2));
    QLineEdit* pending = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (pending = OpenEditor(memoryGrid)) != nullptr; }));
    pending->selectAll();
    QTest::keyClicks(pending, QStringLiteral("33"));
    ASSERT_TRUE(ide.Command(CommandId::Run));
    ASSERT_TRUE(WaitFor([&] { return ide.Session()->TargetRunning(); }));
    memoryGrid->setFocus();
    memoryGrid->setCurrentIndex(cell);
    QTest::keyClicks(memoryGrid, QStringLiteral("5A"));
    QTest::keyClick(memoryGrid, Qt::Key_Return);
    EXPECT_EQ(OpenEditor(memoryGrid), nullptr) << "a memory cell opened an editor";
    ASSERT_TRUE(watch->Cell(0).access & 0x2) << "the watched cell is writable when stopped";
    watchGrid->setFocus();
    watchGrid->setCurrentIndex(value);
    QTest::keyClick(watchGrid, Qt::Key_F2);
    EXPECT_EQ(OpenEditor(watchGrid), nullptr) << "a watch value opened an editor";
    EXPECT_TRUE(ide.Session()->TargetRunning());

    const int before = ide.Session()->StopRefreshCount();
    ASSERT_TRUE(ide.Command(CommandId::StopRunning));
    ASSERT_TRUE(ide.WaitForStop(before));
    EXPECT_FALSE(ide.DebugText().contains(QStringLiteral("timeout")))
        << ide.DebugText().toStdString();
    // Stopped, the same cell takes the typed byte.
    memoryGrid->setFocus();
    memoryGrid->setCurrentIndex(memory->index(0, 2));
    memoryGrid->setCurrentIndex(cell);
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (editor = OpenEditor(memoryGrid)) != nullptr; }));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("5A"));
    QTest::keyClick(editor, Qt::Key_Down);
    uint8_t bytes[2] = {};
    ASSERT_EQ(ide.Driver()->ReadMemory(kInternalData, 0x40, 2, bytes), 0);
    EXPECT_EQ(bytes[0], 0x5A);
    EXPECT_EQ(bytes[1], 0x33) << "the byte typed before Run";
    watchGrid->setFocus();
    watchGrid->setCurrentIndex(value);
    QTest::keyClick(watchGrid, Qt::Key_F2);
    EXPECT_NE(OpenEditor(watchGrid), nullptr) << "a stopped target's value takes typing";
}

// A download over the serial link runs on the session's worker: the window
// goes on answering (a timer of its event loop keeps firing), the progress
// dialog counts the bytes, and its Cancel ends the start with a message and
// no session.
TEST_F(SessionFlowTest, SerialDownloadKeepsTheWindowAnsweringAndCancels) {
    test::SerialBoardIde ide;
    ASSERT_TRUE(ide.BoardReady());
    ASSERT_TRUE(ide.StartAndBuild());
    int ticks = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&ticks] { ++ticks; });
    heartbeat.start(10);
    ide.Frame()->OnIdle();
    ide.Frame()->Action(CommandId::StartDebug)->trigger();
    // The driver's progress dialog, found by its names as a user's tool finds it.
    QDialog* progress = nullptr;
    QProgressBar* bar = nullptr;
    const auto bytesShown = [&] {
        progress = ide.Frame()->findChild<QDialog*>(QStringLiteral("CProg"));
        bar = progress ? progress->findChild<QProgressBar*>(QStringLiteral("progress")) : nullptr;
        QLabel* bytes = progress ? progress->findChild<QLabel*>(QStringLiteral("bytes")) : nullptr;
        return progress && progress->isVisible() && bar && bar->value() > 0 && bytes &&
               !bytes->text().isEmpty();
    };
    ASSERT_TRUE(WaitFor(bytesShown, 120000)) << ide.DebugText().toStdString();
    // The ticks seen while each block goes over the link: the event loop runs
    // during a transfer, not only between blocks.
    int ticksAtBlock = ticks;
    int mostTicksInABlock = 0;
    QObject::connect(bar, &QProgressBar::valueChanged, [&] {
        mostTicksInABlock = std::max(mostTicksInABlock, ticks - ticksAtBlock);
        ticksAtBlock = ticks;
    });
    const int blockBefore = bar->value();
    ASSERT_TRUE(WaitFor([&] { return bar->value() >= blockBefore + 2; }, 60000));
    EXPECT_GE(mostTicksInABlock, 5);
    EXPECT_EQ(ide.Session()->Phase(), SessionPhase::Starting);
    EXPECT_FALSE(IsEnabled(ide, CommandId::Step));
    QTest::mouseClick(progress->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return ide.Session()->Phase() == SessionPhase::NoSession; }, 60000))
        << ide.DebugText().toStdString();
    EXPECT_FALSE(ide.Session()->SessionExists());
    EXPECT_TRUE(ide.DebugText().contains(Text(text::DownloadCancelled)))
        << ide.DebugText().toStdString();
    EXPECT_EQ(ide.Frame()->findChild<QDialog*>(QStringLiteral("CProg")), nullptr);
    EXPECT_TRUE(IsEnabled(ide, CommandId::StartDebug));
}

// Reset and Jump To Cursor over the serial link are paced round trips with
// the board, run on the session's worker: while each runs, a timer of the
// window's event loop keeps firing and Step is disabled; afterwards the PC
// and the current line are where the command put them.
TEST_F(SessionFlowTest, SerialResetAndJumpToCursorKeepTheWindowAnswering) {
    test::SerialBoardIde ide;
    ASSERT_TRUE(ide.BoardReady());
    ASSERT_TRUE(ide.StartAndBuild());
    ASSERT_TRUE(ide.Command(CommandId::StartDebug, 300000));
    ASSERT_TRUE(ide.Session()->SessionOpen()) << ide.DebugText().toStdString();
    // The timer's ticks in each phase of the worker's call, and whether Step was enabled then.
    SessionPhase watched = SessionPhase::NoSession;
    std::map<SessionPhase, int> ticks;
    bool stepEnabled = false;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        if (ide.Session()->Phase() != watched)
            return;
        ++ticks[watched];
        stepEnabled |= IsEnabled(ide, CommandId::Step);
    });
    heartbeat.start(1);
    const int resetLine = ide.LineOf(QStringLiteral("goto    Main"));
    const int loopLine = ide.LineOf(QStringLiteral("movf    TICKS, W, ACCESS"));
    struct Case {
        CommandId command;
        SessionPhase phase;
        int line; // where the PC goes
    };
    const Case cases[] = {{CommandId::JumpToCursor, SessionPhase::Jumping, loopLine},
                          {CommandId::Reset, SessionPhase::Resetting, resetLine}};
    // A few rounds: on a busy machine one call may end before the timer fires.
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.command));
            ide.PutCaret(loopLine);
            watched = c.phase;
            ASSERT_TRUE(ide.CommandAndStop(c.command, 60000)) << ide.DebugText().toStdString();
            watched = SessionPhase::NoSession;
            EXPECT_EQ(ide.Driver()->GetPC(), ide.AddressOfLine(c.line));
            EXPECT_EQ(ide.CaretLine(), c.line);
            EXPECT_EQ(ide.SourceView()->LinesWithMarker(CSView::kCurrentLineMarker),
                      QList<int>{c.line});
        }
    }
    heartbeat.stop();
    for (const Case& c : cases)
        EXPECT_GE(ticks[c.phase], 1)
            << "no tick while command " << static_cast<int>(c.command) << " ran";
    EXPECT_FALSE(stepEnabled);
    EXPECT_TRUE(IsEnabled(ide, CommandId::Step));
}

// The OTP writer over the serial link: Cancel in the progress dialog during
// programming ends the write at the next block boundary. The session does
// not open, the Debug tab says how many bytes the part got and that it may
// be partly programmed, and the part holds those bytes and none after them.
TEST_F(SessionFlowTest, CancelDuringSerialOtpProgrammingStopsBetweenBlocks) {
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString part = files.path() + QStringLiteral("/part.bin");
    const QString code = files.path() + QStringLiteral("/code.hex");
    constexpr int kCodeBytes = 0x1000;
    test::WriteText(code, HexFile(kCodeBytes, 0x00));
    test::SerialBoardIde ide({QStringLiteral("--otp"), part}, 1,
                             "bSelectFile = 1\r\nstrSelectFile = " + code.toUtf8() + "\r\n");
    ASSERT_TRUE(ide.BoardReady());
    ASSERT_TRUE(ide.StartAndBuild());
    ide.Frame()->OnIdle();
    ide.Frame()->Action(CommandId::StartDebug)->trigger();
    // The progress dialog, found by its names; Cancel once a block has gone.
    QDialog* progress = nullptr;
    QLabel* bytes = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            progress = ide.Frame()->findChild<QDialog*>(QStringLiteral("CProg"));
            bytes = progress ? progress->findChild<QLabel*>(QStringLiteral("bytes")) : nullptr;
            return progress && progress->isVisible() && bytes && !bytes->text().isEmpty();
        },
        120000))
        << ide.DebugText().toStdString();
    const QString first = bytes->text();
    ASSERT_TRUE(WaitFor([&] { return bytes->text() != first; }, 60000));
    QTest::mouseClick(progress->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return ide.Session()->Phase() == SessionPhase::NoSession; }, 60000))
        << ide.DebugText().toStdString();
    EXPECT_FALSE(ide.Session()->SessionExists());

    const QByteArray written = test::ReadText(part);
    ASSERT_EQ(written.size(), 0x4000);
    const int programmed = static_cast<int>(written.indexOf('\xFF'));
    EXPECT_GT(programmed, 0);
    EXPECT_LT(programmed, kCodeBytes) << "the write went on after the cancel";
    EXPECT_EQ(programmed % 255, 0) << "a block cut short";
    EXPECT_EQ(written.mid(programmed), QByteArray(0x4000 - programmed, '\xFF'));
    const QString said = ide.DebugText();
    EXPECT_TRUE(said.contains(Text(text::DownloadCancelled))) << said.toStdString();
    EXPECT_TRUE(said.contains(
        QString::asprintf(LoadText(text::OtpProgrammingCancelled), programmed, kCodeBytes)
            .trimmed()))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("OTP操作成功"))) << said.toStdString();
    EXPECT_EQ(ide.Frame()->findChild<QDialog*>(QStringLiteral("CProg")), nullptr);
    EXPECT_TRUE(IsEnabled(ide, CommandId::StartDebug));
}

} // namespace
} // namespace zelt
