// Whole debug sessions through the IDE's own commands, on the example
// projects built by the IDE with the real assembler, against the real driver
// and simulator: start, step, breakpoints with hit counts, run and jump to
// the cursor, continuous stepping, halting a loop and a SLEEP, watch and
// memory edits, memory export and import, failed starts and closing the IDE
// while the target runs.
#include "DebugTestSupport.h"

#include "ide/debugger/BreakpointTransfer.h"
#include "ide/debugger/CMemImportExport.h"
#include "ide/debugger/CMemoryModel.h"
#include "ide/debugger/CMemoryPane.h"
#include "ide/debugger/CWatchModel.h"
#include "ide/debugger/adc/CADCPanebar.h"
#include "ide/debugger/adc/CAdcWavePlot.h"
#include "ide/shell/CStatusPanes.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zelt {
namespace {

using test::DebugIde;
using test::WaitFor;

constexpr uint32_t kWarningColour = 0x000096;

QString PcText(uint32_t pc) {
    return QStringLiteral("PC=%1H").arg(pc, 0, 16).toUpper();
}

class DebugSessionTest : public ::testing::Test {
protected:
    void SetUp() override { test::Application(); }
};

TEST_F(DebugSessionTest, AWholeSessionThroughTheDebugCommands) {
    DebugIde ide;
    ide.SetWatchedNames(";ZELTMicroWatch\nSECONDS\nTICKS\nNOSUCHNAME\n");
    ASSERT_TRUE(ide.StartAndBuild());
    ide.App().Settings().MemBarAddr = 0x20;
    ide.App().Settings().MemBarSize = 32;
    CFrm* frame = ide.Frame();
    frame->OnIdle();
    EXPECT_FALSE(frame->Action(CommandId::Step)->isEnabled()); // no session yet
    EXPECT_TRUE(frame->Action(CommandId::DebugSetting)->isEnabled());

    // Start Debug: banner, current line on the first instruction, panes shown.
    ASSERT_TRUE(ide.Command(CommandId::StartDebug));
    ASSERT_TRUE(ide.Session()->SessionOpen()) << ide.DebugText().toStdString();
    EXPECT_EQ(frame->StatusPanes()->PcText(), PcText(0));
    EXPECT_EQ(ide.CaretLine(), ide.LineOf(QStringLiteral("goto    Main")));
    EXPECT_TRUE(frame->IsPaneVisible(kRegistersPaneId)); // "DebugWindow_Visible" defaults to 3
    EXPECT_TRUE(frame->DebugToolBar()->isVisible());
    frame->OnIdle();
    EXPECT_EQ(frame->StatusPanes()->GetTargetState(), TargetState::Stopped);
    EXPECT_FALSE(frame->Action(CommandId::StartDebug)->isEnabled());
    EXPECT_FALSE(frame->Action(CommandId::DebugSetting)->isEnabled());
    EXPECT_TRUE(frame->Action(CommandId::Step)->isEnabled());
    CWatchModel* watch = ide.Session()->WatchModel();
    ASSERT_EQ(watch->rowCount(), 2) << "the unknown name gets no row";
    EXPECT_EQ(watch->Cell(0).name, "SECONDS");
    EXPECT_EQ(watch->AddressText(0), QStringLiteral("0021"));

    // The driver's user commands fill the "User Commond" submenu of the Debug
    // menu, which opens while the session lasts; its item calls the driver.
    QMenu* userMenu = frame->UserCommandMenu();
    EXPECT_TRUE(userMenu->menuAction()->isEnabled());
    emit userMenu->aboutToShow();
    ASSERT_EQ(userMenu->actions().size(), 1);
    EXPECT_EQ(userMenu->actions()[0]->text(), QStringLiteral("调试自定义命令测试(&T)"));
    EXPECT_TRUE(userMenu->actions()[0]->isEnabled());
    QString answered;
    test::AnswerNextMessageBox(QMessageBox::Ok, &answered);
    userMenu->actions()[0]->trigger();
    EXPECT_FALSE(answered.isEmpty()) << "the driver's command showed nothing";

    // Step: from the reset vector to Main.
    ASSERT_TRUE(ide.CommandAndStop(CommandId::Step));
    const int mainLine = ide.LineOf(QStringLiteral("clrf    TICKS, ACCESS"));
    EXPECT_EQ(ide.CaretLine(), mainLine);
    // The margin's arrow marks the current line, and only that line.
    ASSERT_NE(ide.SourceView(), nullptr);
    EXPECT_EQ(ide.SourceView()->LinesWithMarker(CSView::kCurrentLineMarker), QList<int>{mainLine});
    EXPECT_EQ(frame->StatusPanes()->PcText(),
              PcText(static_cast<uint32_t>(ide.AddressOfLine(mainLine))));

    // A breakpoint with hit count 2 on the second counter stops on its second arrival.
    const int countLine = ide.LineOf(QStringLiteral("incf    SECONDS"));
    ide.SetBreakpoint(countLine, 2);
    ASSERT_TRUE(ide.CommandAndStop(CommandId::Run, 60000)) << ide.DebugText().toStdString();
    EXPECT_EQ(ide.CaretLine(), countLine);
    EXPECT_EQ(ide.SourceView()->LinesWithMarker(CSView::kCurrentLineMarker), QList<int>{countLine});
    EXPECT_EQ(watch->ValueText(0), QStringLiteral("01")) << "stopped before the second increment";

    // The watch edits SECONDS in place; the value reads back from the target.
    ASSERT_TRUE(watch->setData(watch->index(0, CWatchModel::kValueColumn), QStringLiteral("5A")));
    EXPECT_EQ(watch->ValueText(0), QStringLiteral("5A"));
    uint8_t byte = 0;
    ASSERT_EQ(ide.Driver()->ReadMemory(kInternalData, 0x21, 1, &byte), 0);
    EXPECT_EQ(byte, 0x5A);

    // A memory byte edited in the grid (TICKS at 0x20, the first cell).
    CMemoryModel* memory = ide.Session()->MemoryModel();
    ASSERT_TRUE(memory->HasCells());
    ASSERT_TRUE(memory->setData(memory->index(0, 1), QStringLiteral("1C7")));
    ASSERT_EQ(ide.Driver()->ReadMemory(kInternalData, 0x20, 1, &byte), 0);
    EXPECT_EQ(byte, 0xC7) << "the low 8 bits of 1C7";
    EXPECT_EQ(memory->data(memory->index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("C7"));

    // Run to cursor and Jump to cursor.
    ide.SetBreakpoint(countLine, 2, false);
    const int callLine = ide.LineOf(QStringLiteral("rcall   ReadPattern"));
    ide.PutCaret(callLine);
    ASSERT_TRUE(ide.CommandAndStop(CommandId::RunToCursor, 60000));
    EXPECT_EQ(ide.CaretLine(), callLine);
    ide.PutCaret(mainLine);
    ASSERT_TRUE(ide.CommandAndStop(CommandId::JumpToCursor));
    EXPECT_EQ(ide.Driver()->GetPC(), ide.AddressOfLine(mainLine));
    EXPECT_EQ(ide.CaretLine(), mainLine);

    // Continue Step runs until chosen again; meanwhile only it is enabled, and checked.
    const int before = ide.Session()->StopRefreshCount();
    ASSERT_TRUE(ide.Command(CommandId::ContinueStep));
    ASSERT_TRUE(WaitFor([&] { return ide.Session()->StopRefreshCount() >= before + 5; }, 30000));
    frame->OnIdle();
    EXPECT_TRUE(frame->Action(CommandId::ContinueStep)->isChecked());
    EXPECT_FALSE(frame->Action(CommandId::Step)->isEnabled());
    EXPECT_FALSE(frame->Action(CommandId::StopDebug)->isEnabled());
    ASSERT_TRUE(ide.Command(CommandId::ContinueStep));
    ASSERT_TRUE(WaitFor([&] {
        return !ide.Session()->ContinuousStepping() && ide.Session()->ActiveWorkers() == 0;
    }));
    frame->OnIdle();
    EXPECT_FALSE(frame->Action(CommandId::ContinueStep)->isChecked());
    EXPECT_TRUE(frame->Action(CommandId::Step)->isEnabled());
    // The steps left their trace in the margin.
    EXPECT_GE(ide.SourceView()->LinesWithMarker(CSView::kTraceMarker).size(), 2);

    // Stop Running halts the program in its wait loop.
    ASSERT_TRUE(ide.Command(CommandId::Run));
    ASSERT_TRUE(WaitFor([&] {
        frame->OnIdle();
        return frame->StatusPanes()->GetTargetState() == TargetState::Running;
    }));
    EXPECT_FALSE(frame->Action(CommandId::Step)->isEnabled());
    EXPECT_FALSE(frame->Action(CommandId::MemoryReadWrite)->isEnabled());
    const int beforeHalt = ide.Session()->StopRefreshCount();
    ASSERT_TRUE(ide.Command(CommandId::StopRunning));
    ASSERT_TRUE(ide.WaitForStop(beforeHalt));
    frame->OnIdle();
    EXPECT_EQ(frame->StatusPanes()->GetTargetState(), TargetState::Stopped);
    // The halt lands in the wait loop or in the timer interrupt: either way on a
    // line with code, which the PC pane names.
    EXPECT_EQ(ide.AddressOfLine(ide.CaretLine()), ide.Driver()->GetPC());
    EXPECT_EQ(frame->StatusPanes()->PcText(), PcText(static_cast<uint32_t>(ide.Driver()->GetPC())));

    // Stop Debug: no session, panes hidden, markers cleared, Start Debug offered again.
    ASSERT_TRUE(ide.Command(CommandId::StopDebug));
    EXPECT_FALSE(ide.Session()->SessionExists());
    EXPECT_FALSE(frame->IsPaneVisible(kRegistersPaneId));
    EXPECT_FALSE(frame->DebugToolBar()->isVisible());
    EXPECT_FALSE(userMenu->menuAction()->isEnabled());
    frame->OnIdle();
    EXPECT_TRUE(frame->Action(CommandId::StartDebug)->isEnabled());
    EXPECT_EQ(frame->StatusPanes()->GetTargetState(), TargetState::NotConnected);
    EXPECT_EQ(watch->rowCount(), 0);
    emit userMenu->aboutToShow();
    EXPECT_TRUE(userMenu->actions().isEmpty());
}

TEST_F(DebugSessionTest, DebugAndDownloadSettingWriteTheDriversSettingsFile) {
    DebugIde ide;
    ASSERT_TRUE(ide.StartAndBuild());
    const QString settings = ide.ProgramDir() + QStringLiteral("ZELTMicroDebug.ini");
    for (const CommandId command : {CommandId::DebugSetting, CommandId::DownloadSetting}) {
        ASSERT_TRUE(QFile::remove(settings));
        // The driver's dialog, accepted as it stands, keeps the simulator and writes the whole
        // file.
        test::WriteText(settings, ";ZELTMicro Debug settings\r\n\r\nTarget = 2\r\n");
        ASSERT_TRUE(ide.Command(command));
        const QByteArray text = test::ReadText(settings);
        EXPECT_TRUE(text.contains("Target = 2\r\n")) << text.toStdString();
        EXPECT_TRUE(text.contains("nBaudRate = 115200\r\n"))
            << "the dialog's OK writes the whole file";
    }
    // Without a session the Debug Setting leaves no driver loaded: Start Debug still works.
    ASSERT_TRUE(ide.Command(CommandId::StartDebug));
    EXPECT_TRUE(ide.Session()->SessionOpen());
}

TEST_F(DebugSessionTest, MemoryExportAndImportThroughTheDialog) {
    DebugIde ide;
    ASSERT_TRUE(ide.StartAndBuild());
    ASSERT_TRUE(ide.Command(CommandId::StartDebug));
    ASSERT_TRUE(ide.Session()->SessionOpen());
    uint8_t pattern[0x12];
    for (int i = 0; i < 0x12; ++i)
        pattern[i] = static_cast<uint8_t>(0xA0 + i);
    ASSERT_EQ(ide.Driver()->WriteMemory(kInternalData, 0x20, sizeof pattern, pattern), 0);

    const QString exported = ide.ProjectDir() + QStringLiteral("ram.asc");
    {
        CMemImportExport dialog(*ide.Driver(), ide.Frame());
        dialog.OperationList()->setCurrentIndex(CMemImportExport::kExport);
        dialog.TypeList()->setCurrentIndex(0);
        dialog.BeginEdit()->setText(QStringLiteral("21"));
        dialog.EndEdit()->setText(QStringLiteral("30"));
        dialog.FileEdit()->setText(exported);
        dialog.GoButton()->click();
        ASSERT_TRUE(WaitFor([&] { return !dialog.Working(); }));
        EXPECT_TRUE(dialog.Log()->toPlainText().contains(
            QStringLiteral("--  Export memory successfully!")));
    }
    QString expected = QStringLiteral("@0020\r\n");
    for (int i = 0; i < 0x12; ++i)
        expected += QStringLiteral("%1\r\n").arg(0xA0 + i, 2, 16).toUpper();
    EXPECT_EQ(QString::fromUtf8(test::ReadText(exported)), expected)
        << "0x21-0x30 widens to 0x20-0x31";

    // An import without "@" writes from address 0; comments and blanks are skipped.
    const QString imported = ide.ProjectDir() + QStringLiteral("in.asc");
    test::WriteText(imported, "// two bytes\r\n  5a ; first\r\n\r\n1FF\r\n@40\r\n77\r\n");
    CMemImportExport dialog(*ide.Driver(), ide.Frame());
    dialog.OperationList()->setCurrentIndex(CMemImportExport::kImport);
    dialog.FileEdit()->setText(imported);
    dialog.GoButton()->click();
    ASSERT_TRUE(WaitFor([&] { return !dialog.Working(); }));
    EXPECT_TRUE(dialog.Log()->toPlainText().contains(QStringLiteral("Import memory successfully!")))
        << dialog.Log()->toPlainText().toStdString();
    uint8_t bytes[2] = {};
    ASSERT_EQ(ide.Driver()->ReadMemory(kInternalData, 0, 2, bytes), 0);
    EXPECT_EQ(bytes[0], 0x5A);
    EXPECT_EQ(bytes[1], 0xFF);
    ASSERT_EQ(ide.Driver()->ReadMemory(kInternalData, 0x40, 1, bytes), 0);
    EXPECT_EQ(bytes[0], 0x77);

    // A missing file is an error line of the log, and nothing is written.
    dialog.FileEdit()->setText(ide.ProjectDir() + QStringLiteral("missing.asc"));
    dialog.GoButton()->click();
    ASSERT_TRUE(WaitFor([&] { return !dialog.Working(); }));
    EXPECT_TRUE(dialog.Log()->toPlainText().contains(QStringLiteral("##  File not found:")));
}

TEST_F(DebugSessionTest, RefusedBreakpointsAreWarnedAndDisabled) {
    DebugIde ide;
    ASSERT_TRUE(ide.StartAndBuild());
    ASSERT_TRUE(ide.Command(CommandId::StartDebug));
    ASSERT_TRUE(ide.Session()->SessionOpen());
    const int commentLine = ide.LineOf(QStringLiteral("; ReadPattern: PATTERN"));
    const int labelLine = ide.LineOf(QStringLiteral("ReadPattern:"));
    const int firstOfLabel = ide.LineOf(QStringLiteral("movf    SECONDS, W"));
    ASSERT_GE(commentLine, 0);
    ide.SetBreakpoint(commentLine);
    ide.SetBreakpoint(firstOfLabel);
    // A label line shares its address with the instruction below, when it has one at all.
    ide.SetBreakpoint(labelLine);
    ASSERT_TRUE(ide.CommandAndStop(CommandId::Step));
    const QString text = ide.DebugText();
    EXPECT_TRUE(text.contains(QStringLiteral("%1:%2: warning: Breakpoint at invalid line.")
                                  .arg(ide.SourcePath())
                                  .arg(commentLine + 1)))
        << text.toStdString();
    const auto& map = ide.SourceBreakpoints();
    EXPECT_EQ(map.at(commentLine).enabled, 0);
    EXPECT_EQ(map.at(firstOfLabel).enabled, 1);
    EXPECT_EQ(map.at(labelLine).enabled, 0) << "either no code or the address of the next line";
    EXPECT_EQ(ide.Driver()->CountBreakpoints(), 1);
}

TEST_F(DebugSessionTest, AnAddressTakenTwiceIsRefusedTheSecondTime) {
    DebugIde ide;
    ASSERT_TRUE(ide.StartAndBuild());
    ASSERT_TRUE(ide.Command(CommandId::StartDebug));
    CDebugInterface* driver = ide.Driver();
    ASSERT_NE(driver, nullptr);
    const int line = ide.LineOf(QStringLiteral("incf    SECONDS"));
    QStringList messages;
    const MessageSink sink = [&messages](uint32_t colour, const QString& text) {
        EXPECT_EQ(colour, kWarningColour);
        messages << text;
    };
    driver->ClearBreakpoints();
    EXPECT_EQ(AddBreakpoint(*driver, ide.SourcePath(), line, 0, 4, sink), 0);
    EXPECT_EQ(AddBreakpoint(*driver, ide.SourcePath(), line, 0, 1, sink), -1);
    ASSERT_EQ(messages.size(), 2); // an empty text, then the warning
    EXPECT_EQ(messages[1],
              QStringLiteral("%1:%2: warning: Breakpoint at address 0x%3 already existed.\r\n")
                  .arg(ide.SourcePath())
                  .arg(line + 1)
                  .arg(ide.AddressOfLine(line), 0, 16));
    ASSERT_EQ(driver->CountBreakpoints(), 1);
    const DEBUG_BP* row = driver->FindBreakpoint(ide.AddressOfLine(line));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->hitCount, 4);
    EXPECT_EQ(row->enabled, 1);
}

TEST_F(DebugSessionTest, HaltingAProgramAsleep) {
    DebugIde ide(QStringLiteral("Sleeper"), true);
    ide.SetWatchedNames(";ZELTMicroWatch\nCOUNT\n");
    ASSERT_TRUE(ide.StartAndBuild());
    ASSERT_TRUE(ide.Command(CommandId::StartDebug));
    ASSERT_TRUE(ide.Command(CommandId::Run));
    CFrm* frame = ide.Frame();
    ASSERT_TRUE(WaitFor([&] {
        frame->OnIdle();
        return frame->StatusPanes()->GetTargetState() == TargetState::Sleeping;
    })) << ide.DebugText().toStdString();
    EXPECT_FALSE(frame->Action(CommandId::MemoryReadWrite)->isEnabled());
    const int before = ide.Session()->StopRefreshCount();
    ASSERT_TRUE(ide.Command(CommandId::StopRunning));
    ASSERT_TRUE(ide.WaitForStop(before));
    frame->OnIdle();
    EXPECT_EQ(frame->StatusPanes()->GetTargetState(), TargetState::Stopped);
    // The stop on the sleep line is moved on to the next instruction.
    EXPECT_EQ(ide.CaretLine(), ide.LineOf(QStringLiteral("            nop")));
    EXPECT_EQ(ide.Session()->WatchModel()->ValueText(0), QStringLiteral("01"));
}

TEST_F(DebugSessionTest, WatchNamesResolveWithOffsetsAndAccess) {
    DebugIde ide;
    ide.SetWatchedNames(";ZELTMicroWatch\nTICKS + 2\nTICKS+x\nwreg\nSTATUS\n");
    ASSERT_TRUE(ide.StartAndBuild());
    ASSERT_TRUE(ide.Command(CommandId::StartDebug));
    CWatchModel* watch = ide.Session()->WatchModel();
    ASSERT_EQ(watch->rowCount(), 3) << "TICKS+x names no symbol";
    EXPECT_EQ(watch->Cell(0).name, "TICKS + 2");
    EXPECT_EQ(watch->Cell(0).address, 0x22);
    EXPECT_EQ(watch->Cell(1).name, "WREG");
    for (int row : {1, 2}) {
        EXPECT_EQ(watch->Cell(row).access, 0x1) << row;
        EXPECT_FALSE(watch->flags(watch->index(row, CWatchModel::kValueColumn)) &
                     Qt::ItemIsEditable);
    }
    EXPECT_TRUE(watch->flags(watch->index(0, CWatchModel::kValueColumn)) & Qt::ItemIsEditable);

    // Deleting a row keeps the watched names; renaming one rebuilds them from the rows.
    ASSERT_TRUE(watch->removeRows(2, 1));
    EXPECT_EQ(watch->WatchedNames().size(), 4u);
    ASSERT_TRUE(
        watch->setData(watch->index(1, CWatchModel::kNameColumn), QStringLiteral("nosuch")));
    EXPECT_EQ(watch->ValueText(1), QStringLiteral("N/A"));
    EXPECT_EQ(watch->AddressText(1), QStringLiteral("Not Found!"));
    EXPECT_EQ(watch->WatchedNames(), (std::vector<std::string>{"TICKS + 2", "NOSUCH"}));

    // The four bases of one value.
    const uint8_t value = 0xA5;
    ASSERT_EQ(ide.Driver()->WriteMemory(kInternalData, 0x22, 1, &value), 0);
    ASSERT_TRUE(ide.Command(CommandId::UpdateAllWindows));
    const std::pair<DisplayBase, const char*> bases[] = {
        {kBaseBinary, "10100101"}, {kBaseDecimal, "-91"}, {kBaseHex, "A5"}, {kBaseOctal, "245"}};
    for (const auto& [base, text] : bases) {
        watch->SetBase(base);
        EXPECT_EQ(watch->ValueText(0), QLatin1String(text));
    }
    EXPECT_EQ(
        watch->data(watch->index(0, CWatchModel::kValueColumn), Qt::ForegroundRole).value<QColor>(),
        QColor(250, 0, 0))
        << "changed since the last read";
    ASSERT_TRUE(ide.Command(CommandId::UpdateAllWindows));
    EXPECT_EQ(
        watch->data(watch->index(0, CWatchModel::kValueColumn), Qt::ForegroundRole).value<QColor>(),
        QColor(Qt::black));
}

TEST_F(DebugSessionTest, MemoryGridTakesTypedBytes) {
    DebugIde ide;
    ASSERT_TRUE(ide.StartAndBuild());
    ide.App().Settings().MemBarAddr = 0x40;
    ide.App().Settings().MemBarSize = 80;
    ASSERT_TRUE(ide.Command(CommandId::StartDebug));
    CMemoryModel* memory = ide.Session()->MemoryModel();
    EXPECT_EQ(memory->rowCount(), 5) << "80 bytes in 16 columns";
    memory->SetColumns(8);
    EXPECT_EQ(memory->rowCount(), 10);
    EXPECT_EQ(memory->data(memory->index(1, 0), Qt::DisplayRole).toString(),
              QStringLiteral("0048"));

    // Typing into a cell: characters outside the base are dropped; Down commits and moves on.
    auto* pane = qobject_cast<CMemoryPane*>(ide.OpenPane(CommandId::RamWindow, kMemoryPaneId));
    ASSERT_NE(pane, nullptr);
    QTableView* grid = pane->Grid();
    grid->setFocus();
    grid->setCurrentIndex(memory->index(0, 1));
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(
        WaitFor([&] { return (editor = grid->findChild<QLineEdit*>()) && editor->isVisible(); }));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("7gF"));
    EXPECT_EQ(editor->text(), QStringLiteral("7F"));
    QTest::keyClick(editor, Qt::Key_Down);
    uint8_t byte = 0;
    ASSERT_EQ(ide.Driver()->ReadMemory(kInternalData, 0x40, 1, &byte), 0);
    EXPECT_EQ(byte, 0x7F);
    EXPECT_EQ(grid->currentIndex(), memory->index(1, 1));
}

// With Auto Update off (the default), Debug > Update All Windows reads the
// memory view again.
TEST_F(DebugSessionTest, UpdateAllWindowsReadsTheMemoryViewAgain) {
    DebugIde ide;
    ASSERT_TRUE(ide.StartAndBuild());
    ide.App().Settings().MemBarAddr = 0x40;
    ASSERT_TRUE(ide.Command(CommandId::StartDebug));
    ASSERT_NE(ide.OpenPane(CommandId::RamWindow, kMemoryPaneId), nullptr);
    CMemoryModel* memory = ide.Session()->MemoryModel();
    ASSERT_FALSE(memory->AutoUpdate());
    ASSERT_TRUE(ide.Command(CommandId::UpdateAllWindows));
    const uint8_t changed = static_cast<uint8_t>(memory->Values().at(0) ^ 0xA5);
    // The target's byte changes behind the view, as a running program changes it.
    ASSERT_EQ(ide.Driver()->WriteMemory(kInternalData, 0x40, 1, &changed), 0);
    ASSERT_TRUE(ide.Command(CommandId::UpdateAllWindows));
    EXPECT_EQ(memory->Values().at(0), changed);
}

// The Chinese interface shows the session in Chinese: the driver's lines in
// the Debug tab, the memory grid's header, the status bar's ADC codes.
TEST_F(DebugSessionTest, TheChineseInterfaceShowsTheSessionInChinese) {
    CApp::InstallLanguage(Language::Chinese);
    {
        DebugIde ide;
        ASSERT_TRUE(ide.StartAndBuild());
        ASSERT_TRUE(ide.Command(CommandId::StartDebug));
        const QString debug = ide.DebugText();
        EXPECT_TRUE(debug.contains(QStringLiteral("加载Pemsim驱动成功"))) << debug.toStdString();
        EXPECT_FALSE(debug.contains(QStringLiteral("successfully"))) << debug.toStdString();
        CMemoryModel* memory = ide.Session()->MemoryModel();
        EXPECT_EQ(memory->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QStringLiteral("地址"));
        ide.Frame()->SetAdcCode(1, 0x12);
        EXPECT_EQ(ide.Frame()->StatusPanes()->AdcText(1), QStringLiteral("ADC码: 0x000012"));
    }
    CApp::InstallLanguage(Language::English);
}

// Reads the next modal dialog with `read` once it is shown, then closes it.
void ReadNextDialog(std::function<void(QDialog*)> read) {
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [read, poll] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(10, *poll);
            return;
        }
        read(dialog);
        dialog->reject();
        *poll = nullptr;
    };
    QTimer::singleShot(0, *poll);
}

QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; list && i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// Each interface language shows its own texts in the Debug Setting dialog,
// the Memory Read And Write choices and the ADC pane, never the other one's.
TEST_F(DebugSessionTest, EachLanguageShowsItsOwnDialogAndPaneTexts) {
    struct Case {
        Language language;
        QStringList tabs;
        QString description; // of the simulator's tab, the selected one
        QStringList operations;
        QStringList spaces;
        QString analysis;
        QString live;
        QString voltAxis;
    };
    const Case cases[] = {
        {Language::English,
         {"Emulator", "Simulator", "OTP Writer"},
         "ZELTMicro instruction set simulator",
         {"Import", "Output"},
         {"RAM space", "Code space"},
         "[Vavg: 0]",
         "[Code - 0x000000]",
         "Volt(mV)"},
        {Language::Chinese,
         {"仿真器", "模拟器", "烧录器"},
         "ZELTMicro 指令集模拟器",
         {"导入", "导出"},
         {"RAM空间", "代码空间"},
         "[平均值: 0]",
         "[码值 - 0x000000]",
         "电压(mV)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language == Language::English ? "English" : "Chinese");
        CApp::InstallLanguage(c.language);
        {
            DebugIde ide;
            ASSERT_TRUE(ide.StartAndBuild());
            QStringList tabs;
            QString description;
            ReadNextDialog([&](QDialog* dialog) {
                if (QTabBar* bar = dialog->findChild<QTabBar*>())
                    for (int i = 0; i < bar->count(); ++i)
                        tabs << bar->tabText(i);
                if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("description")))
                    description = label->text();
            });
            // The driver shows its dialog to the user here rather than accepting it.
            qunsetenv("ZELT_DIALOGS_AUTO_ACCEPT");
            const bool opened = ide.Command(CommandId::DebugSetting);
            qputenv("ZELT_DIALOGS_AUTO_ACCEPT", "1");
            ASSERT_TRUE(opened);
            EXPECT_EQ(tabs, c.tabs);
            EXPECT_EQ(description, c.description);

            ASSERT_TRUE(ide.Command(CommandId::StartDebug));
            QStringList operations, spaces;
            ReadNextDialog([&](QDialog* dialog) {
                auto* memory = qobject_cast<CMemImportExport*>(dialog);
                ASSERT_NE(memory, nullptr);
                operations = Items(memory->OperationList());
                spaces = Items(memory->TypeList());
            });
            ASSERT_TRUE(ide.Command(CommandId::MemoryReadWrite));
            EXPECT_EQ(operations, c.operations);
            EXPECT_EQ(spaces, c.spaces);

            auto* adc = qobject_cast<CADCPanebar*>(ide.OpenPane(CommandId::AdcWindow, kAdc1PaneId));
            ASSERT_NE(adc, nullptr);
            EXPECT_TRUE(adc->AnalysisText().startsWith(c.analysis))
                << adc->AnalysisText().toStdString();
            EXPECT_TRUE(adc->LiveText().startsWith(c.live)) << adc->LiveText().toStdString();
            EXPECT_EQ(adc->Plot()->YLabel(), c.voltAxis);
        }
    }
    CApp::InstallLanguage(Language::English);
}

TEST_F(DebugSessionTest, FailedStartsLeaveNoSession) {
    struct Case {
        const char* what;
        QString (*path)(const DebugIde&);
    };
    const Case cases[] = {
        {"hex", [](const DebugIde& ide) { return ide.ProjectDir() + QStringLiteral("Timer.hex"); }},
        {"cod", [](const DebugIde& ide) { return ide.ProjectDir() + QStringLiteral("Timer.cod"); }},
        {"driver",
         [](const DebugIde& ide) {
             return ide.ProgramDir() + QStringLiteral("libZELTM16Debug.so");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DebugIde ide;
        ASSERT_TRUE(ide.StartAndBuild());
        const QString missing = c.path(ide);
        ASSERT_TRUE(QFile::remove(missing));
        ASSERT_TRUE(ide.Command(CommandId::StartDebug));
        EXPECT_FALSE(ide.Session()->SessionExists());
        const QString text = ide.DebugText();
        EXPECT_EQ(text.count(QStringLiteral("File does not exist")), 1) << text.toStdString();
        EXPECT_TRUE(text.contains(missing));
        ide.Frame()->OnIdle();
        EXPECT_TRUE(ide.Frame()->Action(CommandId::StartDebug)->isEnabled());
        EXPECT_FALSE(ide.Frame()->DebugToolBar()->isVisible());
    }
}

TEST_F(DebugSessionTest, ClosingTheIdeWhileTheTargetRuns) {
    DebugIde ide;
    ASSERT_TRUE(ide.StartAndBuild());
    ASSERT_TRUE(ide.Command(CommandId::StartDebug));
    ASSERT_TRUE(ide.Command(CommandId::Run));
    ASSERT_TRUE(WaitFor([&] { return ide.Session()->TargetRunning(); }));
    test::AnswerNextMessageBox(QMessageBox::Ok);
    EXPECT_TRUE(ide.Frame()->close());
    EXPECT_FALSE(ide.Session()->SessionExists());
    EXPECT_EQ(ide.Session()->ActiveWorkers(), 0);
}

} // namespace
} // namespace zelt
