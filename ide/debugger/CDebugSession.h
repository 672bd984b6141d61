// The debug session controller: binds the debug driver library, starts and
// ends a session, turns the Debug commands into driver calls serialised by
// one target lock, and brings the IDE up to date whenever the target stops
// (PC pane, current-line marker, watch and memory panes).
//
// The main frame owns the session and hands it a DebugHost; the session owns
// the driver library while a session exists, the creation record, the watch
// and memory models and their panes' widgets. Its states are explicit:
// no session, stopped, running, sleeping (asked of the driver) and the
// continuous-stepping sub-state; every command's rule reads them in
// Commands(). Run, Step, Run to cursor and Continue Step call the driver on
// short-lived worker threads, which reach the GUI thread only through a
// synchronous WM_DEBUG_UPDATE; everything else runs on the GUI thread.
#pragma once

#include "common/ManualResetEvent.h"
#include "debugdriver/interface/CDebugInterface.h"
#include "debugdriver/interface/DebugEvents.h"
#include "ide/commands/CommandDecl.h"
#include "ide/debugger/DebugHost.h"
#include "ide/debugger/ITargetAccess.h"
#include "ide/project/model/CBreakpointModel.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace zelt {

class CDebugMessageReceiver;
class CGlobalSettings;
class CMemoryModel;
class CMemoryPane;
class CWatchModel;
class CWatchPane;

class CDebugSession : public QObject, public ITargetAccess {
    Q_OBJECT
public:
    enum class State { NoSession, Stopped, Running, Sleeping };

    // `programDirectory` holds the driver library and the watch file (ends in "/").
    CDebugSession(DebugHost host, CGlobalSettings& settings, std::string programDirectory,
                  QObject* parent = nullptr);
    ~CDebugSession() override;

    // The state as the driver reports it.
    State CurrentState() const;
    bool SessionExists() const { return driver_ != nullptr; }
    bool ContinuousStepping() const { return continuousStepping_.load(); }
    // Every command of the debugger (the Debug menu and toolbar, the
    // debugging panes) with its text, icon, handler and rule (DebugCommands.cpp).
    const CommandTable& Commands() const { return commands_; }

    // The commands.
    bool Start();
    void Stop();
    void OnDebugSetting();
    void OnDownloadSetting();
    void Reset();
    void Step();
    void ContinueStep();
    void Run();
    void RunToCursor();
    void JumpToCursor();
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
    CWatchPane* WatchPane() const { return watchPane_; }
    CMemoryPane* MemoryPane() const { return memoryPane_; }
    const DEBUG_CREATE_INFO& CreateInfo() const { return createInfo_; }
    std::string DriverLibraryPath() const;
    // Worker threads still running (tests and the closing sequence wait for 0).
    int ActiveWorkers() const { return activeWorkers_.load(); }
    // Number of Stop refreshes done (tests and benchmarks wait on it).
    int StopRefreshCount() const { return stopRefreshes_; }

    // ITargetAccess
    CDebugInterface* Driver() const override { return driver_; }
    bool SessionOpen() const override;
    bool TargetRunning() const override;
    bool LockTarget(int timeoutMs) override;
    void UnlockTarget() override;
    void WriteMessage(uint32_t colour, const QString& text) override;

    // Appends `text` to the Debug tab; any thread (the driver's Output lands here).
    void AppendOutput(uint32_t colour, const QString& text);

signals:
    // The Stop refresh has finished: PC, current line and panes are up to date.
    void StopRefreshed();
    void SessionStarted();
    void SessionEnded();
    // A sample of ADC channel 1 or 2 (the interval in ms, 0 for a run's first).
    void AdcSampled(int channel, unsigned intervalMs, unsigned code);
    // The display-RAM bytes of the chip's segment map.
    void DisplaySampled(const std::vector<uint8_t>& bytes);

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
    void FailStart();
    void UnloadLibrary();
    void ShowPanesAtStart();
    void HidePanesAtEnd();
    void InstallEditorLink();
    void ClearEditorLink();
    bool PrepareRun();
    void StopRefresh();
    void ShowSourceLine(int pc);
    bool IsSleepLine(const LINE_LOCATION& location) const;
    QString LineText(const QString& file, int line) const;
    void RefreshPanes(bool force);
    void SampleDisplayRam();
    void ShowPc(int pc);
    // Starts `work` on a worker thread that holds the lock for it and then
    // sends WM_DEBUG_UPDATE when `work` answers true.
    void StartWorker(std::function<bool(CDebugInterface&)> work, int afterUpdateMs);
    void ContinueStepLoop();
    void SendDebugUpdate();
    bool WaitForWorkers(int timeoutMs);
    bool CursorPosition(QString* file, int* line) const;
    void ResetCreateInfo();
    CommandTable MakeCommands();

    DebugHost host_;
    CGlobalSettings& settings_;
    std::string programDirectory_;
    void* library_ = nullptr;
    int32_t (*createInstance_)(DEBUG_CREATE_INFO*) = nullptr;
    CDebugInterface* driver_ = nullptr;
    DEBUG_CREATE_INFO createInfo_{};
    std::string codeFilePath_, debugFilePath_, libraryPath_, chipName_;
    std::unique_ptr<ManualResetEvent> lock_;
    std::atomic<bool> continuousStepping_{false};
    std::atomic<bool> breakpointsChanged_{false};
    std::atomic<bool> traceCleared_{true};
    std::atomic<bool> ending_{false};
    std::atomic<bool> linkLost_{false}; // the target's link failed during a run
    std::atomic<int> activeWorkers_{0};
    int stopRefreshes_ = 0;
    std::unique_ptr<CWatchModel> watchModel_;
    std::unique_ptr<CMemoryModel> memoryModel_;
    CWatchPane* watchPane_ = nullptr;
    CMemoryPane* memoryPane_ = nullptr;
    CDebugMessageReceiver* receiver_ = nullptr;
    // The receiver as the driver's and the workers' threads address it.
    std::atomic<WindowHandle> receiverHandle_{nullptr};
    CommandTable commands_;
    CBreakpointModel::Subscription breakpointWatch_;
};

} // namespace zelt
