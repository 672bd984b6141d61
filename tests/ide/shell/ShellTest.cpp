// The IDE shell with its real frame offscreen: start-up with and without the
// settings and the processor list, the example project from the command
// line, builds with the real assembler, F4, Stop Build, both languages and
// the closing sequence.
#include "common/StringTable.h"
#include "common/TextUtil.h"
#include "ide/editor/CChildFrame.h"
#include "ide/editor/CDoc.h"
#include "ide/editor/CSView.h"
#include "ide/editor/NativePath.h"
#include "common/settings/SettingsText.h"
#include "ide/project/ui/CBuildController.h"
#include "ide/output/COutputBar.h"
#include "ide/project/ui/CProjectTree.h"
#include "ide/shell/CApp.h"
#include "ide/shell/CCaptionBar.h"
#include "ide/shell/CFrm.h"
#include "ide/shell/CStandardIconCache.h"
#include "ide/shell/CStatusPanes.h"
#include "ide/shell/CUpdateCheck.h"
#include "ide/shell/UpdateFetch.h"
#include "ide/project/model/CProcessorCfg.h"
#include "ide/project/ui/CNewProject.h"
#include "ide/shell/dialogs/CLunarDate.h"
#include "ide/settings/CGlobalSettings.h"
#include "tests/ide/project/ui/UiTestSupport.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSettings>
#include <QStyleFactory>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace zelt {
namespace {

// dir_ is a fresh temporary folder for each test, and the IDE's program folder is its IDE
// subfolder, which each Start prepares again.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { test::Application(); }

    // Starts the IDE from a program folder below the temporary folder.
    std::unique_ptr<CApp> Start(bool globalIni, bool processors, const QStringList& arguments = {},
                                bool* started = nullptr, const QString& assembler = QString()) {
        // globalIni and processors choose whether the Global.ini and the processor list are
        // written. The assembler path, when one is given, goes to the helper too; StopBuild passes
        // a slow script this way.
        test::MakeProgramFolder(program(), globalIni, processors, assembler);
        auto app = std::make_unique<CApp>(program().toStdString() + "/");
        // The app is returned even when InitInstance fails, so the caller can check that Frame()
        // is null. started receives the result only when a pointer is given.
        const bool ok = app->InitInstance(arguments);
        if (started)
            *started = ok;
        return app;
    }

    // The window closes first and ExitInstance follows. Closing the window closes and saves the
    // project, and the exit step writes Global.ini, as the tests below read it back.
    void Close(CApp& app) {
        app.Frame()->close();
        app.ExitInstance();
    }

    QString program() const { return dir_.path() + QStringLiteral("/IDE"); }

    QTemporaryDir dir_;
    test::WorkingFolderKeeper workingFolder_;
};

TEST_F(ShellTest, StartUpNeedsTheProcessorListOnly) {
    // Starts out true, so the EXPECT_FALSE below shows that Start really wrote false.
    bool started = true;
    auto withoutList = Start(true, false, {}, &started);
    EXPECT_FALSE(started);
    // Without the processor list the start fails and no frame is made.
    EXPECT_EQ(withoutList->Frame(), nullptr);

    auto withoutSettings = Start(false, true, {}, &started);
    ASSERT_TRUE(started);
    CFrm* frame = withoutSettings->Frame();
    // The command states are read only after an idle pass, which is where they are set; the tests
    // below do the same before each check of isEnabled.
    frame->OnIdle();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->ChildFrames().isEmpty()); // no argument: nothing opened
    EXPECT_FALSE(frame->Action(CommandId::Build)->isEnabled());
    EXPECT_FALSE(frame->Action(CommandId::SaveProject)->isEnabled());
    EXPECT_TRUE(frame->Action(CommandId::NewProject)->isEnabled());
    // With no project the caption is the product name and version, centred. With a project, as in
    // the next test, it becomes the project's path, left-aligned.
    EXPECT_EQ(frame->CaptionBar()->Text(), QStringLiteral("ZELT IDE ") + CApp::VersionText());
    EXPECT_EQ(frame->CaptionBar()->TextAlignment(), Qt::AlignHCenter);
    // The debugging panes and toolbar wait for a debug session.
    for (int pane : {kMemoryPaneId, kRegistersPaneId, kAdc1PaneId, kAdc2PaneId, kLcdPaneId})
        EXPECT_FALSE(frame->IsPaneVisible(pane)) << pane;
    EXPECT_TRUE(frame->IsPaneVisible(kOutputPaneId));
    EXPECT_TRUE(frame->DebugToolBar()->isHidden());
    EXPECT_EQ(qgetenv("ZELTM16").isEmpty(), false);
    Close(*withoutSettings);
    // The first exit writes a Global.ini.
    EXPECT_TRUE(QFile::exists(program() + QStringLiteral("/Global.ini")));
}

TEST_F(ShellTest, CommandLineOpensTheExampleProject) {
    const QString project = test::CopyTimerExample(dir_.path());
    bool started = false;
    auto app = Start(true, true, {project}, &started);
    ASSERT_TRUE(started);
    CFrm* frame = app->Frame();
    CProjectTree* tree = frame->ProjectTree();
    ASSERT_TRUE(tree->Project().IsOpen());
    const QModelIndex root = tree->RootIndex();
    // Text of the first row below a folder in the tree's model.
    const auto firstChildText = [tree](const QModelIndex& folder) {
        return tree->model()->index(0, 0, folder).data().toString();
    };
    EXPECT_EQ(root.data().toString(), QStringLiteral("Project Files - Timer.zpj"));
    // Two folders under the root: the first holds Timer.asm and the second QX107.inc.
    ASSERT_EQ(tree->model()->rowCount(root), 2);
    EXPECT_EQ(firstChildText(tree->model()->index(0, 0, root)), QStringLiteral("Timer.asm"));
    EXPECT_EQ(firstChildText(tree->model()->index(1, 0, root)), QStringLiteral("QX107.inc"));
    // The file that was open when the project was saved opens again.
    ASSERT_EQ(frame->ChildFrames().size(), 1);
    EXPECT_TRUE(
        frame->ChildFrames()[0]->Document()->PathName().endsWith(QStringLiteral("Timer.asm")));
    frame->OnIdle();
    // The absolute path of the project followed by the processor name in brackets.
    EXPECT_EQ(frame->CaptionBar()->Text(),
              QFileInfo(project).absoluteFilePath() + QStringLiteral(" [QX107]"));
    EXPECT_EQ(frame->CaptionBar()->TextAlignment(), Qt::AlignLeft);
    // The Edit menu is shown only while an editor is active.
    EXPECT_TRUE(frame->EditMenu()->menuAction()->isVisible()); // an editor is active
    EXPECT_TRUE(frame->Action(CommandId::Build)->isEnabled());
    EXPECT_TRUE(frame->Action(CommandId::SaveProject)->isEnabled());
    // Keys: F7 builds, Ctrl+F7 stops the build, F4 goes to the next error and Shift+F5 stops
    // debugging. Stop Running has no key.
    EXPECT_EQ(frame->Action(CommandId::Build)->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(frame->Action(CommandId::StopBuild)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F7));
    EXPECT_EQ(frame->Action(CommandId::GotoErrorLine)->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(frame->Action(CommandId::StopDebug)->shortcut(),
              QKeySequence(Qt::SHIFT | Qt::Key_F5));
    EXPECT_TRUE(frame->Action(CommandId::StopRunning)->shortcut().isEmpty());

    // Closing the window closes the project (saving it) and the exit step
    // saves Global.ini with the project as the newest recent one.
    Close(*app);
    // Read only after Close, because Global.ini is written at exit.
    const QString global =
        QString::fromUtf8(test::ReadText(program() + QStringLiteral("/Global.ini")));
    EXPECT_TRUE(
        global.contains(QStringLiteral("LastProjects = ") + QFileInfo(project).absoluteFilePath()));
    // The project file uses CR LF line ends and backslash paths relative to the project. Opened=1
    // marks the source that was in an editor at close.
    EXPECT_TRUE(
        QString::fromUtf8(test::ReadText(project))
            .contains(QStringLiteral("[.\\Timer.asm]\r\nFileSequence=.\\Source File\r\nOpened=1")));
}

TEST_F(ShellTest, CommandLineRoutesByExtension) {
    const QString project = test::CopyTimerExample(dir_.path());
    // An upper-case copy of the project, so the test shows that the .ZPJ extension is recognised
    // whatever its case.
    const QString upper = QFileInfo(project).absolutePath() + QStringLiteral("/TIMER.ZPJ");
    ASSERT_TRUE(QFile::copy(project, upper));
    bool started = false;
    auto asProject = Start(true, true, {upper}, &started);
    ASSERT_TRUE(started);
    EXPECT_TRUE(asProject->Frame()->ProjectTree()->Project().IsOpen());
    Close(*asProject);

    const QString source = QFileInfo(project).absolutePath() + QStringLiteral("/Timer.asm");
    // A source file opens in an editor of its own, with no project.
    auto asSource = Start(true, true, {source}, &started);
    ASSERT_TRUE(started);
    EXPECT_FALSE(asSource->Frame()->ProjectTree()->Project().IsOpen());
    ASSERT_EQ(asSource->Frame()->ChildFrames().size(), 1);
    EXPECT_EQ(asSource->Frame()->ChildFrames()[0]->Document()->PathName(), source);
    Close(*asSource);

    // A project opened while its file is in an editor takes that editor over:
    // closing the project closes it.
    asSource = Start(true, true, {source}, &started);
    ASSERT_TRUE(started);
    // Opens the project while its Timer.asm is already in the editor from the command line.
    asSource->Frame()->OpenDocumentFile(project);
    ASSERT_TRUE(asSource->Frame()->ProjectTree()->Project().IsOpen());
    // Still one editor: the project took the existing one over instead of opening a second.
    EXPECT_EQ(asSource->Frame()->ChildFrames().size(), 1);
    // The idle pass enables Close Project before the trigger.
    asSource->Frame()->OnIdle();
    asSource->Frame()->Action(CommandId::CloseProject)->trigger();
    // Waited for, since the editor may close later in the event loop; the text after << shows only
    // on failure.
    EXPECT_TRUE(test::WaitFor([&asSource] { return asSource->Frame()->ChildFrames().isEmpty(); }))
        << "the project's editor is still open after Close Project";
    Close(*asSource);

    // A project that is not there is reported and the IDE stays open.
    QString message;
    // Arranged before Start, because the report may come during start-up or just after it; the
    // WaitFor below covers the second case.
    test::AnswerNextMessageBox(QMessageBox::Ok, &message);
    auto missing = Start(true, true, {dir_.path() + QStringLiteral("/none.zpj")}, &started);
    // A missing project does not make the start fail.
    EXPECT_TRUE(started);
    ASSERT_NE(missing->Frame(), nullptr);
    EXPECT_FALSE(missing->Frame()->ProjectTree()->Project().IsOpen());
    EXPECT_TRUE(test::WaitFor([&message] { return !message.isEmpty(); }));
    EXPECT_TRUE(message.contains(QStringLiteral("none.zpj"))) << message.toStdString();
    Close(*missing);
}

// Answers every message box until the returned flag is cleared, keeping the
// texts.
std::shared_ptr<bool> AnswerEveryMessageBox(QStringList* texts) {
    // Shared with the caller: once the caller sets it to false, the next tick stops polling. texts
    // must stay alive until then, and after that the poll no longer touches it.
    auto active = std::make_shared<bool>(true);
    // The function holds a shared pointer to itself, so it stays alive between timer ticks with no
    // other owner.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [texts, active, poll] {
        // Clearing *poll breaks the self-reference, so the function and what it captured are
        // freed.
        if (!*active) {
            *poll = nullptr;
            return;
        }
        // Only a modal QMessageBox is answered; any other modal dialog is left alone.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *texts << box->text();
            // done(Ok) closes the box as if OK were pressed, which lets the code that showed it go
            // on.
            box->done(QMessageBox::Ok);
        }
        // Polls every 10 ms, and each tick schedules the next one.
        QTimer::singleShot(10, *poll);
    };
    // The first poll runs at the next turn of the event loop, so boxes shown inside Start, which
    // run their own loop, are answered too.
    QTimer::singleShot(0, *poll);
    return active;
}

// A source whose name was written by an older Chinese system (GBK bytes, not
// UTF-8) opens from the project and from the command line, saves to the
// same name and builds.
TEST_F(ShellTest, NamesThatAreNotUtf8OpenSaveAndBuild) {
    const QString project = test::CopyTimerExample(dir_.path());
    // encodeName gives the folder in the file system's bytes, so the raw GBK name can be joined to
    // it as bytes.
    const std::string folder = QFile::encodeName(QFileInfo(project).absolutePath()).toStdString();
    const std::string gbk = "\xd6\xd0\xce\xc4"; // "中文" in GBK
    const std::string source = folder + "/" + gbk + ".asm";
    // The rename works on raw byte paths and never goes through a QString.
    ASSERT_EQ(std::rename((folder + "/Timer.asm").c_str(), source.c_str()), 0);
    std::string text = test::ReadText(project).toStdString();
    const size_t at = text.find("[.\\Timer.asm]");
    ASSERT_NE(at, std::string::npos);
    // 13 is the byte length of "[.\Timer.asm]": bracket, dot, backslash, the nine bytes of
    // Timer.asm and the closing bracket (1 + 1 + 1 + 9 + 1).
    text.replace(at, 13, "[.\\" + gbk + ".asm]");
    QFile file(project);
    // Written back byte for byte, so the GBK bytes reach the project file unchanged.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::fromStdString(text));
    file.close();

    // Two runs: one opens the source through the project and the other names it on the command
    // line. PathFromBytes turns the raw bytes into a QString path.
    for (const QString& argument : {project, PathFromBytes(source)}) {
        SCOPED_TRACE(argument.toStdString());
        QStringList messages;
        // Any message box raised during the run is answered and its text kept; the texts are
        // printed when no editor opened.
        const auto answering = AnswerEveryMessageBox(&messages);
        auto app = Start(true, true, {argument});
        CFrm* frame = app->Frame();
        ASSERT_EQ(frame->ChildFrames().size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
        CChildFrame* child = frame->ChildFrames()[0];
        // Mapped back with PathBytes, the document must name the very same bytes as the renamed
        // file.
        EXPECT_EQ(PathBytes(child->Document()->PathName()), source);
        // The file's content was read, since the example source contains "org".
        EXPECT_TRUE(child->View()->text().contains(QStringLiteral("org")));
        child->View()->append(QStringLiteral("; saved\n"));
        // The edit is followed by an idle pass, so that Save is enabled when it is triggered.
        frame->OnIdle();
        frame->Action(CommandId::Save)->trigger();
        std::string saved;
        // Read back through the raw byte path; it must contain the appended line.
        ASSERT_TRUE(ReadWholeFile(source, saved));
        EXPECT_NE(saved.find("; saved"), std::string::npos);
        // Only the run with the project builds.
        if (argument == project) {
            bool finished = false;
            QObject::connect(&app->Builder(), &CBuildController::BuildFinished,
                             [&finished] { finished = true; });
            frame->Action(CommandId::Build)->trigger();
            ASSERT_TRUE(test::WaitFor([&finished] { return finished; }));
            // The output is named after the main file, in the same bytes.
            EXPECT_TRUE(std::filesystem::exists(folder + "/" + gbk + ".hex"))
                << frame->OutputBar()->BuildText().toStdString();
        }
        *answering = false;
        Close(*app);
    }
    // Qt cannot name these files to remove them with the folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(gbk))
            std::filesystem::remove(entry.path());
}

// A device, a pipe or a folder named on the command line or as an open file
// of a project is refused with its reason, before anything reads from it.
TEST_F(ShellTest, DevicesAndPipesAreRefusedNotRead) {
    const QString project = test::CopyTimerExample(dir_.path());
    const QString pipe = dir_.path() + QStringLiteral("/pipe.asm");
    // mkfifo makes a named pipe. Opening one for reading waits until a writer comes, so reading it
    // would hang the IDE.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Two more open files are added to the project, /dev/zero and the pipe, each marked Opened=1.
    file.write("\r\n[/dev/zero]\r\nFileSequence=.\r\nOpened=1\r\n\r\n[" + QFile::encodeName(pipe) +
               "]\r\nFileSequence=.\r\nOpened=1\r\n");
    file.close();
    // Four starts: the project, the pipe, the device and a folder (dir_ itself) named on the
    // command line.
    for (const QString& argument : {project, pipe, QStringLiteral("/dev/zero"), dir_.path()}) {
        SCOPED_TRACE(argument.toStdString());
        QStringList messages;
        const auto answering = AnswerEveryMessageBox(&messages);
        bool started = false;
        auto app = Start(true, true, {argument}, &started);
        ASSERT_TRUE(started);
        const QString all = messages.join(QLatin1Char('\n'));
        if (argument == project) {
            EXPECT_TRUE(app->Frame()->ProjectTree()->Project().IsOpen());
            EXPECT_TRUE(all.contains(QStringLiteral("/dev/zero was not read: it is a device")))
                << all.toStdString();
            EXPECT_TRUE(all.contains(pipe + QStringLiteral(" was not read: it is a pipe")))
                << all.toStdString();
            // Only Timer.asm opens; the two refused entries add no editor.
            EXPECT_EQ(app->Frame()->ChildFrames().size(), 1); // Timer.asm alone
        } else {
            EXPECT_TRUE(app->Frame()->ChildFrames().isEmpty());
            // A refused argument opens no editor and is named in a message containing "was not
            // read".
            EXPECT_TRUE(all.contains(argument + QStringLiteral(" was not read")))
                << all.toStdString();
        }
        *answering = false;
        Close(*app);
    }
}

TEST_F(ShellTest, BuildOfTheExampleFillsTheBuildTabAndTheStatusBar) {
    const QString project = test::CopyTimerExample(dir_.path());
    auto app = Start(true, true, {project});
    CFrm* frame = app->Frame();
    frame->OnIdle();
    ASSERT_TRUE(frame->Action(CommandId::Build)->isEnabled());
    bool finished = false;
    QObject::connect(&app->Builder(), &CBuildController::BuildFinished,
                     [&finished] { finished = true; });
    // Timed from the trigger until the checksum pane changes; the time is only printed, never
    // asserted.
    QElapsedTimer timer;
    timer.start();
    frame->Action(CommandId::Build)->trigger();
    ASSERT_TRUE(test::WaitFor(
        [frame] { return frame->StatusPanes()->ChecksumText() != QStringLiteral("Checksum="); }));
    std::printf("F7 to status bar texts: %lld ms (assembler included)\n",
                static_cast<long long>(timer.elapsed()));
    ASSERT_TRUE(test::WaitFor([&finished] { return finished; }));
    const QString text = frame->OutputBar()->BuildText();
    // The build text opens with the assembler path from the settings and two spaces, followed by
    // its arguments.
    EXPECT_TRUE(
        text.startsWith(QString::fromStdString(app->Settings().ZELTM16Asm) + QStringLiteral("  ")));
    EXPECT_TRUE(text.contains(QStringLiteral(" -a inhx32 -i  -w1 ")));
    EXPECT_TRUE(text.contains(QStringLiteral("-o Timer -pZELTMicro16")));
    // For example "Checksum=12345(0x3039)": decimal first, then four upper-case hex digits in
    // brackets, 12345 being 0x3039.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Checksum=\\d+\\(0x[0-9A-F]{4}\\)$"))
                    .match(frame->StatusPanes()->ChecksumText())
                    .hasMatch())
        << frame->StatusPanes()->ChecksumText().toStdString();
    // For example "Code=300(0x012C)29.3%": the code size in decimal and in four hex digits,
    // followed by a percentage with one decimal.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Code=\\d+\\(0x[0-9A-F]{4}\\)\\d+\\.\\d%$"))
                    .match(frame->StatusPanes()->CodeText())
                    .hasMatch())
        << frame->StatusPanes()->CodeText().toStdString();
    // The hex file is written beside the project, named after it.
    EXPECT_TRUE(QFile::exists(QFileInfo(project).absolutePath() + QStringLiteral("/Timer.hex")));
    frame->OnIdle();
    EXPECT_TRUE(frame->Action(CommandId::Build)->isEnabled());
    EXPECT_TRUE(
        frame->EditMenu()->menuAction()->isVisible()); // the editor stays active behind the pane
    Close(*app);
}

TEST_F(ShellTest, F4OpensTheSourceAtTheErrorLine) {
    const QString folder = dir_.path() + QStringLiteral("/Bad/");
    test::WriteText(folder + QStringLiteral("main.asm"),
                    "\torg 0\n\tnop\n\tfrobnicate 3\n\tend"); // no final line end
    // A minimal project: the processor, the message level and a single main file.
    test::WriteText(folder + QStringLiteral("Bad.zpj"),
                    "[Settings]\r\nProcessorDesc=QX107\r\nMessageLevel=1\r\n\r\n[.\\main.asm]"
                    "\r\nIsMainEntrance=1\r\n");
    auto app = Start(true, true, {folder + QStringLiteral("Bad.zpj")});
    CFrm* frame = app->Frame();
    frame->OnIdle();
    bool finished = false;
    QObject::connect(&app->Builder(), &CBuildController::BuildFinished,
                     [&finished] { finished = true; });
    frame->Action(CommandId::Build)->trigger();
    ASSERT_TRUE(test::WaitFor([&finished] { return finished; }));
    const QString text = frame->OutputBar()->BuildText();
    ASSERT_TRUE(
        text.contains(QStringLiteral(":9999:warning last line of file ends without a newline")));
    ASSERT_TRUE(text.contains(QStringLiteral(":3:error"))) << text.toStdString();

    // F4 walks line by line; the build's own warning comes first.
    frame->Action(CommandId::GotoErrorLine)->trigger();
    ASSERT_EQ(frame->ChildFrames().size(), 1);
    CSView* view = frame->ChildFrames()[0]->View();
    // ErrorLine is zero-based, so the 9999 warning lands on the last line, lines() - 1.
    EXPECT_EQ(view->ErrorLine(), view->lines() - 1);
    for (int i = 0; i < 10 && view->ErrorLine() != 2; ++i)
        frame->Action(CommandId::GotoErrorLine)->trigger();
    EXPECT_EQ(view->ErrorLine(), 2);
    // The error line is selected, so its text is the selection.
    EXPECT_TRUE(view->selectedText().contains(QStringLiteral("frobnicate")));
    // The next build clears the marker.
    finished = false;
    frame->Action(CommandId::Build)->trigger();
    // Read right after the trigger, before the build ends: the marker is cleared as the build
    // starts.
    EXPECT_EQ(view->ErrorLine(), -1);
    ASSERT_TRUE(test::WaitFor([&finished] { return finished; }));
    Close(*app);
}

TEST_F(ShellTest, StopBuildEndsASlowAssembler) {
    const QString slow = dir_.path() + QStringLiteral("/slowasm");
    // A shell script that prints one line and then sleeps 30 s is used as the assembler.
    test::WriteText(slow, "#!/bin/sh\necho assembling\nsleep 30\n");
    // The owner's execute bit is needed to run the script.
    QFile::setPermissions(slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString project = test::CopyTimerExample(dir_.path());
    auto app = Start(true, true, {project}, nullptr, slow);
    CFrm* frame = app->Frame();
    frame->OnIdle();
    frame->Action(CommandId::Build)->trigger();
    // Waits for the script's echo, so the process is surely running before Stop Build is pressed.
    ASSERT_TRUE(test::WaitFor([frame] {
        return frame->OutputBar()->BuildText().contains(QStringLiteral("assembling"));
    }));
    frame->OnIdle();
    // While a build runs, Build is disabled and Stop Build enabled.
    EXPECT_FALSE(frame->Action(CommandId::Build)->isEnabled());
    ASSERT_TRUE(frame->Action(CommandId::StopBuild)->isEnabled());
    QElapsedTimer timer;
    timer.start();
    frame->Action(CommandId::StopBuild)->trigger();
    // Well below the assembler's 30 s: the stop ended it rather than waited for it.
    std::printf("Stop Build to build ended: %lld ms\n", static_cast<long long>(timer.elapsed()));
    EXPECT_LT(timer.elapsed(), 20000);
    // The build text ends with the cancel line.
    EXPECT_TRUE(frame->OutputBar()->BuildText().endsWith(QStringLiteral("--  Cancel Build")));
    frame->OnIdle();
    EXPECT_TRUE(frame->Action(CommandId::Build)->isEnabled());
    EXPECT_FALSE(frame->Action(CommandId::StopBuild)->isEnabled());
    // A stopped build leaves the checksum pane empty.
    EXPECT_EQ(frame->StatusPanes()->ChecksumText(), QStringLiteral("Checksum="));
    Close(*app);
}

TEST_F(ShellTest, ChineseInterfaceOnlyUnderZhCn) {
    // Only zh_CN, with or without a codeset suffix, gives Chinese; the other Chinese regions and
    // every other locale give English.
    EXPECT_EQ(CApp::LanguageOfLocale(QStringLiteral("zh_CN")), Language::Chinese);
    EXPECT_EQ(CApp::LanguageOfLocale(QStringLiteral("zh_CN.UTF-8")), Language::Chinese);
    for (const char* name : {"zh_TW", "zh_HK", "zh_SG", "zh_MO", "en_US", "de_DE", "C"})
        EXPECT_EQ(CApp::LanguageOfLocale(QString::fromLatin1(name)), Language::English) << name;

    CApp::InstallLanguage(Language::Chinese);
    auto app = Start(false, true);
    CFrm* frame = app->Frame();
    const QList<QAction*> menus = frame->menuBar()->actions();
    EXPECT_EQ(menus.first()->text(), QStringLiteral("文件(&F)"));
    EXPECT_EQ(frame->Action(CommandId::Build)->text(), QStringLiteral("编译(&B)"));
    // The debugger's commands bring their texts in the debugger's own translation.
    EXPECT_EQ(frame->Action(CommandId::StartDebug)->text(), QStringLiteral("开始调试(&T)"));
    EXPECT_EQ(frame->OutputBar()->windowTitle(), QStringLiteral("输出"));
    EXPECT_EQ(QString::fromUtf8(LoadText(text::BuildTab)), QStringLiteral("汇编信息"));
    frame->OnIdle();
    EXPECT_EQ(frame->StatusPanes()->TargetText(), QStringLiteral("未连接"));
    Close(*app);
    // The language is process-wide, and LoadText follows it back to English.
    CApp::InstallLanguage(Language::English);
    EXPECT_EQ(QString::fromUtf8(LoadText(text::BuildTab)), QStringLiteral("Build"));
}

// A picture that draws something: a missing resource or a missing SVG icon
// engine gives a null or an empty one.
bool Draws(const QIcon& icon) {
    // Drawn at 16 by 16 pixels; any pixel with a non-zero alpha counts. A null icon gives an empty
    // image, and the loops never run.
    const QImage image = icon.pixmap(QSize(16, 16)).toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

TEST_F(ShellTest, EveryCommandIsHostedOnceWithItsTextAndPicture) {
    auto app = Start(false, true);
    CFrm* frame = app->Frame();
    const QList<QAction*> actions = frame->AllCommandActions();
    // One action per CommandId, in id order; Count is the number of ids.
    ASSERT_EQ(actions.size(), static_cast<int>(CommandId::Count));
    for (int id = 0; id < actions.size(); ++id) {
        SCOPED_TRACE(id);
        ASSERT_NE(actions[id], nullptr);
        EXPECT_EQ(actions[id], frame->Action(static_cast<CommandId>(id)));
        // For example "Command7" for id 7.
        EXPECT_EQ(actions[id]->objectName(), QStringLiteral("Command%1").arg(id));
        EXPECT_FALSE(actions[id]->text().isEmpty());
    }
    // Every button of the built-in toolbars shows its picture, whichever
    // component declared it; so do the panes and the window.
    for (QToolBar* bar :
         {frame->StandardToolBar(), frame->BookmarkToolBar(), frame->DebugToolBar()}) {
        for (QAction* action : bar->actions()) {
            if (!action->isSeparator()) {
                EXPECT_TRUE(Draws(action->icon())) << action->text().toStdString();
            }
        }
    }
    for (int pane : {kFilesPaneId, kReferencePaneId, kOutputPaneId, kMemoryPaneId, kRegistersPaneId,
                     kAdc1PaneId, kAdc2PaneId, kLcdPaneId})
        EXPECT_TRUE(Draws(frame->Pane(pane)->windowIcon())) << pane;
    EXPECT_TRUE(Draws(frame->windowIcon()));

    // The rules of the components decide the states: the editor's need a
    // document, the debugger's pane toggles follow their panes.
    frame->OnIdle();
    // Undo and Toggle Bookmark are disabled because no document is open here.
    EXPECT_FALSE(frame->Action(CommandId::Undo)->isEnabled());
    EXPECT_FALSE(frame->Action(CommandId::ToggleBookmark)->isEnabled());
    EXPECT_TRUE(frame->Action(CommandId::ToggleBookmark)->isCheckable());
    EXPECT_TRUE(frame->Action(CommandId::AdcWindow)->isCheckable());
    // Triggering the ADC command shows its pane and checks it, and the second trigger below
    // unchecks it.
    frame->Action(CommandId::AdcWindow)->trigger();
    frame->OnIdle();
    EXPECT_TRUE(frame->Pane(kAdc1PaneId)->isVisibleTo(frame));
    EXPECT_TRUE(frame->Action(CommandId::AdcWindow)->isChecked());
    frame->Action(CommandId::AdcWindow)->trigger();
    frame->OnIdle();
    EXPECT_FALSE(frame->Action(CommandId::AdcWindow)->isChecked());
    Close(*app);
}

// A key does one thing: a key of the whole window is bound to no other
// action anywhere in it (menus, toolbars, panes); the panes' own keys may
// repeat from pane to pane, where the focus tells them apart.
TEST_F(ShellTest, EveryKeyIsBoundOnce) {
    auto app = Start(false, true);
    CFrm* frame = app->Frame();
    std::map<QString, std::vector<QAction*>> bound;
    // Groups every action of the frame under each of its keys, written as portable text such as
    // "Ctrl+M".
    for (QAction* action : frame->findChildren<QAction*>())
        for (const QKeySequence& key : action->shortcuts())
            bound[key.toString(QKeySequence::PortableText)].push_back(action);
    for (const auto& [key, actions] : bound) {
        const bool windowWide = std::any_of(actions.begin(), actions.end(), [](QAction* action) {
            // A window or application context makes the key window-wide, and then any second
            // action with the same key is a failure.
            return action->shortcutContext() == Qt::WindowShortcut ||
                   action->shortcutContext() == Qt::ApplicationShortcut;
        });
        // Only the first two actions are named in the failure message.
        if (windowWide && actions.size() > 1)
            ADD_FAILURE() << key.toStdString() << ": " << actions[0]->text().toStdString()
                          << " and " << actions[1]->text().toStdString();
    }
    // operator[] inserts an empty list when Ctrl+M is bound to nothing, so the size check fails
    // instead of reading past the end.
    ASSERT_EQ(bound[QStringLiteral("Ctrl+M")].size(), 1u);
    EXPECT_EQ(bound[QStringLiteral("Ctrl+M")][0], frame->Action(CommandId::SetActive));
    Close(*app);
}

TEST(Translations, EveryTextHasItsChineseForm) {
    QStringList files;
    // Every *_zh_CN.ts file below the ide source folder, subfolders included.
    QDirIterator it(QStringLiteral(ZELT_SOURCE_DIR "/ide"), {QStringLiteral("*_zh_CN.ts")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The shell's own file must be among them, so an empty search cannot pass without checking
    // anything.
    ASSERT_TRUE(
        files.contains(QStringLiteral(ZELT_SOURCE_DIR "/ide/shell/translations/ZELTM16_zh_CN.ts")));
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString ts = QString::fromUtf8(test::ReadText(file));
        ASSERT_FALSE(ts.isEmpty());
        // Qt Linguist marks untranslated entries type="unfinished"; empty translation elements,
        // written in either form, fail as well.
        EXPECT_FALSE(ts.contains(QStringLiteral("type=\"unfinished\"")));
        EXPECT_FALSE(ts.contains(QStringLiteral("<translation></translation>")));
        EXPECT_FALSE(ts.contains(QStringLiteral("<translation/>")));
    }
}

TEST_F(ShellTest, RecentProjectMenuShowsAtMostTwelve) {
    auto app = Start(false, true);
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(dir_.path()); // paths below the current folder are shown relative to it
    CGlobalSettings& settings = app->Settings();
    // 20 is above the 15 entries, so the cut to 12 comes from the menu and not from the setting.
    settings.LastProjectNum = 20;
    for (int i = 0; i < 15; ++i)
        settings.LastProjects.push_back({Format("/p/a&b%d.zpj", i), ""});
    QMenu* menu = app->Frame()->RecentProjectMenu();
    // Emitting aboutToShow is what fills the menu.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    ASSERT_EQ(menu->actions().size(), 12);
    // The number, a dot, two spaces and the path.
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("1.  /p/a&&b0.zpj"));
    // A path below the current folder is shown relative to it, as sub/x.zpj.
    settings.LastProjects[1].Path = dir_.path().toStdString() + "/sub/x.zpj";
    QMetaObject::invokeMethod(menu, "aboutToShow");
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("2.  sub/x.zpj"));
    QDir::setCurrent(previousFolder);
    // Cleared before Close, so the made-up entries are not written into the Global.ini saved at
    // exit.
    settings.LastProjects.clear();
    Close(*app);
}

TEST_F(ShellTest, StatusPanesFollowTheTarget) {
    auto app = Start(false, true);
    CFrm* frame = app->Frame();
    CStatusPanes* panes = frame->StatusPanes();
    frame->OnIdle();
    EXPECT_EQ(panes->TargetText(), QStringLiteral("Not connected"));
    TargetState state = TargetState::Running;
    // The source is read at each idle pass, so changing state between passes drives the panes.
    frame->SetTargetStateSource([&state] { return state; });
    frame->OnIdle();
    EXPECT_EQ(panes->TargetText(), QStringLiteral("Running..."));
    // The animation steps on a timer; the test waits for at least two steps.
    ASSERT_TRUE(test::WaitFor([panes] { return panes->AnimationFrame() >= 2; })) // 500 ms frames
        << "the running animation did not turn twice";
    state = TargetState::Sleeping;
    frame->OnIdle();
    EXPECT_EQ(panes->TargetText(), QStringLiteral("Sleeping..."));
    state = TargetState::Stopped;
    frame->OnIdle();
    EXPECT_EQ(panes->TargetText(), QStringLiteral("Connected"));
    // Stopped resets the animation to its first frame.
    EXPECT_EQ(panes->AnimationFrame(), 0);

    EXPECT_TRUE(panes->AdcText(2).isEmpty());
    // Codes are shown as six upper-case hex digits, so 0x12ab becomes 0x0012AB. ADC 1 is labelled
    // "ADC" and ADC 2 "ADC2".
    frame->SetAdcCode(2, 0x12ab);
    EXPECT_EQ(panes->AdcText(2), QStringLiteral("ADC2 Code: 0x0012AB"));
    frame->SetAdcCode(1, 0xFFFFFF);
    EXPECT_EQ(panes->AdcText(1), QStringLiteral("ADC Code: 0xFFFFFF"));
    frame->SetPcText(QStringLiteral("PC=1A2H"));
    EXPECT_EQ(panes->PcText(), QStringLiteral("PC=1A2H"));
    // Reset before Close, since the function captures a local of this test.
    frame->SetTargetStateSource({});
    Close(*app);
}

TEST_F(ShellTest, ViewCommandsChangeTheSettingsAndTheViews) {
    const QString project = test::CopyTimerExample(dir_.path());
    auto app = Start(true, true, {project});
    CFrm* frame = app->Frame();
    CProjectTree* tree = frame->ProjectTree();
    const auto firstFileText = [tree] {
        const QModelIndex folder = tree->model()->index(0, 0, tree->RootIndex());
        return tree->model()->index(0, 0, folder).data().toString();
    };
    frame->Action(CommandId::FullPath)->trigger();
    // Full Path stores 2 in ShowFullPathname and shows the tree's files with absolute paths.
    EXPECT_EQ(app->Settings().ShowFullPathname, 2);
    EXPECT_EQ(firstFileText(), QFileInfo(project).absolutePath() + QStringLiteral("/Timer.asm"));
    frame->OnIdle();
    EXPECT_TRUE(frame->Action(CommandId::FullPath)->isChecked());
    EXPECT_FALSE(frame->Action(CommandId::RelativePath)->isChecked());
    frame->Action(CommandId::OnlyFileName)->trigger();
    EXPECT_EQ(firstFileText(), QStringLiteral("Timer.asm"));

    CSView* view = frame->ActiveSourceView();
    ASSERT_NE(view, nullptr);
    // Margin 0 holds the line numbers.
    EXPECT_GT(view->marginWidth(0), 0);
    frame->Action(CommandId::LineNumber)->trigger(); // UpdateAllDocuments(1)
    EXPECT_EQ(app->Settings().ViewLineNumber, 0);
    EXPECT_EQ(view->marginWidth(0), 0);
    frame->Action(CommandId::LineNumber)->trigger();
    EXPECT_GT(view->marginWidth(0), 0);
    // The GBK charset command stores 0 in EditorCharaCterSet.
    frame->Action(CommandId::CharsetGbk)->trigger();
    EXPECT_EQ(app->Settings().EditorCharaCterSet, 0);
    Close(*app);
}

TEST_F(ShellTest, PaneLayoutIsKeptAcrossStarts) {
    {
        auto app = Start(false, true);
        // Output hidden and Reference shown; the layout is saved when the app closes.
        app->Frame()->ShowPane(kOutputPaneId, false);
        app->Frame()->ShowPane(kReferencePaneId, true);
        Close(*app);
    }
    auto app = Start(false, true);
    EXPECT_FALSE(app->Frame()->IsPaneVisible(kOutputPaneId));
    // The debugging panes stay hidden at every start, whatever the saved layout says.
    EXPECT_FALSE(app->Frame()->IsPaneVisible(kMemoryPaneId));
    // Shown again before closing, so the layout saved by this start has the Output pane again.
    app->Frame()->ShowPane(kOutputPaneId, true);
    Close(*app);
}

// The entries of File > Recent File as the menu shows them when opened.
QStringList RecentFileEntries(CFrm* frame) {
    QStringList entries;
    // The first menu of the bar is File; only its Recent File submenu is read.
    for (QAction* item : frame->menuBar()->actions().value(0)->menu()->actions()) {
        if (!item->menu() || item->text() != QStringLiteral("Recent File"))
            continue;
        // The submenu is filled on aboutToShow, so the signal is emitted before its entries are
        // read.
        emit item->menu()->aboutToShow();
        for (QAction* entry : item->menu()->actions())
            entries << entry->text();
    }
    return entries;
}

// File > Recent File lists the source opened last first, at once and after
// the next start.
TEST_F(ShellTest, RecentFilesAreKeptAcrossStarts) {
    const QString source = dir_.path() + QStringLiteral("/Recent.asm");
    test::WriteText(source, QByteArrayLiteral("    nop\r\n"));
    // Number, space and the path with native separators.
    const QString entry = QStringLiteral("1 ") + QDir::toNativeSeparators(source);
    {
        auto app = Start(false, true, {source});
        EXPECT_EQ(RecentFileEntries(app->Frame()).value(0), entry);
        Close(*app);
    }
    auto app = Start(false, true);
    EXPECT_EQ(RecentFileEntries(app->Frame()).value(0), entry);
    Close(*app);
}

// The panes a debug session shows cost nothing at start: each is made, with
// its caption and accessible name in the interface language, when the user
// first chooses it in View > Display Window.
TEST_F(ShellTest, HiddenPanesAreMadeWhenFirstShown) {
    struct Case {
        int pane;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {kMemoryPaneId, "RAM Window", "RAM 窗口"},   {kRegistersPaneId, "Watch Window", "观察窗口"},
        {kAdc1PaneId, "ADC wave", "ADC波形"},        {kAdc2PaneId, "ADC2 WAVE", "ADC2波形"},
        {kLcdPaneId, "LCD/LED simu", "LCD/LED仿真"}, {kDisassemblyPaneId, "Disassembly", "反汇编"},
    };
    // Its destructor reinstalls English even when an ASSERT ends the test early.
    struct EnglishAgain {
        ~EnglishAgain() { CApp::InstallLanguage(Language::English); }
    } englishAgain;
    for (const Language language : {Language::English, Language::Chinese}) {
        CApp::InstallLanguage(language);
        auto app = Start(false, true);
        CFrm* frame = app->Frame();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.english);
            const QString title =
                QString::fromUtf8(language == Language::Chinese ? c.chinese : c.english);
            // Before the pane is first shown it exists as a dock but has no content.
            EXPECT_EQ(frame->PaneContent(c.pane), nullptr);
            EXPECT_EQ(frame->Pane(c.pane)->widget(), nullptr);
            // Found by its title in View > Display Window, in the current language.
            QAction* entry = test::DisplayWindowEntry(frame, title);
            ASSERT_NE(entry, nullptr);
            entry->trigger();
            QWidget* content = frame->PaneContent(c.pane);
            ASSERT_NE(content, nullptr);
            EXPECT_TRUE(content->isVisible());
            EXPECT_EQ(frame->Pane(c.pane)->windowTitle(), title);
            EXPECT_EQ(frame->Pane(c.pane)->accessibleName(), title);
        }
        Close(*app);
    }
}

// The panes that start hidden take their declared places once the first
// frame is up, or at once when one of them is shown before that: the ADC
// group below the Output pane with ADC2 and the LCD/LED pane as its tabs,
// the disassembly behind the Watch pane, nothing shown that was hidden.
TEST_F(ShellTest, PanesHiddenAtStartTakeTheirDeclaredPlaces) {
    // A tab group lists only its shown members, so each group is shown whole.
    const auto expectDeclaredPlaces = [](CFrm* frame) {
        // Only unchecked toggles are triggered, since triggering a checked one would hide its
        // pane.
        for (const CommandId command : {CommandId::AdcWindow, CommandId::Adc2Window,
                                        CommandId::LcdWindow, CommandId::WatchWindow})
            if (!frame->Action(command)->isChecked())
                frame->Action(command)->trigger();
        frame->ShowPane(kDisassemblyPaneId, true);
        EXPECT_EQ(frame->dockWidgetArea(frame->Pane(kAdc1PaneId)), Qt::BottomDockWidgetArea);
        EXPECT_EQ(frame->dockWidgetArea(frame->Pane(kRegistersPaneId)), Qt::RightDockWidgetArea);
        const QList<QDockWidget*> adcGroup = frame->tabifiedDockWidgets(frame->Pane(kAdc1PaneId));
        EXPECT_TRUE(adcGroup.contains(frame->Pane(kAdc2PaneId)));
        EXPECT_TRUE(adcGroup.contains(frame->Pane(kLcdPaneId)));
        EXPECT_TRUE(frame->tabifiedDockWidgets(frame->Pane(kRegistersPaneId))
                        .contains(frame->Pane(kDisassemblyPaneId)));
    };
    // As for a new user: no saved layout places them.
    const auto forgetLayout = [] { CApp::Profile().remove(QStringLiteral("Settings/FrameState")); };
    {
        SCOPED_TRACE("shown before the first frame");
        forgetLayout();
        auto app = Start(false, true);
        CFrm* frame = app->Frame();
        // Before the first frame the hidden panes are not docked anywhere yet.
        EXPECT_EQ(frame->dockWidgetArea(frame->Pane(kLcdPaneId)), Qt::NoDockWidgetArea);
        frame->OnIdle();
        frame->Action(CommandId::LcdWindow)->trigger();
        EXPECT_TRUE(frame->IsPaneVisible(kLcdPaneId));
        EXPECT_EQ(frame->dockWidgetArea(frame->Pane(kLcdPaneId)), Qt::BottomDockWidgetArea);
        expectDeclaredPlaces(frame);
        Close(*app);
    }
    {
        SCOPED_TRACE("after the first frame");
        forgetLayout();
        auto app = Start(false, true);
        CFrm* frame = app->Frame();
        // Waits until the panes have been placed after the first frame.
        ASSERT_TRUE(test::WaitFor([frame] {
            return frame->dockWidgetArea(frame->Pane(kLcdPaneId)) != Qt::NoDockWidgetArea;
        }));
        for (const int pane : {kMemoryPaneId, kRegistersPaneId, kAdc1PaneId, kAdc2PaneId,
                               kLcdPaneId, kDisassemblyPaneId, kStopwatchPaneId}) {
            EXPECT_NE(frame->dockWidgetArea(frame->Pane(pane)), Qt::NoDockWidgetArea)
                << pane << " floating " << frame->Pane(pane)->isFloating() << " parent "
                << (frame->Pane(pane)->parentWidget() == frame);
            EXPECT_FALSE(frame->IsPaneVisible(pane)) << pane;
        }
        frame->OnIdle();
        expectDeclaredPlaces(frame);
        Close(*app);
    }
}

// A debugging pane the user placed comes back where the saved layout has it,
// made when it is next shown.
TEST_F(ShellTest, ADebuggingPaneComesBackWhereTheSavedLayoutHasIt) {
    {
        auto app = Start(false, true);
        CFrm* frame = app->Frame();
        QAction* entry = test::DisplayWindowEntry(frame, QStringLiteral("RAM Window"));
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        // Docked on the left, as the user drags it there.
        frame->addDockWidget(Qt::LeftDockWidgetArea, frame->Pane(kMemoryPaneId));
        ASSERT_TRUE(frame->IsPaneVisible(kMemoryPaneId));
        Close(*app);
    }
    auto app = Start(false, true);
    CFrm* frame = app->Frame();
    EXPECT_FALSE(frame->IsPaneVisible(kMemoryPaneId));
    EXPECT_EQ(frame->PaneContent(kMemoryPaneId), nullptr);
    frame->OnIdle();
    frame->Action(CommandId::RamWindow)->trigger();
    EXPECT_TRUE(frame->IsPaneVisible(kMemoryPaneId));
    EXPECT_NE(frame->PaneContent(kMemoryPaneId), nullptr);
    // The next start puts it back on the left, as the saved layout has it.
    EXPECT_EQ(frame->dockWidgetArea(frame->Pane(kMemoryPaneId)), Qt::LeftDockWidgetArea);
    Close(*app);
}

// Each standard picture is made once and looks as the style draws it.
TEST(StandardIconCache, MakesEachPictureOnceAsTheStyleDrawsIt) {
    test::Application();
    CStandardIconCache cache;
    // A fresh style of the same name draws the pictures without the cache.
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(cache.baseStyle()->name()));
    for (const QStyle::StandardPixmap picture :
         {QStyle::SP_TitleBarCloseButton, QStyle::SP_TitleBarNormalButton,
          QStyle::SP_TitleBarMaxButton, QStyle::SP_DockWidgetCloseButton,
          QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_DirIcon}) {
        SCOPED_TRACE(static_cast<int>(picture));
        const QIcon first = cache.standardIcon(picture);
        // The same cacheKey shows that the very same icon came back, not one made anew.
        EXPECT_EQ(cache.standardIcon(picture).cacheKey(), first.cacheKey());
        EXPECT_EQ(first.pixmap(16).toImage(), plain->standardIcon(picture).pixmap(16).toImage());
    }
}

TEST(NewProjectDialog, NameAndPathAreRequired) {
    test::Application();
    CProcessorCfg processors;
    processors.LoadFromText(
        "[QX101]\r\nProcessor = ZELTMicro16\r\n[QX107]\r\nProcessor = ZELTMicro16\r\n");
    CNewProject dialog(processors, CNewProject::Mode::Create);
    EXPECT_EQ(dialog.ProcessorName(), QStringLiteral("QX101")); // the first processor is selected
    dialog.SetProjectPath(QStringLiteral("/projects/"));
    QString message;
    test::AnswerNextMessageBox(QMessageBox::Ok, &message);
    // Accepting with no name shows a message, and the dialog stays rejected.
    dialog.accept();
    EXPECT_EQ(message, QStringLiteral("No Project Name"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The name's leading spaces are dropped (Blink), and a path made only of spaces counts as
    // none.
    dialog.SetProjectName(QStringLiteral("  Blink"));
    dialog.SetProjectPath(QStringLiteral("   "));
    test::AnswerNextMessageBox(QMessageBox::Ok, &message);
    dialog.accept();
    EXPECT_EQ(message, QStringLiteral("No Project Path"));
    dialog.SetProjectPath(QStringLiteral(" /projects/"));
    dialog.SelectProcessor(1);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ProjectName(), QStringLiteral("Blink"));
    EXPECT_EQ(dialog.ProjectPath(), QStringLiteral("/projects/"));
    EXPECT_EQ(dialog.ProcessorName(), QStringLiteral("QX107"));

    CNewProject settings(processors, CNewProject::Mode::Settings);
    // The title ends with a space.
    EXPECT_EQ(settings.windowTitle(), QStringLiteral("Project property "));
    EXPECT_TRUE(settings.NameEdit()->isReadOnly());
    EXPECT_TRUE(settings.PathEdit()->isReadOnly());
}

TEST(UpdateCheck, OffersOnlyNewerVersions) {
    // The parts are joined as digits, so 1.2.5 becomes 125.
    EXPECT_EQ(CUpdateCheck::OfferedVersion(QStringLiteral("1.2.5")), 125);
    EXPECT_EQ(CUpdateCheck::InstalledVersion(QStringLiteral("1.0.0")), 100);
    EXPECT_EQ(CUpdateCheck::InstalledVersion(QStringLiteral("1.2.34")),
              123); // above 1000: divided by 10
    // An equal version gives an empty question, so nothing is asked.
    EXPECT_TRUE(CUpdateCheck::QuestionText({QStringLiteral("1.0.0"), QStringLiteral(" 1.0.0")},
                                           QStringLiteral("1.0.0"))
                    .isEmpty());
    // The lines are the version, the version with a leading space, then the notes, which follow a
    // blank line in the question.
    const QString question =
        CUpdateCheck::QuestionText({QStringLiteral("1.0.1"), QStringLiteral(" 1.0.1"),
                                    QStringLiteral("Faster builds"), QStringLiteral("Fixes")},
                                   QStringLiteral("1.0.0"));
    EXPECT_TRUE(question.startsWith(
        QStringLiteral("For an updated version 1.0.1\nWhether you need to upgrade?")));
    EXPECT_TRUE(question.endsWith(QStringLiteral("\n\nFaster builds\nFixes")));
}

TEST(UpdateCheck, AsksWhenTheServerOffersANewerVersion) {
    test::Application();
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QByteArray request;
    // A small HTTP server on localhost: it collects the request until the blank line that ends the
    // headers, then answers with three lines and closes.
    QObject::connect(&server, &QTcpServer::newConnection, [&server, &request] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [socket, &request] {
            request += socket->readAll();
            if (!request.contains("\r\n\r\n"))
                return;
            const QByteArray body = "2.0.0\r\n 2.0.0\r\nNew simulator\r\n";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: "
                          "close\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
    });
    QTemporaryDir program;
    // The URL points at the local server; the fetch library is loaded from the program folder the
    // build wrote.
    CUpdateCheck check(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()),
                       program.path() + QLatin1Char('/'), QStringLiteral("1.0.0"),
                       CUpdateCheck::kDefaultTimeLimitMs,
                       QStringLiteral(ZELT_DIST_DIR "/IDE/") + QLatin1String(kUpdateFetchLibrary));
    QString question;
    // Answering No leaves the installed version alone.
    test::AnswerNextMessageBox(QMessageBox::No, &question);
    bool finished = false;
    QObject::connect(&check, &CUpdateCheck::Finished, [&finished] { finished = true; });
    check.Start();
    ASSERT_TRUE(test::WaitFor([&finished] { return finished; }));
    ASSERT_TRUE(test::WaitFor([&question] { return !question.isEmpty(); })) << "no question asked";
    // The check asks for this path below the given URL.
    EXPECT_TRUE(request.startsWith("GET /ZELTIDE/ZELTIDE_Setup.txt "));
    EXPECT_TRUE(question.startsWith(QStringLiteral("For an updated version 2.0.0")));
    EXPECT_TRUE(question.endsWith(QStringLiteral("New simulator")));
    // The answer is saved as update.txt in the program folder.
    EXPECT_TRUE(QFile::exists(program.path() + QStringLiteral("/update.txt")));
}

TEST(LunarCalendar, KnownDates) {
    struct Case {
        QDate date;
        const char* text;
    };
    const Case cases[] = {
        {QDate(2024, 2, 10), "甲辰年(龙) 正月初一"},  {QDate(2023, 3, 22), "癸卯年(兔) 闰二月初一"},
        {QDate(1901, 2, 19), "辛丑年(牛) 正月初一"},  {QDate(2000, 1, 1), "己卯年(兔) 冬月廿五"},
        {QDate(2050, 12, 31), "庚午年(马) 冬月十八"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLunarDate::LongText(CLunarDate::FromGregorian(c.date)),
                  QString::fromUtf8(c.text))
            << c.date.toString(Qt::ISODate).toStdString();
    // 1900-12-31 is outside the table, so the result is invalid; 1901-02-19 in the cases above is
    // inside it.
    EXPECT_FALSE(CLunarDate::FromGregorian(QDate(1900, 12, 31)).valid);
    EXPECT_EQ(CLunarDate::DayName(20), QStringLiteral("二十"));
    // Day 20 and day 21 are written in different forms.
    EXPECT_EQ(CLunarDate::DayName(21), QStringLiteral("廿一"));
}

} // namespace
} // namespace zelt
