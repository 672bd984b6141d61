// The debug session controller: binds the debug driver library, starts and
// ends a session, turns the Debug commands into driver calls and brings the
// IDE up to date whenever the target stops (PC pane, current-line marker,
// watch and memory models).
//
// The main frame owns the session and hands it a DebugHost; the session owns
// the driver library while a session exists, the creation record, the watch
// and memory models and its worker (CDebugWorker), but no widget: the panes
// that draw its models are declared apart (DebugPanes.h) and made by the
// frame when first shown; the session asks the host, by pane id, which are
// on show.
// Every driver call that a command makes and that may take long (Open with
// its download, Download, Run, Step, Run to cursor, Reset, Jump To Cursor
// and Jump to an address, Close; each a paced round trip over the serial
// link) runs on the worker, one at a time, in a phase of its own, and its
// end comes back to the GUI thread as a queued call; Halt runs on the
// worker's side thread. The session's phase (SessionPhase.h), kept on the
// GUI thread, decides which command may act: nothing acts on a session that
// is starting or stopping, and the short calls made on the GUI thread (the
// Stop refresh, the panes' reads and writes) only happen while the target
// is stopped.
#pragma once

#include "common/ManualResetEvent.h"
#include "debugdriver/interface/CDebugInterface.h"
#include "debugdriver/interface/DebugEvents.h"
#include "ide/commands/CommandDecl.h"
#include "ide/debugger/DebugHost.h"
#include "ide/debugger/ITargetAccess.h"
#include "ide/debugger/SessionPhase.h"
#include "ide/project/model/CBreakpointModel.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace zelt {

class CDebugMessageReceiver;
class CDebugWorker;
class CGlobalSettings;
class CMemoryModel;
class CWatchModel;

class CDebugSession : public QObject, public ITargetAccess {
    Q_OBJECT
public:
    enum class State { NoSession, Stopped, Running, Sleeping };

    // `programDirectory` holds the driver library and the watch file (ends in "/").
    CDebugSession(DebugHost host, CGlobalSettings& settings, std::string programDirectory,
                  QObject* parent = nullptr);
    ~CDebugSession() override;

    // The target's state as the driver reports it; NoSession while the
    // session starts or stops.
    State CurrentState() const;
    SessionPhase Phase() const { return phase_.load(); }
    bool SessionExists() const { return driver_ != nullptr; }
    bool ContinuousStepping() const { return continuousStepping_.load(); }
    // Every command of the debugger (the Debug menu and toolbar; the
    // debugging panes' toggles come with the panes) with its text, icon, handler and rule
    // (DebugCommands.cpp).
    const CommandTable& Commands() const { return commands_; }

    // The commands. Start loads the driver and has the worker open the
    // session: false when it could not begin; the session is open once the
    // phase reaches Stopped (SessionStarted). RequestStop (Stop Debug) ends
    // the session without waiting: a start is cancelled, a run halted, and
    // SessionEnded follows. Stop ends it and waits, for the frame's closing
    // and project paths.
    bool Start();
    void RequestStop();
    void Stop();
    void OnDebugSetting();
    void OnDownloadSetting();
    void Reset();
    void Step();
    void ContinueStep();
    void Run();
    void RunToCursor();
    void JumpToCursor();
    // Run to and jump to a program address (the disassembly's cursor).
    // Reset and the jumps, like the runs, return at once; the Stop refresh
    // follows once the worker's call has ended (StopRefreshed).
    void RunToAddress(int address);
    void JumpToAddress(int address);
    void StopRunning();
    void Download();
    void OnMemoryReadWrite();
    void UpdateAllWindows();
    void OnBreakpointList();
    // Rebuilds the "User Commond" menu from the driver's table.
    void FillUserCommandMenu();

    // The editor (or the breakpoint list) changed breakpoints: send them before the next run.
    void SetBreakpointsChanged() { breakpointsChanged_ = true; }
    bool BreakpointsChanged() const { return breakpointsChanged_.load(); }

    // The panes' Auto Update: the model and the global setting together.
    void SetWatchAutoUpdate(bool on);
    void SetMemoryAutoUpdate(bool on);

    CWatchModel* WatchModel() const { return watchModel_.get(); }
    CMemoryModel* MemoryModel() const { return memoryModel_.get(); }
    const DEBUG_CREATE_INFO& CreateInfo() const { return createInfo_; }
    std::string DriverLibraryPath() const;
    // Driver calls queued or running on the worker (tests wait for 0).
    int ActiveWorkers() const;
    // The target's instruction cycles since its reset, asked of the driver;
    // -1 when it cannot tell (a board, an older driver) or is running.
    int64_t CycleCount() const { return driver_ && cycleCount_ ? cycleCount_() : -1; }
    // Number of Stop refreshes done (tests and benchmarks wait on it).
    int StopRefreshCount() const { return stopRefreshes_; }

    // The driver says that the target runs.
    bool TargetRunning() const;

    // ITargetAccess
    CDebugInterface* Driver() const override { return driver_; }
    bool SessionOpen() const override;
    bool TargetBusy() const override;
    bool LockTarget(int timeoutMs) override;
    void UnlockTarget() override;
    void WriteMessage(uint32_t colour, const QString& text) override;

    // Appends `text` to the Debug tab; any thread (the driver's Output lands here).
    void AppendOutput(uint32_t colour, const QString& text);

signals:
    // The Stop refresh has finished: PC, current line and panes are up to date.
    void StopRefreshed();
    // The same stop as the stopwatch and the disassembly take it: the PC and
    // CycleCount() at that moment. Sent while the Stop refresh holds the
    // target lock, so receivers read the target without taking it again.
    void TargetStopped(int pc, qint64 cycles);
    // The driver's breakpoint table was filled anew from the project (under
    // the target lock, on the GUI thread): rows of other origins go back now.
    void BreakpointsSent();
    void SessionStarted();
    void SessionEnded();
    void PhaseChanged(SessionPhase phase);
    // A sample of ADC channel 1 or 2 (the interval in ms, 0 for a run's first).
    void AdcSampled(int channel, unsigned intervalMs, unsigned code);
    // The display-RAM bytes of the chip's segment map.
    void DisplaySampled(const std::vector<uint8_t>& bytes);
    // The target is about to run: a value still being typed in a pane is
    // written now, since the cells are read-only while it runs.
    void EditsDue();

private:
    void OnWindowMessage(CWindowMessageEvent& message);
    void OnDebugEvent(const StopEvent& stop, CWindowMessageEvent& message);
    void OnDebugEvent(const AdcSampleEvent& sample, CWindowMessageEvent& message);
    void OnDebugEvent(const AdcCodeEvent& code, CWindowMessageEvent& message);
    void OnDebugEvent(const DisplayRamEvent& display, CWindowMessageEvent& message);
    void OnDebugEvent(const SleepQuestionEvent& question, CWindowMessageEvent& message);
    void OnDebugEvent(const OutputLineEvent& line, CWindowMessageEvent& message);
    void ChooseSamples();
    bool CheckStartFiles(const QString& code, const QString& debug, const QString& library);
    void OnOpened(bool opened);
    void SetPhase(SessionPhase phase);
    // Rejects the driver's dialogs on show (Download Setting, the progress dialog).
    void CancelDriverDialogs();
    void CloseOnWorker();
    void FinishStop();
    void UnloadLibrary();
    void ShowPanesAtStart();
    void HidePanesAtEnd();
    void InstallEditorLink();
    void ClearEditorLink();
    bool PaneShown(int paneId) const;
    bool PrepareRun();
    void StopRefresh();
    void ShowSourceLine(int pc);
    bool IsSleepLine(const LINE_LOCATION& location) const;
    QString LineText(const QString& file, int line) const;
    void RefreshPanes(bool force);
    void SampleDisplayRam();
    void ShowPc(int pc);
    // Runs `call` on the worker under the target lock in `phase`; the stop is
    // refreshed when it answers true.
    void CallOnWorker(SessionPhase phase, std::function<bool(CDebugInterface&)> call);
    void OnCallDone(bool ok);
    void StepOnce();
    bool CursorPosition(QString* file, int* line) const;
    void ResetCreateInfo();
    CommandTable MakeCommands();

    DebugHost host_;
    CGlobalSettings& settings_;
    std::string programDirectory_;
    void* library_ = nullptr;
    int32_t (*createInstance_)(DEBUG_CREATE_INFO*) = nullptr;
    int64_t (*cycleCount_)() = nullptr;
    CDebugInterface* driver_ = nullptr;
    DEBUG_CREATE_INFO createInfo_{};
    std::string codeFilePath_, debugFilePath_, libraryPath_, chipName_;
    std::unique_ptr<ManualResetEvent> lock_;
    std::atomic<bool> continuousStepping_{false};
    std::atomic<bool> breakpointsChanged_{false};
    std::atomic<bool> traceCleared_{true};
    std::atomic<bool> linkLost_{false}; // the target's link failed during a run
    std::atomic<SessionPhase> phase_{SessionPhase::NoSession};
    bool opened_ = false;         // Open succeeded: the session's panes are on show
    bool startCancelled_ = false; // Stop Debug came while the session was starting
    std::unique_ptr<CDebugWorker> worker_;
    std::chrono::steady_clock::time_point stepStarted_;
    int stopRefreshes_ = 0;
    std::unique_ptr<CWatchModel> watchModel_;
    std::unique_ptr<CMemoryModel> memoryModel_;
    CDebugMessageReceiver* receiver_ = nullptr;
    // The receiver as the driver's and the workers' threads address it.
    std::atomic<WindowHandle> receiverHandle_{nullptr};
    CommandTable commands_;
    CBreakpointModel::Subscription breakpointWatch_;
};

} // namespace zelt
