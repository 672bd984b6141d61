// A whole IDE for debugger tests and benchmarks: a private program folder
// holding the built driver, simulator and a debug settings file that selects
// the simulator, a copy of an example project built with the IDE's own Build
// command, and helpers that drive the Debug commands and wait for the target.
#pragma once

#include "debugdriver/interface/CDebugInterface.h"
#include "ide/debugger/CDebugSession.h"
#include "ide/editor/CChildFrame.h"
#include "ide/editor/CDoc.h"
#include "ide/editor/CSView.h"
#include "ide/project/model/CProjectMan.h"
#include "ide/project/ui/CBuildController.h"
#include "ide/output/COutputBar.h"
#include "ide/project/ui/CProjectTree.h"
#include "ide/shell/CApp.h"
#include "ide/shell/CFrm.h"
#include "tests/ide/project/ui/UiTestSupport.h"

#include <QAction>

#include <gtest/gtest.h>

#include <memory>

namespace zelt::test {

class DebugIde {
public:
    // `sources`: file name -> text of extra files for the project folder;
    // `project`: the example to copy ("Timer"), or a project file written from `projectText`.
    // `example`: a folder of examples/, or of this test's fixtures/ with `fixture`.
    explicit DebugIde(const QString& example = QStringLiteral("Timer"), bool fixture = false) {
        Application();
        // The driver's download settings dialog, shown by every download, is accepted as it stands.
        qputenv("ZELT_DIALOGS_AUTO_ACCEPT", "1");
        const QString program = dir_.path() + QStringLiteral("/IDE");
        MakeProgramFolder(program, true, true);
        for (const char* name : {"libZELTM16Debug.so", "libPemsim.so", "ZELTMicroDebug.ini"})
            QFile::copy(DistIdeDir() + QLatin1String(name),
                        program + QLatin1Char('/') + QLatin1String(name));
        projectDir_ = dir_.path() + QLatin1Char('/') + example + QLatin1Char('/');
        const QString source =
            (fixture ? QStringLiteral(ZELT_SOURCE_DIR "/tests/ide/debugger/fixtures/")
                     : QStringLiteral(ZELT_SOURCE_DIR "/examples/")) +
            example + QLatin1Char('/');
        QDir().mkpath(projectDir_);
        for (const QString& name : QDir(source).entryList(QDir::Files))
            QFile::copy(source + name, projectDir_ + name);
        example_ = example;
    }

    ~DebugIde() {
        if (app_ && app_->Frame()) {
            if (Session()->SessionExists())
                AnswerNextMessageBox(QMessageBox::Ok); // the question "exit debugging?"
            app_->Frame()->close();
            app_->ExitInstance();
        }
    }

    QString ProgramDir() const { return dir_.path() + QStringLiteral("/IDE/"); }
    QString ProjectDir() const { return projectDir_; }
    QString SourcePath() const { return projectDir_ + example_ + QStringLiteral(".asm"); }

    // Writes the watch file before the IDE starts.
    void SetWatchedNames(const QByteArray& text) {
        WriteText(ProgramDir() + QStringLiteral("ZELTMicroWatch.ini"), text);
    }

    // Starts the IDE with the project and builds it; false with a reason on failure.
    ::testing::AssertionResult StartAndBuild() {
        app_ = std::make_unique<CApp>(ProgramDir().toStdString());
        if (!app_->InitInstance({projectDir_ + example_ + QStringLiteral(".zpj")}))
            return ::testing::AssertionFailure() << "the IDE did not start";
        bool finished = false;
        QObject::connect(&app_->Builder(), &CBuildController::BuildFinished,
                         [&finished] { finished = true; });
        Frame()->OnIdle();
        Frame()->Action(CommandId::Build)->trigger();
        if (!WaitFor([&finished] { return finished; }, 60000))
            return ::testing::AssertionFailure() << "the build did not finish";
        if (!QFile::exists(projectDir_ + example_ + QStringLiteral(".hex")))
            return ::testing::AssertionFailure()
                   << "no hex file: " << Frame()->OutputBar()->BuildText().toStdString();
        return ::testing::AssertionSuccess();
    }

    CApp& App() { return *app_; }
    CFrm* Frame() { return app_->Frame(); }
    CDebugSession* Session() { return Frame()->DebugSession(); }
    CDebugInterface* Driver() { return Session()->Driver(); }
    CProjectMan& Project() { return Frame()->ProjectTree()->Project(); }
    QString DebugText() { return Frame()->OutputBar()->DebugText(); }

    // Opens a pane by its command, as the Debug toolbar does, unless it is
    // shown; its content (made when first shown).
    QWidget* OpenPane(CommandId command, int paneId) {
        if (Frame()->Pane(paneId)->isHidden()) {
            Frame()->OnIdle();
            Frame()->Action(command)->trigger();
        }
        return Frame()->PaneContent(paneId);
    }

    // Triggers a Debug command as the menu does, after the idle pass that
    // enables it; Start and Stop Debug end on the session's worker, and the
    // command counts as done once the session is neither starting nor stopping.
    bool Command(CommandId id, int timeoutMs = 60000) {
        Frame()->OnIdle();
        QAction* action = Frame()->Action(id);
        if (!action->isEnabled())
            return false;
        action->trigger();
        return WaitFor(
            [this] {
                const SessionPhase phase = Session()->Phase();
                return phase != SessionPhase::Starting && phase != SessionPhase::Stopping;
            },
            timeoutMs);
    }

    // Waits for the next Stop refresh after `before` refreshes, and for the workers to end.
    bool WaitForStop(int before, int timeoutMs = 20000) {
        return WaitFor(
            [this, before] {
                return Session()->StopRefreshCount() > before && Session()->ActiveWorkers() == 0;
            },
            timeoutMs);
    }

    // Runs `id` and waits for the stop it causes.
    bool CommandAndStop(CommandId id, int timeoutMs = 20000) {
        const int before = Session()->StopRefreshCount();
        return Command(id) && WaitForStop(before, timeoutMs);
    }

    // The 0-based line of the first source line that holds `text`.
    int LineOf(const QString& text) const {
        const QStringList lines =
            QString::fromUtf8(ReadText(SourcePath())).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(text))
                return i;
        return -1;
    }

    CSView* SourceView() {
        CChildFrame* child = Frame()->FindChildFrame(SourcePath());
        return child ? child->View() : nullptr;
    }

    int CaretLine() {
        int line = -1, index = 0;
        if (CSView* view = SourceView())
            view->getCursorPosition(&line, &index);
        return line;
    }

    void PutCaret(int line) {
        Frame()->OpenDocumentFile(SourcePath());
        SourceView()->setCursorPosition(line, 0);
    }

    // The program address of a source line, from the driver's debug information.
    int AddressOfLine(int line) {
        LINE_LOCATION location{};
        return Driver()->FindLine(SourcePath().toUtf8().constData(), line, &location) == 0
                   ? location.address
                   : -1;
    }

    // Sets one breakpoint in the project's model; the editors and the session follow it.
    void SetBreakpoint(int line, int hitCount = 1, bool enabled = true) {
        BreakpointRecord record;
        record.line = line;
        record.enabled = enabled ? 1 : 0;
        record.hitCount = hitCount;
        Project().Breakpoints().Put(SourcePath().toStdString(), record);
    }

    const CBreakpointModel::Lines& SourceBreakpoints() {
        return Project().Breakpoints().Of(SourcePath().toStdString());
    }

    ProjectFile* SourceFile() { return Project().FindFile(SourcePath().toStdString()); }

private:
    // Building and opening the project make its folder current; it goes with the test.
    WorkingFolderKeeper workingFolder_;
    QTemporaryDir dir_;
    QString projectDir_;
    QString example_;
    std::unique_ptr<CApp> app_;
};

} // namespace zelt::test
