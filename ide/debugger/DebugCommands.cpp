// The debugger's commands in one table: the Debug menu and toolbar and the
// toggles of the debugging panes. The rules read the session's explicit state.
#include "ide/debugger/CDebugSession.h"

#include "ide/project/model/CProjectMan.h"

#include <QCoreApplication>
#include <QDockWidget>

namespace zelt {
namespace {

// A pane toggle: shows a hidden pane in front of its tab group, hides a shown one.
CommandDecl PaneToggle(CommandId id, const char* text, const char* icon, QDockWidget* pane) {
    return {id,
            text,
            "",
            CommandIcon(icon),
            [pane] {
                if (!pane)
                    return;
                const bool show = !pane->isVisible();
                pane->setVisible(show);
                if (show)
                    pane->raise();
            },
            {},
            [pane] { return pane && pane->isVisible(); }};
}

} // namespace

CommandTable CDebugSession::MakeCommands() {
    const auto projectOpen = [this] { return host_.project && host_.project->IsOpen(); };
    const auto stepping = [this] { return continuousStepping_.load(); };
    const auto drives = [this](auto&& query) { return driver_ && query(*driver_); };
    const auto notStepping = [stepping](bool rule) { return rule && !stepping(); };
    return {
        {CommandId::StartDebug,
         QT_TRANSLATE_NOOP("CFrm", "Start Debug(&T)"),
         "F5",
         CommandIcon("start-debug"),
         [this] { Start(); },
         [this, projectOpen] { return (!driver_ || !driver_->IsOpen()) && projectOpen(); },
         {}},
        {CommandId::StopDebug,
         QT_TRANSLATE_NOOP("CFrm", "Stop Debug(&C)"),
         "Shift+F5",
         CommandIcon("stop-debug"),
         [this] { Stop(); },
         [=] { return notStepping(drives([](CDebugInterface& d) { return d.CanClose() != 0; })); },
         {}},
        {CommandId::DebugSetting,
         QT_TRANSLATE_NOOP("CFrm", "Debug Setting(&D)..."),
         "",
         {},
         [this] { OnDebugSetting(); },
         [this, projectOpen] { return projectOpen() && !driver_; },
         {}},
        {CommandId::DownloadSetting,
         QT_TRANSLATE_NOOP("CFrm", "Download Setting"),
         "",
         {},
         [this] { OnDownloadSetting(); },
         [this, projectOpen] { return projectOpen() && !driver_; },
         {}},
        {CommandId::Reset,
         QT_TRANSLATE_NOOP("CFrm", "Reset(&R)"),
         "Ctrl+Shift+F5",
         CommandIcon("reset"),
         [this] { Reset(); },
         [=] { return notStepping(drives([](CDebugInterface& d) { return d.CanReset(); })); },
         {}},
        {CommandId::Step,
         QT_TRANSLATE_NOOP("CFrm", "Step(&S)"),
         "F11",
         CommandIcon("step"),
         [this] { Step(); },
         [=] { return notStepping(drives([](CDebugInterface& d) { return d.CanStep(-1); })); },
         {}},
        // Checked while it steps on by itself; a second press stops it.
        {CommandId::ContinueStep, QT_TRANSLATE_NOOP("CFrm", "Continue Step(&N)"), "F8",
         CommandIcon("continue-step"), [this] { ContinueStep(); },
         [=] { return stepping() || drives([](CDebugInterface& d) { return d.CanStep(-1); }); },
         stepping},
        {CommandId::Run,
         QT_TRANSLATE_NOOP("CFrm", "Run(&R)"),
         "Ctrl+F5",
         CommandIcon("run"),
         [this] { Run(); },
         [=] { return notStepping(drives([](CDebugInterface& d) { return d.CanRun(-1); })); },
         {}},
        {CommandId::RunToCursor,
         QT_TRANSLATE_NOOP("CFrm", "Run To Cursor(&O)"),
         "Ctrl+F10",
         CommandIcon("run-to-cursor"),
         [this] { RunToCursor(); },
         [=] {
             return notStepping(
                 drives([](CDebugInterface& d) { return d.CanRunToLine(nullptr, -1); }));
         },
         {}},
        {CommandId::JumpToCursor,
         QT_TRANSLATE_NOOP("CFrm", "Jump To Cursor(&G)"),
         "",
         CommandIcon("jump-to-cursor"),
         [this] { JumpToCursor(); },
         [=] {
             return notStepping(
                 drives([](CDebugInterface& d) { return d.CanJumpToLine(nullptr, -1); }));
         },
         {}},
        // Shift+F5 belongs to Stop Debug, so Stop Running has no shortcut.
        {CommandId::StopRunning,
         QT_TRANSLATE_NOOP("CFrm", "Stop Running(P)"),
         "",
         CommandIcon("stop-running"),
         [this] { StopRunning(); },
         [=] { return notStepping(drives([](CDebugInterface& d) { return d.CanHalt(); })); },
         {}},
        {CommandId::DownloadCode,
         QT_TRANSLATE_NOOP("CFrm", "DownLoad Code(&W)..."),
         "",
         CommandIcon("download-code"),
         [this] { Download(); },
         [=] { return notStepping(drives([](CDebugInterface& d) { return d.CanDownload(); })); },
         {}},
        {CommandId::MemoryReadWrite,
         QT_TRANSLATE_NOOP("CFrm", "Memory Read And Write(&M)..."),
         "",
         {},
         [this] { OnMemoryReadWrite(); },
         [this] { return CurrentState() == State::Stopped; },
         {}},
        {CommandId::UpdateAllWindows,
         QT_TRANSLATE_NOOP("CFrm", "Update All Windows(&Z)"),
         "",
         {},
         [this] { UpdateAllWindows(); },
         [this] { return SessionOpen() && !driver_->IsRunning(); },
         {}},
        {CommandId::BreakpointList,
         QT_TRANSLATE_NOOP("CFrm", "BreakPoint List(&B)..."),
         "",
         CommandIcon("breakpoint-list"),
         [this] { OnBreakpointList(); },
         projectOpen,
         {}},
        PaneToggle(CommandId::WatchWindow, QT_TRANSLATE_NOOP("CFrm", "Watch Window"),
                   "watch-window", host_.registersPane),
        PaneToggle(CommandId::RamWindow, QT_TRANSLATE_NOOP("CFrm", "RAM Window"), "ram-window",
                   host_.memoryPane),
        PaneToggle(CommandId::AdcWindow, QT_TRANSLATE_NOOP("CFrm", "ADC Window"), "adc-window",
                   host_.adc1Pane),
        PaneToggle(CommandId::Adc2Window, QT_TRANSLATE_NOOP("CFrm", "ADC2 Window"), "adc2-window",
                   host_.adc2Pane),
        PaneToggle(CommandId::LcdWindow, QT_TRANSLATE_NOOP("CFrm", "LCD Window"), "lcd-window",
                   host_.lcdPane),
    };
}

} // namespace zelt
