/*
 * Runs one debug session against a target through a driver library that is loaded at run time.
 * Start checks the files, loads the library, fills the creation record and hands the driver's Open
 * to a worker thread; OnOpened, back on the GUI thread, sets up the panes and the editor link.
 * Commands go through PrepareRun and CallOnWorker: these set the phase, run the driver call on the
 * worker under the target lock, and end in OnCallDone, which returns to Stopped and calls
 * StopRefresh. Driver events arrive as window messages at the receiver and are passed to the
 * OnDebugEvent overloads. Stopping goes RequestStop, then CloseOnWorker, then FinishStop, which
 * drains the library's queued events before unloading it.
 */
#include "ide/debugger/CDebugSession.h"

#include "common/OutputColour.h"
#include "common/StringTable.h"
#include "debugdriver/interface/DebugEvents.h"
#include "ide/commands/PaneDecl.h"
#include "ide/debugger/BreakpointTransfer.h"
#include "ide/debugger/CBreakpointsDialog.h"
#include "ide/debugger/CDebugMessageReceiver.h"
#include "ide/debugger/CDebugWorker.h"
#include "ide/debugger/CMemImportExport.h"
#include "ide/debugger/CMemoryModel.h"
#include "ide/debugger/CWatchModel.h"
#include "ide/debugger/DebugProfile.h"
#include "ide/debugger/DriverSettingsCall.h"
#include "ide/debugger/EditorMarks.h"
#include "ide/debugger/WatchFile.h"
#include "ide/editor/CDoc.h"
#include "ide/editor/CSView.h"
#include "ide/editor/EditorDebugLink.h"
#include "ide/editor/ViewHints.h"
#include "ide/project/model/CProjectMan.h"
#include "ide/output/COutputBar.h"
#include "ide/settings/CGlobalSettings.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QToolBar>

#include <chrono>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <thread>
#include <unistd.h>

namespace zelt {
namespace {

// Joined to the program directory by DriverLibraryPath; Start checks that this file exists and
// then loads it.
constexpr const char* kDriverLibraryName = "libZELTM16Debug.so";
// FillUserCommandMenu reads at most this many rows of the driver's command table, and stops
// earlier at the first row without a handler.
constexpr int kMaxUserCommands = 8;
// Continue Step paces itself: each step starts at least this long after the
// previous one, so the GUI stays responsive without slowing a fast refresh.
constexpr auto kContinueStepPeriod = std::chrono::milliseconds(10);
// Stop waits up to this long for the phase to reach NoSession before it gives up on the worker.
constexpr int kCloseWaitMs = 30000;
// Interval at which CancelDriverDialogs runs again while the phase stays Stopping.
constexpr int kDialogCancelPeriodMs = 20;

// The panes whose visibility "DebugWindow_Visible" keeps, with their bits.
constexpr std::pair<int, int> kRememberedPanes[] = {
    {kRegistersPaneId, 0x1}, {kAdc1PaneId, 0x4}, {kMemoryPaneId, 0x8}, {kLcdPaneId, 0x10}};

// SessionOutput is handed to the driver as a plain function pointer with no context, so it reaches
// the session through this. The constructor sets it, and the destructor clears it only while it
// still points at that session. It is atomic because the driver may call SessionOutput from the
// worker thread.
std::atomic<CDebugSession*> g_session{nullptr};

QString Text(int id) {
    return QString::fromUtf8(LoadText(id));
}

// A numbered text with one "%s" filled in.
QString Printf(int id, const QString& text) {
    // The filler is passed to asprintf as UTF-8 bytes for the one %s in the numbered format.
    return QString::asprintf(LoadText(id), text.toUtf8().constData());
}

// The creation record's Output: printf-style text into the Debug tab.
void SessionOutput(uint32_t colour, const char* format, ...) {
    // Output that arrives while no session object exists is dropped.
    CDebugSession* session = g_session.load();
    if (!session || !format)
        return;
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf uses up a va_list, so a copy measures the length (a null buffer of size 0 returns
    // the count) and the original does the real write. For example, "PC=%X" with 0x1A measures 5
    // characters.
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative length (an encoding error) gives empty text.
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    // AppendOutput itself sends text from a non-GUI thread over to the GUI thread.
    session->AppendOutput(colour, QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

void SleepMs(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The suffix is added unless the path already ends with it in any letter case. For example,
// "out/prog" becomes "out/prog.hex", while "out/prog.HEX" is left as it is.
QString AppendSuffix(const std::string& base, const char* suffix) {
    QString path = QString::fromStdString(base);
    if (!path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
        path += QLatin1String(suffix);
    return path;
}

// The source line without its comment, trimmed.
QString CodePart(QString line) {
    // The text from the first ';' onward is dropped. For example, "  SLEEP ; wait" becomes
    // "SLEEP".
    const int comment = line.indexOf(QLatin1Char(';'));
    if (comment >= 0)
        line.truncate(comment);
    return line.trimmed();
}

} // namespace

CDebugSession::CDebugSession(DebugHost host, CGlobalSettings& settings,
                             std::string programDirectory, QObject* parent)
    : QObject(parent), host_(std::move(host)), settings_(settings),
      programDirectory_(std::move(programDirectory)) {
    setObjectName(QStringLiteral("DebugSession"));
    // A trailing slash lets names be joined straight on, so "/opt/app" becomes "/opt/app/". An
    // empty directory stays empty, so names resolve against the current directory.
    if (!programDirectory_.empty() && programDirectory_.back() != '/')
        programDirectory_ += '/';
    // Set before anything below can produce driver output.
    g_session = this;
    commands_ = MakeCommands();
    // The receiver is the one window to which the driver posts all its events and dialogs; its
    // callback sends each message to OnWindowMessage.
    receiver_ = new CDebugMessageReceiver(
        [this](CWindowMessageEvent& message) { OnWindowMessage(message); }, host_.window);
    // The handle is kept in an atomic because AppendOutput reads it from the worker thread.
    receiverHandle_ = HandleOf(receiver_);
    // Breakpoint edits outside a session still count for the next session's start.
    if (host_.project)
        breakpointWatch_ = host_.project->Breakpoints().Subscribe(
            [this](const std::string&) { SetBreakpointsChanged(); });
    // The editor link starts empty, so editors see no session until OnOpened installs it.
    ClearEditorLink();
    // Leaves the record's chipName pointing at the empty chipName_ rather than at nothing.
    ResetCreateInfo();
    // The watch model's file is the program directory, the watch file base name and ".ini".
    watchModel_ =
        std::make_unique<CWatchModel>(*this, programDirectory_ + kWatchFileBaseName + ".ini");
    watchModel_->SetAutoUpdate(settings_.RegAutoUpdate != 0);
    memoryModel_ = std::make_unique<CMemoryModel>(*this);
    memoryModel_->SetAutoUpdate(settings_.MemAutoUpdate != 0);
    // The menu is rebuilt each time it is about to open, so its actions follow the current state.
    if (host_.userCommandMenu)
        connect(host_.userCommandMenu, &QMenu::aboutToShow, this,
                &CDebugSession::FillUserCommandMenu);
}

CDebugSession::~CDebugSession() {
    // Stop blocks until the session is gone (or it gives up) and must come first, because
    // FinishStop uses receiver_ when it drains events in UnloadLibrary.
    Stop();
    // Cleared before the receiver is deleted, so AppendOutput on another thread stops loading the
    // old handle.
    receiverHandle_ = nullptr;
    delete receiver_;
    // The global is cleared only if no later session has replaced it.
    if (g_session.load() == this)
        g_session = nullptr;
}

std::string CDebugSession::DriverLibraryPath() const {
    return programDirectory_ + kDriverLibraryName;
}

// ---- state -----------------------------------------------------------------

// A session that is starting or stopping is not open: its driver belongs to the worker.
bool CDebugSession::SessionOpen() const {
    // Short-circuiting reaches driver_->IsOpen only after the phase and link checks. After a link
    // failure the session stays, but it counts as not open, so commands that check SessionOpen do
    // nothing.
    const SessionPhase phase = phase_.load();
    return driver_ && phase != SessionPhase::Starting && phase != SessionPhase::Stopping &&
           phase != SessionPhase::NoSession && !linkLost_.load() && driver_->IsOpen();
}

bool CDebugSession::TargetRunning() const {
    return driver_ && driver_->IsRunning();
}

bool CDebugSession::TargetBusy() const {
    // The target counts as busy while the current phase's rules mark it active, or while the
    // driver reports that it runs.
    return RulesOf(phase_.load()).targetActive || TargetRunning();
}

int CDebugSession::ActiveWorkers() const {
    // A session has at most one worker, so the count is 0 or 1.
    return worker_ && worker_->Busy() ? 1 : 0;
}

void CDebugSession::SetPhase(SessionPhase phase) {
    // exchange returns the previous phase, so PhaseChanged fires only on a real change; setting
    // Stopped twice emits once.
    if (phase_.exchange(phase) != phase)
        emit PhaseChanged(phase);
}

CDebugSession::State CDebugSession::CurrentState() const {
    // Sleeping is checked before Running, so a sleeping chip reports Sleeping even if the driver
    // also reports it as running.
    if (!SessionOpen())
        return State::NoSession;
    if (driver_->IsSleeping())
        return State::Sleeping;
    if (driver_->IsRunning())
        return State::Running;
    return State::Stopped;
}

// ---- output and the target lock -------------------------------------------

void CDebugSession::AppendOutput(uint32_t colour, const QString& text) {
    // Text from another thread is posted as an OutputLineEvent to the receiver. It comes back
    // through OnDebugEvent(OutputLineEvent) on the GUI thread and into this same function.
    if (QThread::currentThread() != thread()) {
        PostDebugEvent(receiverHandle_.load(), OutputLineEvent{colour, text.toStdString()});
        return;
    }
    if (!host_.outputBar)
        return;
    host_.outputBar->AppendDebugText(colour, text);
    // Every appended text brings the Debug tab to the front.
    host_.outputBar->SetActiveTab(COutputBar::kDebugTab);
}

void CDebugSession::WriteMessage(uint32_t colour, const QString& text) {
    AppendOutput(colour, QString());
    AppendOutput(colour, text);
}

// lock_ is a manual-reset event whose signalled state means free. With no session, so no event,
// the lock counts as taken. On failure the timeout is reported in the Debug tab and false is
// returned.
bool CDebugSession::LockTarget(int timeoutMs) {
    ManualResetEvent* lock = lock_.get();
    if (!lock)
        return true;
    const bool gui = QThread::currentThread() == thread();
    // The override cursor is set only on the GUI thread, where the QApplication cursor functions
    // belong.
    if (gui)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait and the reset are one step, so that two waiters woken together
    // cannot both take the lock.
    static std::timed_mutex acquiring;
    // One deadline covers both waits. For example, with 1000 ms, if 300 ms pass before the mutex
    // is taken, the event gets 700 ms. If the mutex is not taken by the deadline, the event is
    // never waited on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool taken = false;
    if (acquiring.try_lock_until(deadline)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A deadline already past gives a zero wait, a mere poll, rather than a negative one.
        if (lock->Wait(static_cast<int>(std::max<int64_t>(left.count(), 0))) ==
            ManualResetEvent::WaitResult::Signalled) {
            lock->Reset();
            taken = true;
        }
        acquiring.unlock();
    }
    if (gui)
        QApplication::restoreOverrideCursor();
    if (!taken)
        WriteMessage(OutputColour::kError,
                     QString::asprintf(LoadText(text::WaitTimedOut), timeoutMs) +
                         QStringLiteral("\r\n"));
    return taken;
}

void CDebugSession::UnlockTarget() {
    // Signalling the event frees the lock for the next waiter; with no session there is nothing to
    // free.
    if (lock_)
        lock_->Set();
}

// ---- session start and end ---------------------------------------------------

bool CDebugSession::CheckStartFiles(const QString& code, const QString& debug,
                                    const QString& library) {
    // Checks the code, debug and library files in that order; the first missing one is reported
    // and the check stops there.
    for (const QString& path : {code, debug, library}) {
        if (!QFileInfo::exists(path)) {
            WriteMessage(OutputColour::kError,
                         Printf(text::FileMissing, path) + QStringLiteral("\r\n"));
            return false;
        }
    }
    return true;
}

void CDebugSession::ResetCreateInfo() {
    // The record is zeroed, then chipName is pointed at the cleared member string.
    createInfo_ = DEBUG_CREATE_INFO{};
    chipName_.clear();
    createInfo_.chipName = chipName_.c_str();
}

bool CDebugSession::Start() {
    // Start returns true if a session is starting or open. An open session returns true at once,
    // and any phase other than Stopped returns SessionOpen's answer. Only a Stopped phase whose
    // session is no longer open is torn down by Stop and started again.
    if (phase_.load() != SessionPhase::NoSession) {
        if (SessionOpen() || phase_.load() != SessionPhase::Stopped)
            return SessionOpen();
        Stop(); // a driver whose target closed by itself is ended before a new start
    }
    if (!host_.project || !host_.project->IsOpen())
        return false;
    // For an output base of "build/app" these are "build/app.hex" and "build/app.cod".
    const QString code = AppendSuffix(host_.project->OutputBasePath(), ".hex");
    const QString debug = AppendSuffix(host_.project->OutputBasePath(), ".cod");
    const QString library = QString::fromStdString(DriverLibraryPath());
    if (!CheckStartFiles(code, debug, library))
        return false;
    // The working directory of the whole process becomes the project directory. On failure,
    // strerror's text for errno is shown.
    if (::chdir(host_.project->ProjectDirectory().c_str()) != 0) {
        WriteMessage(OutputColour::kError,
                     QString::asprintf(LoadText(text::CallFailed), "chdir", std::strerror(errno)));
        return false;
    }
    // The target lock starts free, that is, signalled.
    lock_ = std::make_unique<ManualResetEvent>(true);
    // RTLD_NOW resolves every symbol at load time, so an unresolved one fails here. RTLD_LOCAL
    // keeps the library's symbols out of the global namespace.
    library_ = ::dlopen(library.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
        WriteMessage(OutputColour::kError,
                     Text(text::DebugModuleLoadFailed) + QStringLiteral("\r\n"));
        // A failed load leaves no lock behind.
        lock_.reset();
        return false;
    }
    createInstance_ =
        reinterpret_cast<int32_t (*)(DEBUG_CREATE_INFO*)>(::dlsym(library_, "CreateDebugInstance"));
    if (!createInstance_) {
        WriteMessage(OutputColour::kError,
                     Text(text::DebugInterfaceLoadFailed) + QStringLiteral("\r\n"));
        // FinishStop unloads the library and resets the record; opened_ is false, so no
        // SessionEnded is emitted.
        FinishStop();
        return false;
    }
    // Not checked: a library without this export leaves the pointer null.
    cycleCount_ = reinterpret_cast<int64_t (*)()>(::dlsym(library_, "TargetCycleCount"));
    // These strings are members because the record keeps only their c_str pointers, which must
    // stay valid for as long as the driver uses the record.
    codeFilePath_ = code.toStdString();
    debugFilePath_ = debug.toStdString();
    libraryPath_ = library.toStdString();
    chipName_ = host_.project->ProcessorDesc();
    createInfo_.output = SessionOutput;
    createInfo_.driverLibraryPath = libraryPath_.c_str();
    createInfo_.codeFilePath = codeFilePath_.c_str();
    createInfo_.debugFilePath = debugFilePath_.c_str();
    createInfo_.chipName = chipName_.c_str();
    createInfo_.frameWindow = HandleOf(receiver_);
    // Sample handles are chosen before creation, from the panes on show.
    ChooseSamples();
    if (host_.prepareDisplayPanes)
        host_.prepareDisplayPanes(QString::fromStdString(chipName_),
                                  QString::fromStdString(host_.project->ProjectDirectory()));
    // Creation fails either when the function returns zero or when it leaves no driver in the
    // record.
    if (!createInstance_(&createInfo_) || !createInfo_.driver) {
        FinishStop();
        return false;
    }
    driver_ = createInfo_.driver;
    linkLost_ = false;
    opened_ = false;
    startCancelled_ = false;
    // Each session gets a fresh worker, which FinishStop destroys.
    worker_ = std::make_unique<CDebugWorker>(this);
    SetPhase(SessionPhase::Starting);
    // Without the host's extendedFamily callback, Open is passed 0.
    const int32_t extended = host_.extendedFamily && host_.extendedFamily() ? 1 : 0;
    // The pointer is copied, so the worker's lambda never reads the member driver_ from its own
    // thread.
    CDebugInterface* driver = driver_;
    // The Download Setting dialog and the download's progress appear on this
    // thread while the worker waits in Open; the window goes on answering.
    worker_->Post([driver, extended] { return driver->Open(extended) ? 1 : 0; },
                  [this](int opened) { OnOpened(opened != 0); });
    return true;
}

void CDebugSession::OnOpened(bool opened) {
    // A start cancelled by RequestStop, or an Open that failed, still has its driver closed on the
    // worker before FinishStop runs.
    if (startCancelled_)
        WriteMessage(OutputColour::kNotice, Text(text::StartDebugCancelled));
    if (!opened || startCancelled_) {
        CloseOnWorker();
        return;
    }
    opened_ = true;
    SetPhase(SessionPhase::Stopped);
    WriteMessage(OutputColour::kNotice,
                 QString::fromUtf8(driver_->GetBanner()) + QStringLiteral("\r\n"));
    // Marking the breakpoints changed makes the first PrepareRun send all of them; traceCleared_
    // says there is no trace to clear yet.
    breakpointsChanged_ = true;
    traceCleared_ = true;
    InstallEditorLink();
    ShowPanesAtStart();
    watchModel_->Rebuild(debugFilePath_);
    // The memory pane starts at the saved address with the saved size.
    memoryModel_->Reset(settings_.MemBarSize, static_cast<uint32_t>(settings_.MemBarAddr));
    FillUserCommandMenu();
    // The closing refresh shows the PC, its source line and the panes as the target stands after
    // Open.
    StopRefresh();
    emit SessionStarted();
}

// An event the driver made is destroyed by code of the driver's library:
// every one still queued is taken before the library goes.
void CDebugSession::UnloadLibrary() {
    if (!library_)
        return;
    // Pending events of this type for the receiver are delivered now. Otherwise they would be
    // destroyed after dlclose, with the library's code already gone.
    QCoreApplication::sendPostedEvents(receiver_, CWindowMessageEvent::kTypedType);
    ::dlclose(library_);
    library_ = nullptr;
    cycleCount_ = nullptr;
}

// A dialog may still be on its way from the worker when the stop comes: the
// dialogs are rejected until the worker has given up the driver.
void CDebugSession::CancelDriverDialogs() {
    // The driver's dialogs are found as children of the receiver window.
    for (QDialog* dialog : receiver_->findChildren<QDialog*>())
        if (dialog->isVisible())
            dialog->reject();
    // The timer re-arms every 20 ms while Stopping, so a dialog that appears later is rejected
    // too. The cycle ends once the phase leaves Stopping.
    if (phase_.load() == SessionPhase::Stopping)
        QTimer::singleShot(kDialogCancelPeriodMs, this, [this] { CancelDriverDialogs(); });
}

void CDebugSession::RequestStop() {
    // OnCallDone sees the flag cleared and does not schedule another Continue Step.
    continuousStepping_ = false;
    switch (phase_.load()) {
    case SessionPhase::NoSession:
    case SessionPhase::Stopping:
        return;
    case SessionPhase::Starting:
        // Open ends by itself once its dialog is gone or its download
        // cancelled; OnOpened then closes the driver on the worker.
        startCancelled_ = true;
        SetPhase(SessionPhase::Stopping);
        CancelDriverDialogs();
        return;
    case SessionPhase::Running:
    case SessionPhase::Stepping:
    case SessionPhase::Downloading:
    case SessionPhase::Resetting:
    case SessionPhase::Jumping: {
        CDebugInterface* driver = driver_;
        worker_->Interrupt([driver] {
            // The halt is sent only while the driver reports the target as running.
            if (driver->IsRunning())
                driver->Halt(-1);
        });
        CloseOnWorker(); // queued behind the call that runs
        CancelDriverDialogs();
        return;
    }
    case SessionPhase::Stopped:
        CloseOnWorker();
        return;
    }
}

void CDebugSession::CloseOnWorker() {
    // The phase is set before the post, so OnCallDone for an earlier call returns early and
    // commands see a phase other than Stopped.
    SetPhase(SessionPhase::Stopping);
    CDebugInterface* driver = driver_;
    worker_->Post(
        [driver] {
            driver->Close(-1);
            return 0;
        },
        [this](int) { FinishStop(); });
}

// Stop is synchronous. Results from the worker come back as events on this thread, so without
// processEvents here OnOpened and FinishStop would never run during the wait.
void CDebugSession::Stop() {
    RequestStop();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kCloseWaitMs);
    while (phase_.load() != SessionPhase::NoSession &&
           std::chrono::steady_clock::now() < deadline) {
        // The worker may be waiting for a dialog or an update of this thread.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        SleepMs(1);
    }
    if (phase_.load() == SessionPhase::NoSession)
        return;
    // A worker that never came back still runs code of the library: the
    // worker and the library stay rather than pulling the code from under it.
    (void)worker_.release();
    library_ = nullptr;
    FinishStop();
}

// The worker has closed the driver (or none was created): everything of the session goes.
void CDebugSession::FinishStop() {
    // The worker goes first, then the driver pointer and the lock, and the library last.
    worker_.reset();
    driver_ = nullptr;
    lock_.reset();
    UnloadLibrary();
    createInstance_ = nullptr;
    // Only a session that got through OnOpened has editor marks, panes and an editor link to undo.
    if (opened_) {
        if (host_.updateAllDocuments)
            host_.updateAllDocuments(ViewHint::kClearCurrentLine | ViewHint::kClearTraceMarkers |
                                     ViewHint::kClearCodeLineMarkers);
        watchModel_->Clear();
        memoryModel_->Clear();
        HidePanesAtEnd();
        ClearEditorLink();
        if (host_.setPcText)
            host_.setPcText(QStringLiteral("PC=               "));
    }
    ResetCreateInfo();
    // SessionEnded pairs with SessionStarted: it is emitted only for a session that OnOpened
    // completed.
    const bool ended = opened_;
    opened_ = false;
    startCancelled_ = false;
    SetPhase(SessionPhase::NoSession);
    // SessionOpen is now false, so the menu rebuild leaves the submenu disabled.
    FillUserCommandMenu();
    if (ended)
        emit SessionEnded();
}

bool CDebugSession::PaneShown(int paneId) const {
    // Without the host's paneShown callback, every pane counts as hidden.
    return host_.paneShown && host_.paneShown(paneId);
}

// The panes the last session left on show come back with the next one.
void CDebugSession::ShowPanesAtStart() {
    if (host_.debugToolBar)
        host_.debugToolBar->setVisible(true);
    const int visible =
        DebugProfile().value(QStringLiteral("Settings/DebugWindow_Visible"), 3).toInt();
    for (const auto& [paneId, bit] : kRememberedPanes)
        if ((visible & bit) && host_.showPane)
            host_.showPane(paneId, true);
}

void CDebugSession::HidePanesAtEnd() {
    // For example, with the registers and memory panes on show, 0x1 | 0x8 = 9 is saved. The second
    // ADC pane is not remembered, but it is hidden as well.
    int visible = 0;
    for (const auto& [paneId, bit] : kRememberedPanes)
        visible |= PaneShown(paneId) ? bit : 0;
    DebugProfile().setValue(QStringLiteral("Settings/DebugWindow_Visible"), visible);
    for (int paneId : {kMemoryPaneId, kRegistersPaneId, kAdc1PaneId, kAdc2PaneId, kLcdPaneId})
        if (host_.showPane)
            host_.showPane(paneId, false);
    if (host_.debugToolBar)
        host_.debugToolBar->setVisible(false);
}

void CDebugSession::InstallEditorLink() {
    EditorDebugLink& link = EditorDebugLink::Current();
    // Returns -1 when no session is open or the driver does not know the file; otherwise it
    // returns the driver's answer.
    link.lineHasCode = [this](const std::string& file, int line) {
        if (!SessionOpen() || !driver_->FileIsKnown(file.c_str()))
            return -1;
        return driver_->LineHasCode(file.c_str(), line);
    };
    link.sessionOpen = [this] { return SessionOpen(); };
}

void CDebugSession::ClearEditorLink() {
    EditorDebugLink& link = EditorDebugLink::Current();
    link.lineHasCode = nullptr;
    link.sessionOpen = nullptr;
}

// ---- commands ------------------------------------------------------------------

// Every event of the driver comes to the one receiver; the sample handles
// only say which samples are wanted: those of the panes on show.
void CDebugSession::ChooseSamples() {
    // A null handle tells the driver not to send that pane's samples.
    const auto wanted = [this](int paneId) -> WindowHandle {
        return PaneShown(paneId) ? HandleOf(receiver_) : nullptr;
    };
    createInfo_.adcWindow1 = wanted(kAdc1PaneId);
    createInfo_.adcWindow2 = wanted(kAdc2PaneId);
    createInfo_.lcdWindow = wanted(kLcdPaneId);
}

// Runs only in the Stopped phase with a driver. Breakpoints are sent under the target lock. If the
// lock times out, false is returned and breakpointsChanged_ stays set, so the next attempt sends
// them. The lock scope ends before the worker takes the lock for the call itself.
bool CDebugSession::PrepareRun() {
    if (!driver_ || phase_.load() != SessionPhase::Stopped)
        return false;
    // A value still being typed is written first: the cells are read-only once it runs.
    emit EditsDue();
    ChooseSamples();
    if (!traceCleared_.load()) {
        host_.updateAllDocuments(ViewHint::kClearTraceMarkers);
        traceCleared_ = true;
    }
    if (breakpointsChanged_.load()) {
        TargetLockScope lock(*this, kLockTimeoutMs);
        if (!lock.Locked())
            return false;
        SendBreakpoints(*driver_, *host_.project, [this](uint32_t colour, const QString& text) {
            AppendOutput(colour, text);
        });
        breakpointsChanged_ = false;
        emit BreakpointsSent();
    }
    return true;
}

// The phase changes before the call is queued. On the worker the call runs between LockTarget and
// UnlockTarget, and a lock timeout counts as a failed call. OnCallDone then runs on the GUI thread
// with the result.
void CDebugSession::CallOnWorker(SessionPhase phase, std::function<bool(CDebugInterface&)> call) {
    CDebugInterface* driver = driver_;
    SetPhase(phase);
    worker_->Post(
        [this, driver, call = std::move(call)] {
            if (!LockTarget(kLockTimeoutMs))
                return 0;
            const bool ok = call(*driver);
            UnlockTarget();
            return ok ? 1 : 0;
        },
        [this](int ok) { OnCallDone(ok != 0); });
}

// The worker's call has returned: the target is stopped again (a Stop Debug
// meanwhile has queued the Close behind it and takes over).
void CDebugSession::OnCallDone(bool ok) {
    // A Close is queued behind this call, and FinishStop will follow it.
    if (phase_.load() == SessionPhase::Stopping)
        return;
    SetPhase(SessionPhase::Stopped);
    // Only a successful call refreshes; a failed one leaves the previous display.
    if (ok)
        StopRefresh();
    if (!continuousStepping_.load())
        return;
    if (!ok || !SessionOpen()) {
        continuousStepping_ = false;
        return;
    }
    // Continue Step paces itself: each step starts at least a period after the previous one.
    const auto next = stepStarted_ + kContinueStepPeriod;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
        next - std::chrono::steady_clock::now());
    QTimer::singleShot(std::max<int64_t>(wait.count(), 0), this, [this] {
        if (continuousStepping_.load() && phase_.load() == SessionPhase::Stopped)
            StepOnce();
        else
            continuousStepping_ = false;
    });
}

void CDebugSession::StepOnce() {
    // The start time is taken before the call, so the pacing counts the step's own duration.
    stepStarted_ = std::chrono::steady_clock::now();
    CallOnWorker(SessionPhase::Stepping,
                 [](CDebugInterface& driver) { return driver.Step(-1) != -1; });
}

void CDebugSession::Run() {
    if (PrepareRun())
        CallOnWorker(SessionPhase::Running,
                     [](CDebugInterface& driver) { return driver.Run(-1) != -1; });
}

void CDebugSession::Step() {
    if (PrepareRun())
        StepOnce();
}

bool CDebugSession::CursorPosition(QString* file, int* line) const {
    // The file is the active document's path and the line is its caret line.
    CSView* view = host_.activeView ? host_.activeView() : nullptr;
    if (!view || !view->GetDocument())
        return false;
    *file = view->GetDocument()->PathName();
    *line = CaretLine(view->GetDocument());
    // Fails for a document with an empty path or a negative caret line.
    return !file->isEmpty() && *line >= 0;
}

void CDebugSession::RunToCursor() {
    QString file;
    int line = -1;
    if (!CursorPosition(&file, &line) || !PrepareRun())
        return;
    // The path is copied into a std::string, so the worker's lambda owns its own copy.
    const std::string path = file.toStdString();
    CallOnWorker(SessionPhase::Running, [path, line](CDebugInterface& driver) {
        return driver.RunToLine(path.c_str(), line) != -1;
    });
}

void CDebugSession::JumpToCursor() {
    QString file;
    int line = -1;
    if (!driver_ || phase_.load() != SessionPhase::Stopped || !CursorPosition(&file, &line))
        return;
    // Over the serial link the PC's write is a paced round trip: on the worker.
    emit EditsDue();
    const std::string path = file.toStdString();
    CallOnWorker(SessionPhase::Jumping, [path, line](CDebugInterface& driver) {
        // Here a nonzero result means success, unlike the -1 failure value that Run and Step use.
        return driver.JumpToLine(path.c_str(), line) != 0;
    });
}

void CDebugSession::RunToAddress(int address) {
    if (!PrepareRun())
        return;
    CallOnWorker(SessionPhase::Running, [address](CDebugInterface& driver) {
        // A row for this run only, unless the address has one already.
        DEBUG_BP row = kFreeBreakpointRow;
        row.address = address;
        row.enabled = 1;
        // A row counts as added only when none existed for the address and the store succeeded.
        const bool added = !driver.FindBreakpoint(address) && driver.StoreBreakpoint(row) >= 0;
        const bool ran = driver.Run(-1) != -1;
        // The temporary row is freed whether or not the run succeeded; a row that existed before
        // is left alone.
        if (DEBUG_BP* own = added ? driver.FindBreakpoint(address) : nullptr)
            *own = kFreeBreakpointRow;
        return ran;
    });
}

void CDebugSession::JumpToAddress(int address) {
    if (!driver_ || phase_.load() != SessionPhase::Stopped)
        return;
    emit EditsDue();
    CallOnWorker(SessionPhase::Jumping,
                 [address](CDebugInterface& driver) { return driver.SetPC(address) != 0; });
}

void CDebugSession::Reset() {
    // A board's reset waits for the board to answer again: on the worker.
    if (PrepareRun())
        CallOnWorker(SessionPhase::Resetting,
                     [](CDebugInterface& driver) { return driver.Reset(-1) != -1; });
}

void CDebugSession::StopRunning() {
    // Only the Running phase is halted here; a step, reset or download in progress is not.
    if (phase_.load() != SessionPhase::Running)
        return;
    CDebugInterface* driver = driver_;
    worker_->Interrupt([driver] { driver->Halt(-1); });
}

void CDebugSession::Download() {
    // A download skips PrepareRun, so it does not send breakpoints; success is a result of 0.
    if (driver_ && phase_.load() == SessionPhase::Stopped)
        CallOnWorker(SessionPhase::Downloading,
                     [](CDebugInterface& driver) { return driver.Download(1) == 0; });
}

void CDebugSession::ContinueStep() {
    // A second Continue Step ends the loop: the step already running finishes, and OnCallDone sees
    // the flag cleared.
    if (continuousStepping_.load()) {
        continuousStepping_ = false;
        return;
    }
    if (!PrepareRun())
        return;
    // The loop marks each line it passes (ShowSourceLine does so while continuousStepping_ is
    // set), so traceCleared_ goes false and the next PrepareRun clears those marks.
    host_.updateAllDocuments(ViewHint::kClearTraceMarkers);
    traceCleared_ = false;
    continuousStepping_ = true;
    StepOnce();
}

void CDebugSession::UpdateAllWindows() {
    if (phase_.load() != SessionPhase::Stopped)
        return;
    TargetLockScope lock(*this, kLockTimeoutMs);
    // Checked again after the lock is taken, because the session may have ended or the target
    // started while waiting.
    if (!lock.Locked() || !SessionOpen() || driver_->IsRunning())
        return;
    host_.updateAllDocuments(ViewHint::kRefreshCodeLineMarkers);
    // The user asked for it: the panes read the target whatever their Auto Update.
    RefreshPanes(true);
}

void CDebugSession::SetWatchAutoUpdate(bool on) {
    watchModel_->SetAutoUpdate(on);
    // Stored in the settings, from which the next session's constructor starts the model.
    settings_.RegAutoUpdate = on ? 1 : 0;
}

void CDebugSession::SetMemoryAutoUpdate(bool on) {
    memoryModel_->SetAutoUpdate(on);
    settings_.MemAutoUpdate = on ? 1 : 0;
}

void CDebugSession::RefreshPanes(bool force) {
    // Each model is marked stale and then asked to refresh, told whether its pane is on show.
    watchModel_->MarkNeedsRefresh();
    watchModel_->Refresh(force, PaneShown(kRegistersPaneId));
    memoryModel_->MarkNeedsRefresh();
    memoryModel_->Refresh(force, PaneShown(kMemoryPaneId));
    SampleDisplayRam();
}

// A target that samples no display RAM while running (the simulator) still
// shows the display as it stands at each stop.
void CDebugSession::SampleDisplayRam() {
    if (!driver_ || !SessionOpen() || driver_->IsRunning() || !host_.displayRamAddresses)
        return;
    const std::vector<uint32_t> addresses = host_.displayRamAddresses();
    if (addresses.empty())
        return;
    std::vector<uint8_t> bytes(addresses.size());
    for (size_t i = 0; i < addresses.size(); ++i)
        if (driver_->ReadMemory(kInternalData, static_cast<int32_t>(addresses[i]), 1, &bytes[i]) !=
            0)
            return;
    emit DisplaySampled(bytes);
}

// ---- the Stop refresh ------------------------------------------------------------

void CDebugSession::OnWindowMessage(CWindowMessageEvent& message) {
    // The default result is 0; only the sleep question sets another.
    message.SetResult(0);
    if (const DebugEvent* event = AsDebugEvent(&message)) {
        // std::visit picks the OnDebugEvent overload that matches the event's alternative.
        std::visit([this, &message](const auto& payload) { OnDebugEvent(payload, message); },
                   *event);
        return;
    }
    // A peer that announces the stop with the bare message.
    if (message.Message() == WM_DEBUG_UPDATE && (message.WParam() & 1))
        OnDebugEvent(StopEvent{}, message);
}

void CDebugSession::OnDebugEvent(const StopEvent& stop, CWindowMessageEvent&) {
    const SessionPhase phase = phase_.load();
    // Stop events are ignored while the session closes or after it is gone.
    if (phase == SessionPhase::Stopping || phase == SessionPhase::NoSession)
        return;
    switch (stop.cause) {
    // The driver tells why a run ended before the worker announces the stop.
    case StopCause::Halted:
        WriteMessage(OutputColour::kNote, QString::asprintf(LoadText(text::RunStoppedOnRequest),
                                                            static_cast<unsigned>(stop.pc)));
        return;
    case StopCause::EndedByItself:
        WriteMessage(OutputColour::kWarning, QString::asprintf(LoadText(text::RunEndedByItself),
                                                               static_cast<unsigned>(stop.pc)));
        return;
    case StopCause::LinkFailure:
        // The session stays until Stop Debug, but acts on the target no more.
        linkLost_ = true;
        WriteMessage(OutputColour::kError, Text(text::RunEndedLinkFailed));
        return;
    case StopCause::Breakpoint: // the driver and the simulator name the breakpoint
        return;
    case StopCause::Unknown:
    case StopCause::Opened:
    case StopCause::StepDone:
        // The end of the worker's call refreshes its own stops; a peer's
        // stop is taken once the target is stopped.
        if (phase == SessionPhase::Stopped)
            StopRefresh();
        return;
    }
}

void CDebugSession::OnDebugEvent(const AdcSampleEvent& sample, CWindowMessageEvent&) {
    // Only the low 24 bits of the code are kept; for example, 0x12ABCDEF becomes 0xABCDEF.
    emit AdcSampled(sample.channel, sample.intervalMs, sample.code & 0xFFFFFFu);
}

void CDebugSession::OnDebugEvent(const AdcCodeEvent& code, CWindowMessageEvent&) {
    if (host_.setAdcCode)
        host_.setAdcCode(code.channel, code.code & 0xFFFFFFu);
}

void CDebugSession::OnDebugEvent(const DisplayRamEvent& display, CWindowMessageEvent&) {
    emit DisplaySampled(display.bytes);
}

// Stopping a sleeping chip may cost the board its USB link: the user decides.
void CDebugSession::OnDebugEvent(const SleepQuestionEvent&, CWindowMessageEvent& message) {
    const auto answer = QMessageBox::question(
        host_.window, QApplication::applicationDisplayName(), Text(text::StopWhileSleepingQuestion),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    // The answer goes back to the driver as the message's result.
    message.SetResult(answer == QMessageBox::Ok ? kSleepAnswerStop : kSleepAnswerKeepRunning);
}

void CDebugSession::OnDebugEvent(const OutputLineEvent& line, CWindowMessageEvent&) {
    AppendOutput(line.colour, QString::fromStdString(line.text));
}

QString CDebugSession::LineText(const QString& file, int line) const {
    // An open editor's text comes first, since it may hold edits that are not saved.
    if (CDoc* document = host_.findDocument ? host_.findDocument(file) : nullptr)
        if (document->View())
            return document->View()->text(line);
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    // Lines are counted from 0, and readLine keeps the line end, which CodePart trims. A missing
    // file or line gives empty text.
    for (int i = 0; !source.atEnd(); ++i) {
        const QByteArray text = source.readLine();
        if (i == line)
            return QString::fromUtf8(text);
    }
    return {};
}

bool CDebugSession::IsSleepLine(const LINE_LOCATION& location) const {
    const QString line = LineText(QString::fromUtf8(location.fileName), location.line);
    // "  sleep ; wait" counts as a sleep line; "sleep 1" does not.
    return CodePart(line).compare(QLatin1String("sleep"), Qt::CaseInsensitive) == 0;
}

void CDebugSession::ShowPc(int pc) {
    if (host_.setPcText)
        host_.setPcText(QStringLiteral("PC=%1H").arg(static_cast<uint32_t>(pc), 0, 16).toUpper());
}

// If the PC has no source line or sits on a sleep line, it is moved on by 2 with short pauses
// around the write and read again; 0x100 on a sleep line becomes 0x102. The rest runs under the
// target lock, and a lock timeout skips the count and the signals.
void CDebugSession::StopRefresh() {
    if (!driver_)
        return;
    int pc = driver_->GetPC();
    LINE_LOCATION location{};
    const bool known = driver_->LookupAddress(pc, &location) == 0;
    if (!known || IsSleepLine(location)) {
        SleepMs(5);
        driver_->SetPC(pc + 2);
        SleepMs(5);
        pc = driver_->GetPC();
    }
    ShowPc(pc);
    TargetLockScope lock(*this, kLockTimeoutMs);
    if (!lock.Locked())
        return;
    if (driver_->LookupAddress(pc, &location) != 0) {
        WriteMessage(OutputColour::kError, QString::asprintf(LoadText(text::AddressOutOfRange),
                                                             static_cast<unsigned>(pc)));
    } else {
        ShowSourceLine(pc);
        // Markers and panes are refreshed only while the session is open and the target stopped.
        if (SessionOpen() && !driver_->IsRunning()) {
            host_.updateAllDocuments(ViewHint::kRefreshCodeLineMarkers);
            RefreshPanes(false);
        }
    }
    ++stopRefreshes_;
    emit TargetStopped(pc, CycleCount());
    emit StopRefreshed();
}

void CDebugSession::ShowSourceLine(int pc) {
    LINE_LOCATION location{};
    // The result is not checked because StopRefresh has just looked this address up.
    driver_->LookupAddress(pc, &location);
    const QString file = QString::fromUtf8(location.fileName);
    CDoc* document = host_.findDocument(file);
    if (!document) {
        // Only a file that exists on disk is opened.
        if (QFileInfo::exists(file))
            document = host_.openDocument(file);
        if (!document) {
            WriteMessage(OutputColour::kWarning, Printf(text::CannotLocateFile, file));
            WriteMessage(OutputColour::kWarning,
                         QString::asprintf(LoadText(text::AddressAndLine),
                                           static_cast<unsigned>(location.address), location.line));
            return;
        }
    }
    CSView* active = host_.activeView ? host_.activeView() : nullptr;
    // Brings the document's view to the front when another view is active.
    if (!active || active->GetDocument() != document)
        host_.openDocument(file);
    // The old current line is cleared in all documents before the new one is marked.
    host_.updateAllDocuments(ViewHint::kClearCurrentLine);
    ShowCurrentLine(document, location.line);
    if (continuousStepping_.load())
        MarkTraceLine(document, location.line);
}

// ---- settings, dialogs and user commands -------------------------------------------

void CDebugSession::OnDebugSetting() {
    CallDriverSettings(QString::fromStdString(DriverLibraryPath()), "DebugSettings", host_.window);
}

// The download settings dialog belongs to the driver; a driver that does not
// export it says so rather than leaving the command silent.
void CDebugSession::OnDownloadSetting() {
    CallDriverSettings(QString::fromStdString(DriverLibraryPath()), "DownloadSettings",
                       host_.window);
}

void CDebugSession::OnMemoryReadWrite() {
    // Both the phase and the driver's own state must be stopped; the driver may report sleeping or
    // running by itself.
    if (phase_.load() != SessionPhase::Stopped || CurrentState() != State::Stopped)
        return;
    // The modal dialog works on the driver directly, on the GUI thread.
    CMemImportExport dialog(*driver_, host_.window);
    dialog.exec();
}

void CDebugSession::OnBreakpointList() {
    CBreakpointsDialog dialog(*host_.project, host_.window);
    // The dialog's GoTo opens the file and moves to the line.
    connect(&dialog, &CBreakpointsDialog::GoTo, this, [this](const QString& file, int line) {
        if (CDoc* document = host_.openDocument(file))
            GotoLine(document, line);
    });
    dialog.exec();
}

void CDebugSession::FillUserCommandMenu() {
    QMenu* menu = host_.userCommandMenu;
    if (!menu)
        return;
    menu->clear();
    // The submenu opens only while a session's driver offers commands.
    menu->setEnabled(SessionOpen() && createInfo_.userCommands &&
                     createInfo_.userCommands[0].handler);
    if (!menu->isEnabled())
        return;
    for (int i = 0; i < kMaxUserCommands; ++i) {
        // Each row is copied by value, so every action's lambda holds its own copy.
        const DEBUG_USER_COMMAND row = createInfo_.userCommands[i];
        if (!row.handler)
            break;
        // allowed is checked when the menu is built, to enable the action, and again when it
        // fires, because the state can change while the menu is open.
        const auto allowed = [this, row] {
            const State state = CurrentState();
            return state != State::NoSession &&
                   (state != State::Running || row.allowedWhileRunning) &&
                   (state != State::Sleeping || row.allowedWhileSleeping);
        };
        QAction* action = menu->addAction(QString::fromUtf8(row.menuText ? row.menuText : ""));
        action->setEnabled(allowed());
        connect(action, &QAction::triggered, this, [row, allowed] {
            if (allowed())
                row.handler();
        });
    }
}

} // namespace zelt
