// The display panes fed by a real board: the IDE builds an example with the
// real assembler, debugs it through the real driver on the emulator target
// over the virtual USB link, and the virtual board (its own process on a real
// local socket) runs the code while it feeds the chip's ADC. The panes see
// only what the driver's run loop posts to them.
#include "tests/BoundToTestProcess.h"
#include "DebugTestSupport.h"

#include "ide/debugger/stopwatch/CStopwatchModel.h"
#include "ide/debugger/stopwatch/CStopwatchPane.h"
#include "ide/debugger/adc/AdcAnalysis.h"
#include "ide/debugger/adc/AdcConversion.h"
#include "ide/debugger/adc/CADCPanebar.h"
#include "ide/debugger/lcd/CLCDTable.h"
#include "ide/debugger/lcd/CLcdModel.h"
#include "ide/debugger/lcd/CLcdPane.h"
#include "tests/ide/debugger/lcd/LcdTestSupport.h"
#include "ide/shell/CStatusPanes.h"
#include "common/StringTable.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace zelt {
namespace {

using test::DebugIde;
using test::ShownNumber;
using test::SymbolLit;
using test::WaitFor;

// The virtual board as its own process, listening on a socket in `folder`;
// the driver's USB link is pointed at it for the life of the object. A QX101
// board executes the extended instructions (MOVFF, LFSR) the example uses
// because its chip's family has them, as the manual's example runs it. The
// board is strict: a driver that broke the protocol fails the test.
class VirtualBoard {
public:
    VirtualBoard(const QString& folder, const QStringList& signalArguments) {
        const QString socket = folder + QStringLiteral("/u");
        process_.setProgram(test::DistIdeDir() + QStringLiteral("vboard"));
        process_.setArguments(QStringList{QStringLiteral("--usb"), socket, QStringLiteral("--chip"),
                                          QStringLiteral("QX101")} +
                              signalArguments);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        zelt::test::BindToTestProcess(process_);
        process_.start();
        // The first line is printed once the socket listens.
        const bool listening = WaitFor([this] {
            process_.waitForReadyRead(10);
            return process_.canReadLine() || process_.state() == QProcess::NotRunning;
        });
        if (listening && process_.canReadLine())
            endpoint_ = QString::fromUtf8(process_.readLine()).trimmed();
        if (!endpoint_.isEmpty())
            qputenv("ZELTM16_USB_SOCKET", endpoint_.toLocal8Bit());
    }

    ~VirtualBoard() {
        qunsetenv("ZELTM16_USB_SOCKET");
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(30000))
                process_.kill();
            process_.waitForFinished(30000);
        }
        EXPECT_FALSE(process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 3)
            << "the virtual board counted protocol violations (its standard error lists them)";
    }

    bool Listening() const { return !endpoint_.isEmpty(); }

private:
    QProcess process_;
    QString endpoint_;
};

// The LCD/LED pane, shown through the View menu's "LCD Window".
CLcdPane* ShownLcdPane(DebugIde& ide) {
    return qobject_cast<CLcdPane*>(ide.OpenPane(CommandId::LcdWindow, kLcdPaneId));
}

// An IDE set up for the emulator over USB, with the installation's segment
// maps where both the driver and the display pane look for them.
class BoardIde : public DebugIde {
public:
    BoardIde() : DebugIde(QStringLiteral("Display")) {
        const QString registers = ProgramDir() + QStringLiteral("../Cfg/Register/");
        QDir().mkpath(registers);
        QFile::copy(QStringLiteral(ZELT_DIST_DIR "/Cfg/Register/QX101.sc"),
                    registers + QStringLiteral("QX101.sc"));
        const QString settings = ProgramDir() + QStringLiteral("ZELTMicroDebug.ini");
        QFile::remove(settings);
        test::WriteText(settings, QByteArrayLiteral(";ZELTMicro Debug settings\r\n\r\n"
                                                    "Target = 0\r\nnPortType = 3\r\nnPort = 0\r\n"
                                                    "nBaudRate = 115200\r\nVerify = 1\r\n"));
    }

    CADCPanebar* AdcPane() {
        return qobject_cast<CADCPanebar*>(OpenPane(CommandId::AdcWindow, kAdc1PaneId));
    }

    // Start Debug on the board; false with the debug output on failure.
    ::testing::AssertionResult StartOnBoard() {
        if (!Command(CommandId::StartDebug) || !Session()->SessionOpen())
            return ::testing::AssertionFailure() << DebugText().toStdString();
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult Run() {
        if (!Command(CommandId::Run))
            return ::testing::AssertionFailure() << "Run is not enabled";
        if (!WaitFor([this] { return Session()->TargetRunning(); }))
            return ::testing::AssertionFailure()
                   << "the target did not run: " << DebugText().toStdString();
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult StopRunning() {
        const int before = Session()->StopRefreshCount();
        if (!Command(CommandId::StopRunning))
            return ::testing::AssertionFailure()
                   << "Stop Running is not enabled: the target stopped by itself at PC "
                   << Driver()->GetPC() << "\n"
                   << DebugText().toStdString();
        if (!WaitForStop(before, 30000))
            return ::testing::AssertionFailure()
                   << "the target did not stop (running " << Session()->TargetRunning()
                   << ", refreshes " << Session()->StopRefreshCount() - before << ", workers "
                   << Session()->ActiveWorkers() << "): " << DebugText().toStdString();
        return ::testing::AssertionSuccess();
    }
};

class BoardPanesTest : public ::testing::Test {
protected:
    void SetUp() override { test::Application(); }
};

// The board's socket lives in this folder: a short name keeps its path within
// the length a local socket address allows.
QString BoardFolderTemplate() {
    return QDir::tempPath() + QStringLiteral("/zbXXXXXX");
}

TEST_F(BoardPanesTest, TheDisplayExampleShowsTheBoardsAdcResultOnTheLcdPane) {
    QTemporaryDir boardFolder(BoardFolderTemplate());
    ASSERT_TRUE(boardFolder.isValid());
    // A constant input: the example writes the 24-bit result as six hex digits.
    VirtualBoard board(boardFolder.path(),
                       {QStringLiteral("--signal"), QStringLiteral("offset=0x12345"),
                        QStringLiteral("--rate"), QStringLiteral("50")});
    ASSERT_TRUE(board.Listening()) << "the virtual board did not start";
    BoardIde ide;
    ASSERT_TRUE(ide.StartAndBuild());
    CLcdPane* pane = ShownLcdPane(ide);
    ASSERT_NE(pane, nullptr);
    CLcdModel& lcd = pane->Model();
    // The user loads the example's truth table, starts debugging on the board
    // and switches the pane to simulation.
    lcd.SetDisplayFile(ide.ProjectDir() + QStringLiteral("QX101.lcd"));
    ASSERT_TRUE(lcd.Import());
    ASSERT_TRUE(ide.StartOnBoard());
    EXPECT_TRUE(ide.DebugText().contains(QStringLiteral("Connect to IDE successfully.")))
        << ide.DebugText().toStdString();
    ASSERT_EQ(ShownLcdPane(ide), pane);
    pane->ContextMenu()->actions().value(0)->trigger();
    ASSERT_TRUE(lcd.IsSimulation());
    EXPECT_EQ(ShownNumber(lcd), "??????") << "nothing is lit before the program runs";

    ASSERT_TRUE(ide.Run());
    const bool shown = WaitFor([&] { return ShownNumber(lcd) == "012345"; });
    const std::string seen = ShownNumber(lcd);
    const bool running = SymbolLit(lcd, "RUN");
    ASSERT_TRUE(ide.StopRunning());
    EXPECT_TRUE(shown) << "the LCD pane shows " << seen << "\n" << ide.DebugText().toStdString();
    EXPECT_TRUE(running) << "the symbol RUN is not lit";
    EXPECT_FALSE(SymbolLit(lcd, "LOW"));
    // The board counts no cycles: the stopwatch says so rather than guess.
    const CStopwatchModel& stopwatch = ide.Frame()->findChild<CStopwatchPane*>()->Model();
    EXPECT_FALSE(stopwatch.CanTell());
    EXPECT_EQ(stopwatch.StatusText(), QStringLiteral("Stopwatch: no cycle count"));
}

// On the simulator, which samples no display RAM while running, the pane
// shows the display as each stop leaves it, whatever the order in which the
// user switches to Simu Mode, starts debugging and imports the display file,
// and also when the pane was hidden while the target ran; the file is the
// chip's own from the installation, without browsing.
TEST_F(BoardPanesTest, TheSimulatorLightsTheLcdPaneWhateverTheOrder) {
    enum class Order { SimuModeFirst, SimuModeLast, ImportAfterTheRun, HiddenDuringTheRun };
    for (const Order order : {Order::SimuModeFirst, Order::SimuModeLast, Order::ImportAfterTheRun,
                              Order::HiddenDuringTheRun}) {
        SCOPED_TRACE(static_cast<int>(order));
        DebugIde ide(QStringLiteral("Display"));
        const QString install = ide.ProgramDir() + QStringLiteral("../");
        QDir().mkpath(install + QStringLiteral("Cfg/Register"));
        QDir().mkpath(install + QStringLiteral("INC/LCD"));
        for (const char* file : {"Cfg/Register/QX101.sc", "INC/LCD/QX101.lcd"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(ZELT_DIST_DIR "/") + QLatin1String(file),
                                    install + QLatin1String(file)));
        ASSERT_TRUE(ide.StartAndBuild());
        // The installation's display file is the one to find.
        ASSERT_TRUE(QFile::remove(ide.ProjectDir() + QStringLiteral("QX101.lcd")));
        CLcdPane* pane = ShownLcdPane(ide);
        ASSERT_NE(pane, nullptr);
        const CLcdModel& lcd = pane->Model();
        QAction* mode = pane->ContextMenu()->actions().value(0);
        ASSERT_NE(mode, nullptr);
        if (order == Order::SimuModeFirst || order == Order::HiddenDuringTheRun)
            mode->trigger();

        ASSERT_TRUE(ide.Command(CommandId::StartDebug));
        if (order == Order::HiddenDuringTheRun && ide.Frame()->IsPaneVisible(kLcdPaneId)) {
            ASSERT_TRUE(ide.Command(CommandId::LcdWindow));
        }
        EXPECT_EQ(ide.Frame()->IsPaneVisible(kLcdPaneId), order != Order::HiddenDuringTheRun);
        EXPECT_EQ(QFileInfo(lcd.DisplayFile()).canonicalFilePath(),
                  QFileInfo(install + QStringLiteral("INC/LCD/QX101.lcd")).canonicalFilePath());
        if (order == Order::ImportAfterTheRun)
            mode->trigger();
        // The loop's end: every digit and the symbol are written.
        ide.PutCaret(ide.LineOf(QStringLiteral("bra     ShowResult")));
        ASSERT_TRUE(ide.CommandAndStop(CommandId::RunToCursor, 60000))
            << ide.DebugText().toStdString();
        if (order == Order::SimuModeLast)
            mode->trigger();
        if (order == Order::HiddenDuringTheRun) {
            ASSERT_EQ(ShownLcdPane(ide), pane);
        }
        if (order == Order::ImportAfterTheRun) {
            mode->trigger(); // back to Edit Mode, where Import is offered
            ASSERT_TRUE(pane->Table()->ImportButton()->isEnabled());
            pane->Table()->ImportButton()->click();
            mode->trigger();
        }
        ASSERT_TRUE(lcd.IsSimulation());
        const std::string shown = ShownNumber(lcd);
        EXPECT_EQ(shown.find('?'), std::string::npos) << "the LCD pane shows " << shown;
        EXPECT_TRUE(SymbolLit(lcd, "RUN"));
    }
}

TEST_F(BoardPanesTest, TheAdcPaneRecordsTheBoardsNoiseAndReportsItsEnob) {
    // White Gaussian noise of sigma codes around a mid-scale input. The
    // analysis reads a code c as c * 2^-23 * Vref / decline / gain mV, takes
    // Vrms as the standard deviation and ENOB = log2(2 * Vref / (Vrms * gain)),
    // so Vref and gain cancel: ENOB = log2(2^24 * decline / sigma). The board
    // rounds every sample to a whole code, which adds 1/12 code^2 of variance.
    constexpr double kSigma = 100.0;
    QTemporaryDir boardFolder(BoardFolderTemplate());
    ASSERT_TRUE(boardFolder.isValid());
    VirtualBoard board(boardFolder.path(), {QStringLiteral("--signal"),
                                            QStringLiteral("offset=0x100000,noise=%1").arg(kSigma),
                                            QStringLiteral("--rate"), QStringLiteral("100"),
                                            QStringLiteral("--seed"), QStringLiteral("7")});
    ASSERT_TRUE(board.Listening()) << "the virtual board did not start";
    BoardIde ide;
    ASSERT_TRUE(ide.StartAndBuild());
    CADCPanebar* adc = ide.AdcPane();
    ASSERT_NE(adc, nullptr);
    ASSERT_TRUE(ide.StartOnBoard());
    // The run loop posts samples to the pane only while it is shown.
    ide.Frame()->ShowPane(kAdc1PaneId, true);
    ASSERT_TRUE(adc->isVisible());
    const AdcSettings settings = adc->Settings();
    const double expected =
        std::log2(std::ldexp(1.0, 24) * settings.decline / std::sqrt(kSigma * kSigma + 1.0 / 12));

    ASSERT_TRUE(ide.Run());
    constexpr size_t kWanted = kAdcSettlingSamples + 400;
    // A busy machine slows the board and the run loop alike; the deadline only bounds a hang.
    const bool recorded = WaitFor([&] { return adc->Record().Count() >= kWanted; }, 180000);
    ASSERT_TRUE(ide.StopRunning());
    ASSERT_TRUE(recorded) << "the pane recorded " << adc->Record().Count() << " samples\n"
                          << ide.DebugText().toStdString();
    // Every code is the board's: around the offset, within 6 sigma.
    for (size_t i = 0; i < adc->Record().Count(); ++i)
        ASSERT_LT(std::abs(SignedCode(adc->Record().Codes()[i]) - 0x100000), 6 * kSigma) << i;

    adc->Analyse();
    const QString line = adc->AnalysisText();
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral(R"(\[ENOB - ([0-9.]+)\])")).match(line);
    ASSERT_TRUE(match.hasMatch()) << line.toStdString();
    const double shown = match.captured(1).toDouble();
    const std::optional<AdcAnalysis> analysis = AnalyseRecord(adc->Record(), settings);
    ASSERT_TRUE(analysis.has_value());
    std::printf("ENOB: expected %.3f, measured %.3f (shown %.1f) over %d samples\n", expected,
                analysis->enob, shown, analysis->points);
    EXPECT_NEAR(analysis->enob, expected, 0.2) << line.toStdString();
    EXPECT_NEAR(shown, expected, 0.2) << line.toStdString();
}

// The board goes away in the middle of a run: the Debug tab says why the
// run ended, the status bar no longer says connected, and of the commands
// only Stop Debug and Start Debug are left.
TEST_F(BoardPanesTest, ALostBoardEndsTheRunAndTheCommandsFollowTheLink) {
    QTemporaryDir boardFolder(BoardFolderTemplate());
    ASSERT_TRUE(boardFolder.isValid());
    auto board = std::make_unique<VirtualBoard>(boardFolder.path(), QStringList{});
    ASSERT_TRUE(board->Listening()) << "the virtual board did not start";
    BoardIde ide;
    ASSERT_TRUE(ide.StartAndBuild());
    ASSERT_TRUE(ide.StartOnBoard());
    ASSERT_TRUE(ide.Run());
    board.reset();
    const QString failed = QString::fromUtf8(LoadText(text::RunEndedLinkFailed)).trimmed();
    ASSERT_TRUE(WaitFor([&] { return ide.DebugText().contains(failed); }, 120000))
        << ide.DebugText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return ide.Session()->ActiveWorkers() == 0; }));
    ide.Frame()->OnIdle();
    EXPECT_EQ(ide.Frame()->StatusPanes()->GetTargetState(), TargetState::NotConnected);
    for (const CommandId id :
         {CommandId::Step, CommandId::ContinueStep, CommandId::Run, CommandId::RunToCursor,
          CommandId::JumpToCursor, CommandId::Reset, CommandId::StopRunning,
          CommandId::DownloadCode, CommandId::MemoryReadWrite, CommandId::UpdateAllWindows})
        EXPECT_FALSE(ide.Frame()->Action(id)->isEnabled()) << static_cast<int>(id);
    EXPECT_TRUE(ide.Frame()->Action(CommandId::StopDebug)->isEnabled());
    EXPECT_TRUE(ide.Frame()->Action(CommandId::StartDebug)->isEnabled());
    ASSERT_TRUE(ide.Command(CommandId::StopDebug));
    EXPECT_FALSE(ide.Session()->SessionExists());
}

} // namespace
} // namespace zelt
