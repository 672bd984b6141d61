// The editor inside the real IDE: marks kept in the project file across
// save, close and reopen; Cancel when the window closes keeps everything;
// a file on the command line that cannot be opened leaves the IDE open; the
// editor commands and context menu of the frame.
#include "ide/editor/CChildFrame.h"
#include "ide/editor/CDoc.h"
#include "ide/editor/CSView.h"
#include "ide/project/ui/CBuildController.h"
#include "ide/project/ui/CNewProject.h"
#include "ide/output/COutputBar.h"
#include "ide/project/ui/CProjectTree.h"
#include "ide/shell/CApp.h"
#include "ide/shell/CFrm.h"
#include "tests/ide/project/ui/UiTestSupport.h"

#include <QAction>
#include <QDialog>
#include <QTimer>
#include <QTreeWidget>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace zelt {
namespace {

// Runs `act` on the next modal dialog once it is shown.
void WithNextDialog(std::function<void(QDialog*)> act) {
    // The poll holds a shared pointer to itself so each retry can schedule the same function
    // again. It looks every 10 ms for a modal QDialog and acts on the first one found, and setting
    // it to null afterwards drops the self-reference. The first poll only runs once the caller
    // enters an event loop, as a modal dialog's own loop does, so this must be called before
    // triggering the dialog.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(10, *poll);
            return;
        }
        act(dialog);
        *poll = nullptr;
    };
    QTimer::singleShot(0, *poll);
}

void AcceptNextDialog() {
    WithNextDialog([](QDialog* dialog) { dialog->accept(); });
}

class EditorShellTest : public ::testing::Test {
protected:
    void SetUp() override { test::Application(); }

    // Builds the program folder, then the CApp with that folder and a trailing slash. The app is
    // returned even when InitInstance fails so that the caller owns and destroys it.
    std::unique_ptr<CApp> Start(const QStringList& arguments, bool* started) {
        test::MakeProgramFolder(program(), true, true);
        auto app = std::make_unique<CApp>(program().toStdString() + "/");
        *started = app->InitInstance(arguments);
        return app;
    }

    // The IDE folder lives inside the test's temporary folder.
    QString program() const { return dir_.path() + QStringLiteral("/IDE"); }

    // The IDE on a copy of the timer example with Timer.asm open; `view`
    // stays null when either failed.
    std::unique_ptr<CApp> StartOnTimer(QString* project, CSView** view) {
        *project = test::CopyTimerExample(dir_.path());
        bool started = false;
        auto app = Start({*project}, &started);
        *view = started ? OpenTimer(app->Frame(), *project) : nullptr;
        return app;
    }

    // Timer.asm is opened from the folder holding the project file; the result is null when it
    // could not be opened.
    CSView* OpenTimer(CFrm* frame, const QString& project) {
        CDoc* document = frame->OpenDocumentFile(QFileInfo(project).absolutePath() +
                                                 QStringLiteral("/Timer.asm"));
        return document ? document->View() : nullptr;
    }

    // The first line at or after `from` that holds text.
    static int CodeLine(CSView* view, int from) {
        for (int line = from; line < view->lines(); ++line)
            if (!view->text(line).trimmed().isEmpty())
                return line;
        // -1 when no line from the given one onwards holds text.
        return -1;
    }

    // Opening a project makes its folder current; the folder goes with the test.
    test::WorkingFolderKeeper workingFolder_;
    QTemporaryDir dir_;
};

TEST_F(EditorShellTest, MarksSurviveSavingClosingAndReopeningTheProject) {
    QString project;
    CSView* view = nullptr;
    auto app = StartOnTimer(&project, &view);
    ASSERT_NE(view, nullptr);
    CFrm* frame = app->Frame();
    const int enabledLine = CodeLine(view, 5);
    const int disabledLine = CodeLine(view, enabledLine + 1);
    ASSERT_GT(disabledLine, enabledLine);
    view->setCursorPosition(enabledLine, 0);
    frame->OnIdle();
    frame->Action(CommandId::ToggleBreakpoint)->trigger(); // F9
    // Two toggles enable and then disable the breakpoint.
    view->ToggleBreakpoint(disabledLine);
    view->ToggleBreakpoint(disabledLine);
    // Tool > Options and OK without a change: each breakpoint keeps its state.
    AcceptNextDialog();
    frame->Action(CommandId::Options)->trigger();
    view->setCursorPosition(3, 0);
    frame->OnIdle();
    frame->Action(CommandId::ToggleBookmark)->trigger(); // Ctrl+F2
    frame->OnIdle();
    EXPECT_TRUE(frame->Action(CommandId::ToggleBookmark)->isChecked());
    EXPECT_TRUE(frame->Action(CommandId::NextBookmark)->isEnabled());

    frame->Action(CommandId::SaveProject)->trigger();
    const QString text = QString::fromUtf8(test::ReadText(project));
    // The project file keeps each mark as one line. Bookmark= holds its 0-based line, and
    // Breakpoint= holds the line, the enabled flag and a third field that is 1 for both
    // breakpoints here.
    EXPECT_TRUE(text.contains(QStringLiteral("Bookmark=3\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Breakpoint=%1,1,1\r\n").arg(enabledLine)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Breakpoint=%1,0,1\r\n").arg(disabledLine)))
        << text.toStdString();

    frame->Action(CommandId::CloseProject)->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return frame->ChildFrames().isEmpty(); }));
    // Passing the project file opens the project rather than a document, so no document is
    // returned and its files open later.
    ASSERT_TRUE(frame->OpenDocumentFile(project) == nullptr);
    ASSERT_TRUE(frame->ProjectTree()->Project().IsOpen());
    ASSERT_TRUE(test::WaitFor([&] { return !frame->ChildFrames().isEmpty(); }));
    view = frame->ChildFrames().constFirst()->View();
    // After reopening, both breakpoints and the bookmark come back from the saved project with
    // their lines and states.
    EXPECT_EQ(view->Breakpoints(),
              (std::map<int, bool>{{enabledLine, true}, {disabledLine, false}}));
    EXPECT_EQ(view->Bookmarks(), (std::map<int, int>{{3, 3}}));
    frame->close();
    app->ExitInstance();
}

// The breakpoint model through the user's path: F9 sets a breakpoint, lines
// typed and deleted above it move it, and Debug > BreakPoint List and the
// saved project file show it at its line each time.
TEST_F(EditorShellTest, ABreakpointFollowsItsLineIntoTheBreakpointListAndTheProjectFile) {
    QString project;
    CSView* view = nullptr;
    auto app = StartOnTimer(&project, &view);
    ASSERT_NE(view, nullptr);
    CFrm* frame = app->Frame();
    const int line = CodeLine(view, 5);
    view->setCursorPosition(line, 0);
    frame->OnIdle();
    frame->Action(CommandId::ToggleBreakpoint)->trigger(); // F9

    // Checks one position three ways: the view's marks, Debug > BreakPoint List (which numbers
    // lines from 1) and the saved project file (which stores the 0-based line).
    const auto expectAt = [&](int at) {
        SCOPED_TRACE(testing::Message() << "breakpoint expected at line " << at);
        EXPECT_EQ(view->Breakpoints(), (std::map<int, bool>{{at, true}}));
        QStringList listed;
        // Queued before the list is triggered, since the dialog is modal; it reads the text of
        // every second-level item and then closes the dialog.
        WithNextDialog([&](QDialog* dialog) {
            for (auto* tree : dialog->findChildren<QTreeWidget*>())
                for (int i = 0; i < tree->topLevelItemCount(); ++i)
                    for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
                        listed << tree->topLevelItem(i)->child(j)->text(0);
            dialog->reject();
        });
        frame->OnIdle();
        frame->Action(CommandId::BreakpointList)->trigger();
        EXPECT_EQ(listed,
                  QStringList{QStringLiteral("Line Number: %1,  Breakpoint Number=1").arg(at + 1)});
        frame->Action(CommandId::SaveProject)->trigger();
        const QString text = QString::fromUtf8(test::ReadText(project));
        EXPECT_TRUE(text.contains(QStringLiteral("Breakpoint=%1,1,1\r\n").arg(at)))
            << text.toStdString();
        // There is exactly one entry, so a moved breakpoint is never written twice.
        EXPECT_EQ(text.count(QStringLiteral("Breakpoint=")), 1) << text.toStdString();
    };
    expectAt(line);

    view->setFocus();
    view->setCursorPosition(0, 0);
    // Two new lines at the top move the breakpoint down by two.
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Return);
    expectAt(line + 2);
    view->setCursorPosition(1, 0);
    QTest::keyClick(view, Qt::Key_Backspace); // joins the two new lines
    expectAt(line + 1);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier); // undo brings the line back
    expectAt(line + 2);

    // Closing asks about the modified Timer.asm, and No leaves the file on disk as it was.
    test::AnswerNextMessageBox(QMessageBox::No); // the typed lines are not kept
    frame->close();
    app->ExitInstance();
}

TEST_F(EditorShellTest, CancelWhenTheWindowClosesKeepsProjectAndDocuments) {
    QString project;
    CSView* view = nullptr;
    auto app = StartOnTimer(&project, &view);
    ASSERT_NE(view, nullptr);
    CFrm* frame = app->Frame();
    // The appended text makes the document modified, so closing asks whether to save.
    view->append(QStringLiteral("; changed\r\n"));
    test::AnswerNextMessageBox(QMessageBox::Cancel);
    // Cancel stops the close altogether, so the frame, the project and the modified document all
    // stay.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->ProjectTree()->Project().IsOpen());
    ASSERT_EQ(frame->ChildFrames().size(), 1);
    EXPECT_TRUE(frame->ChildFrames()[0]->Document()->IsModified());

    // No discards the change and closing goes on, the project saved.
    test::AnswerNextMessageBox(QMessageBox::No);
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(frame->ProjectTree()->Project().IsOpen());
    // The file on disk never got the appended line.
    EXPECT_FALSE(test::ReadText(QFileInfo(project).absolutePath() + QStringLiteral("/Timer.asm"))
                     .contains("; changed"));
    app->ExitInstance();
}

TEST_F(EditorShellTest, AFileOnTheCommandLineThatCannotBeOpenedLeavesTheIdeOpen) {
    // The file is never created.
    const QString missing = dir_.path() + QStringLiteral("/missing.asm");
    QString message;
    // The error box is answered before the IDE starts because it appears during InitInstance; its
    // text is kept for the checks below.
    test::AnswerNextMessageBox(QMessageBox::Ok, &message);
    bool started = false;
    auto app = Start({missing}, &started);
    EXPECT_TRUE(started);
    ASSERT_NE(app->Frame(), nullptr);
    EXPECT_TRUE(app->Frame()->isVisible());
    EXPECT_TRUE(message.contains(QStringLiteral("does not exist"))) << message.toStdString();
    // The failure is reported as a missing file, not as a file too large to open.
    EXPECT_FALSE(message.contains(QStringLiteral("too large")));
    app->Frame()->close();
    app->ExitInstance();
}

TEST_F(EditorShellTest, GlobalSearchFillsTheSearchResultTabAndItsRowsLeadBack) {
    QString project;
    CSView* view = nullptr;
    auto app = StartOnTimer(&project, &view);
    ASSERT_NE(view, nullptr);
    CFrm* frame = app->Frame();
    // The match found stays selected and is the word the command searches for.
    ASSERT_TRUE(view->findFirst(QStringLiteral("movlw"), false, false, true, false));
    frame->OnIdle();
    EXPECT_TRUE(frame->Action(CommandId::GlobalSearch)->isEnabled());
    frame->Action(CommandId::GlobalSearch)->trigger();
    COutputBar* output = frame->OutputBar();
    EXPECT_EQ(output->ActiveTab(), COutputBar::kFindTab);
    // The first row is the origin, so more than one row means hits followed.
    ASSERT_GT(output->FindRowCount(), 1);
    // A row leads to its hit.
    view->setCursorPosition(0, 0);
    // Row 1 is the first hit, the row after the origin.
    output->JumpReference(1);
    // Compared in lower case because hits are matched regardless of case.
    EXPECT_EQ(view->selectedText().toLower(), QStringLiteral("movlw"));
    frame->close();
    app->ExitInstance();
}

TEST_F(EditorShellTest, ANewProjectSaysWhyNothingIsBuiltAndItsStarterSourceBuilds) {
    // A project as New Project leaves it without the starter: only the chip's include file.
    const QString folder = dir_.path() + QStringLiteral("/Demo/");
    QDir().mkpath(folder);
    QFile::copy(test::DistIdeDir() + QStringLiteral("../INC/IC/QX101.inc"),
                folder + QStringLiteral("QX101.inc"));
    // The project names QX101.inc, copied from the distribution, as its only file and its main
    // entrance.
    test::WriteText(folder + QStringLiteral("Demo.zpj"),
                    "[Settings]\r\nProcessorDesc=QX101\r\nMessageLevel=1\r\n\r\n[.\\QX101.inc]"
                    "\r\nIsMainEntrance=1\r\n");
    bool started = false;
    auto app = Start({folder + QStringLiteral("Demo.zpj")}, &started);
    ASSERT_TRUE(started);
    CFrm* frame = app->Frame();
    frame->OnIdle();
    ASSERT_TRUE(frame->Action(CommandId::Build)->isEnabled());
    frame->Action(CommandId::Build)->trigger();
    EXPECT_TRUE(frame->OutputBar()->BuildText().contains(QStringLiteral("Nothing was built")))
        << frame->OutputBar()->BuildText().toStdString();

    const QString starter = folder + QStringLiteral("Demo.asm");
    QString error;
    // The starter source is written for the chip, then added to the project and made its main
    // file.
    ASSERT_TRUE(CNewProject::WriteStarterSource(starter, QStringLiteral("QX101"), &error))
        << error.toStdString();
    CProjectMan& project = frame->ProjectTree()->Project();
    ProjectFile* entry = project.AddFile(QFileInfo(starter).absoluteFilePath().toStdString());
    ASSERT_NE(entry, nullptr);
    project.SetMainFile(entry);
    bool finished = false;
    // The test waits for BuildFinished, for up to 30 seconds, before reading the build output.
    QObject::connect(&app->Builder(), &CBuildController::BuildFinished,
                     [&finished] { finished = true; });
    frame->OnIdle();
    frame->Action(CommandId::Build)->trigger();
    ASSERT_TRUE(test::WaitFor([&finished] { return finished; }, 30000));
    const QString text = frame->OutputBar()->BuildText();
    // "rror" matches both "Error" and "error".
    EXPECT_FALSE(text.contains(QStringLiteral("rror"))) << text.toStdString();
    // A hex file beside the source shows that the build produced output.
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Demo.hex"))) << text.toStdString();
    frame->close();
    app->ExitInstance();
}

} // namespace
} // namespace zelt
