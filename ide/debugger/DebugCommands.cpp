// The debugger's commands in one table: the Debug menu and toolbar (the
// debugging panes' toggles come with the panes, DebugPanes.cpp). The rules
// read the session's phase (SessionPhase.h) first, the driver's own answers
// only in a phase that lets the command act.
#include "ide/debugger/CDebugSession.h"

#include "ide/project/model/CProjectMan.h"

#include <QCoreApplication>

namespace zelt {

// Every lambda captures this, so the table is valid only while the session lives; each rule is
// re-evaluated on every call, never cached.
CommandTable CDebugSession::MakeCommands() {
    // A project counts as open only when the host has one and it reports itself open.
    const auto projectOpen = [this] { return host_.project && host_.project->IsOpen(); };
    const auto stepping = [this] { return continuousStepping_.load(); };
    // Reads the phase afresh at each call, so an enabled check never uses a phase from an earlier
    // moment.
    const auto rules = [this] { return RulesOf(phase_.load()); };
    // A driver whose link failed takes no command but Stop Debug and Start Debug.
    const auto drives = [this, rules](auto&& query) {
        // Short-circuit order matters: the phase's drive rule, a driver, a live link, and only
        // then the driver's own query. With drive allowed but the link lost, this is false and
        // CanStep is never called.
        return rules().drive && driver_ && !linkLost_.load() && query(*driver_);
    };
    // Wraps a rule so it is false while continuous stepping runs; Continue Step alone skips it so
    // a second press can stop stepping.
    const auto notStepping = [stepping](bool rule) { return rule && !stepping(); };
    // Fields an entry does not name, such as shortcuts, icon or checked, keep their defaults.
    return {
        {.id = CommandId::StartDebug,
         .text = QT_TRANSLATE_NOOP("CFrm", "Start Debug(&T)"),
         .shortcuts = "F5",
         .icon = CommandIcon("start-debug"),
         .handler = [this] { Start(); },
         .enabled =
             [this, projectOpen] {
                 // Start Debug needs an open project and either no session at all, or the Stopped
                 // phase with the previous session already closed.
                 const SessionPhase phase = phase_.load();
                 // In the Stopped phase with SessionOpen still true, Start Debug stays disabled.
                 return projectOpen() && (phase == SessionPhase::NoSession ||
                                          (phase == SessionPhase::Stopped && !SessionOpen()));
             }},
        {.id = CommandId::StopDebug,
         .text = QT_TRANSLATE_NOOP("CFrm", "Stop Debug(&C)"),
         .shortcuts = "Shift+F5",
         .icon = CommandIcon("stop-debug"),
         .handler = [this] { RequestStop(); },
         // While starting, Stop Debug cancels the start; the driver is asked only when it is idle.
         .enabled =
             [this, rules, notStepping] {
                 // The phase's stop rule is always required; then Starting or Downloading is
                 // enough without asking the driver, while any other phase needs a non-zero
                 // CanClose. All of it is false during continuous stepping.
                 return notStepping(rules().stop && (phase_.load() == SessionPhase::Starting ||
                                                     phase_.load() == SessionPhase::Downloading ||
                                                     driver_->CanClose() != 0));
             }},
        {.id = CommandId::DebugSetting,
         .text = QT_TRANSLATE_NOOP("CFrm", "Debug Setting(&D)..."),
         .handler = [this] { OnDebugSetting(); },
         .enabled = [rules, projectOpen] { return projectOpen() && rules().start; }},
        {.id = CommandId::DownloadSetting,
         .text = QT_TRANSLATE_NOOP("CFrm", "Download Setting"),
         .handler = [this] { OnDownloadSetting(); },
         .enabled = [rules, projectOpen] { return projectOpen() && rules().start; }},
        {.id = CommandId::Reset,
         .text = QT_TRANSLATE_NOOP("CFrm", "Reset(&R)"),
         .shortcuts = "Ctrl+Shift+F5",
         .icon = CommandIcon("reset"),
         .handler = [this] { Reset(); },
         .enabled =
             [=] { return notStepping(drives([](CDebugInterface& d) { return d.CanReset(); })); }},
        {.id = CommandId::Step,
         .text = QT_TRANSLATE_NOOP("CFrm", "Step(&S)"),
         .shortcuts = "F11",
         .icon = CommandIcon("step"),
         .handler = [this] { Step(); },
         .enabled =
             [=] { return notStepping(drives([](CDebugInterface& d) { return d.CanStep(-1); })); }},
        // Checked while it steps on by itself; a second press stops it.
        {.id = CommandId::ContinueStep,
         .text = QT_TRANSLATE_NOOP("CFrm", "Continue Step(&N)"),
         .shortcuts = "F8",
         .icon = CommandIcon("continue-step"),
         .handler = [this] { ContinueStep(); },
         .enabled =
             [=] { return stepping() || drives([](CDebugInterface& d) { return d.CanStep(-1); }); },
         .checked = stepping},
        {.id = CommandId::Run,
         .text = QT_TRANSLATE_NOOP("CFrm", "Run(&R)"),
         .shortcuts = "Ctrl+F5",
         .icon = CommandIcon("run"),
         .handler = [this] { Run(); },
         .enabled =
             [=] { return notStepping(drives([](CDebugInterface& d) { return d.CanRun(-1); })); }},
        {.id = CommandId::RunToCursor,
         .text = QT_TRANSLATE_NOOP("CFrm", "Run To Cursor(&O)"),
         .shortcuts = "Ctrl+F10",
         .icon = CommandIcon("run-to-cursor"),
         .handler = [this] { RunToCursor(); },
         .enabled =
             [=] {
                 // The query is given nullptr and -1, so the enabled state does not depend on
                 // where the cursor is in any view.
                 return notStepping(
                     drives([](CDebugInterface& d) { return d.CanRunToLine(nullptr, -1); }));
             }},
        {.id = CommandId::JumpToCursor,
         .text = QT_TRANSLATE_NOOP("CFrm", "Jump To Cursor(&G)"),
         .icon = CommandIcon("jump-to-cursor"),
         .handler = [this] { JumpToCursor(); },
         .enabled =
             [=] {
                 // Jump To Cursor follows the same pattern as Run To Cursor, with the
                 // cursor-independent query CanJumpToLine.
                 return notStepping(
                     drives([](CDebugInterface& d) { return d.CanJumpToLine(nullptr, -1); }));
             }},
        // Shift+F5 belongs to Stop Debug, so Stop Running has no shortcut.
        {.id = CommandId::StopRunning,
         .text = QT_TRANSLATE_NOOP("CFrm", "Stop Running(P)"),
         .icon = CommandIcon("stop-running"),
         .handler = [this] { StopRunning(); },
         .enabled =
             [=, this] {
                 // Stop Running does not go through drives: it needs the phase's halt rule rather
                 // than its drive rule, so it can be enabled in a phase where the other driver
                 // commands are off.
                 return notStepping(rules().halt && !linkLost_.load() && driver_->CanHalt());
             }},
        {.id = CommandId::DownloadCode,
         .text = QT_TRANSLATE_NOOP("CFrm", "DownLoad Code(&W)..."),
         .icon = CommandIcon("download-code"),
         .handler = [this] { Download(); },
         .enabled =
             [=] {
                 // Download uses the same drive gate as Reset, Step and Run and is off during
                 // continuous stepping.
                 return notStepping(drives([](CDebugInterface& d) { return d.CanDownload(); }));
             }},
        {.id = CommandId::MemoryReadWrite,
         .text = QT_TRANSLATE_NOOP("CFrm", "Memory Read And Write(&M)..."),
         .handler = [this] { OnMemoryReadWrite(); },
         .enabled = [this, rules] { return rules().drive && CurrentState() == State::Stopped; }},
        {.id = CommandId::UpdateAllWindows,
         .text = QT_TRANSLATE_NOOP("CFrm", "Update All Windows(&Z)"),
         .handler = [this] { UpdateAllWindows(); },
         .enabled = [this,
                     rules] { return rules().drive && SessionOpen() && !driver_->IsRunning(); }},
        {.id = CommandId::BreakpointList,
         .text = QT_TRANSLATE_NOOP("CFrm", "BreakPoint List(&B)..."),
         .icon = CommandIcon("breakpoint-list"),
         .handler = [this] { OnBreakpointList(); },
         .enabled = projectOpen},
    };
}

} // namespace zelt
