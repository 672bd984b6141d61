/*
 * Adapts the IDE's driver operations onto the target back end for the session's kind, and keeps an
 * explicit session state (Closed, Idle, Running, Stepping) with a stop reason. Operations reach
 * the back end through Backend(), which rebuilds it whenever Kind() changes. Open fixes the kind
 * and makes a fresh back end. The OTP writer then runs its one operation and closes; other targets
 * reset, download, reset and report Opened. Run and RunToLine go Idle to Running, send
 * breakpoints, run, clear breakpoints while still Running, then FinishRun returns to Idle and
 * posts the stop cause.
 */
#include "debugdriver/CDebug.h"

#include "common/OutputColour.h"
#include "common/Paths.h"
#include "common/StringTable.h"
#include "debugdriver/CCodeDownload.h"
#include "debugdriver/COtpWriterTarget.h"
#include "debugdriver/CSimulatorTarget.h"
#include "debugdriver/DriverSettings.h"
#include "debugdriver/DriverText.h"
#include "debugdriver/interface/DebugEvents.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

using driver::TextOf;
using driver::WriteMessage;
using zelt::OutputColour::kError;
using zelt::OutputColour::kNote;
using zelt::OutputColour::kNotice;
using zelt::OutputColour::kWarning;

namespace {

// Blocks the calling thread; used for the fixed settle delays and the polling intervals below.
void SleepMs(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Uses the reentrant localtime_r so no shared static tm is touched. Returns empty text if the
// conversion fails or the %c text does not fit the 128-byte buffer (strftime returns 0 then).
std::string LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local;
    char buffer[128];
    if (!localtime_r(&now, &local) || std::strftime(buffer, sizeof buffer, "%c", &local) == 0)
        return std::string();
    return buffer;
}

} // namespace

// The memory downloads write through: the emulator's image goes to the board
// directly (a failure writes the link's reason), every other target through
// the driver's own memory operations with their messages.
class CDebug::CSessionMemory : public CMemoryPort {
public:
    // Lives on the stack for one download in Open or Download, so the referenced driver always
    // outlives it.
    explicit CSessionMemory(CDebug& debug) : debug_(debug) {}

    // The emulator reads straight from its back end and reports only the link's reason. Other
    // kinds go through ReadMemory, which checks MemoryBusy and writes its own block message.
    // ReadMemory returns 0 on success, hence the comparison.
    bool ReadProgram(uint32_t address, uint8_t* buffer, size_t length) override {
        if (debug_.Kind() == kTargetEmulator)
            return Reported(debug_.Backend()->ReadProgram(address, buffer, length));
        return debug_.ReadMemory(kInternalProgram, static_cast<int32_t>(address),
                                 static_cast<int32_t>(length), buffer) == 0;
    }
    bool WriteProgram(uint32_t address, const uint8_t* bytes, size_t length) override {
        if (debug_.Kind() == kTargetEmulator)
            return Reported(debug_.Backend()->WriteProgram(address, bytes, length));
        return debug_.WriteMemory(kInternalProgram, static_cast<int32_t>(address),
                                  static_cast<int32_t>(length), bytes) == 0;
    }
    // Data memory always goes through ReadMemory, whatever the target kind.
    bool ReadData(uint32_t address, uint8_t* buffer, size_t length) override {
        return debug_.ReadMemory(kInternalData, static_cast<int32_t>(address),
                                 static_cast<int32_t>(length), buffer) == 0;
    }
    bool WriteData(uint32_t address, const uint8_t* bytes, size_t length) override {
        return debug_.WriteMemory(kInternalData, static_cast<int32_t>(address),
                                  static_cast<int32_t>(length), bytes) == 0;
    }

private:
    // Passes `ok` through unchanged; on failure it writes the back end's last error text, if any.
    bool Reported(bool ok) {
        if (!ok)
            debug_.WriteTargetError();
        return ok;
    }
    CDebug& debug_;
};

CDebug::CDebug() = default;

// Uses backend_ directly rather than Backend(), so destruction never builds a new back end just to
// close it.
CDebug::~CDebug() {
    if (backend_)
        backend_->Close(-1);
}

// kind_ is -1 before the first Open and after Close, so the settings' target is used then; Open
// stores the settings' target into kind_.
int32_t CDebug::Kind() const {
    return kind_ >= 0 ? kind_ : driver::CurrentSettings().target;
}

// The emulator and OTP writer back ends share the emulator control, output, breakpoint table,
// creation record and frame window; the simulator gets only the output. An unknown kind yields
// null, which callers check.
std::unique_ptr<CTargetBackend> CDebug::MakeBackend(int32_t kind) {
    const WindowHandle frame = frameWindow_;
    switch (kind) {
    case kTargetEmulator:
        return std::make_unique<CEmulatorTarget>(emulator_, output_, breakpoints_, createInfo_,
                                                 frame);
    case kTargetOtpWriter:
        return std::make_unique<COtpWriterTarget>(emulator_, output_, breakpoints_, createInfo_,
                                                  frame);
    case kTargetSimulator:
        return std::make_unique<CSimulatorTarget>(output_);
    default:
        return nullptr;
    }
}

// The old back end is closed before it is replaced. For an unknown kind backendKind_ is still
// updated, but backend_ stays null, so every later call tries MakeBackend again.
CTargetBackend* CDebug::Backend() {
    const int32_t kind = Kind();
    if (kind != backendKind_ || !backend_) {
        if (backend_)
            backend_->Close(-1);
        backend_ = MakeBackend(kind);
        backendKind_ = kind;
    }
    return backend_.get();
}

// Takes the folder of the driver library (or of the program when that path is empty). It drops one
// trailing '/' so that the second FolderPart call works on that folder's own name and gives its
// parent.
std::string CDebug::InstallationFolder() const {
    // The driver lies in the installation's IDE/ folder, beside the program.
    const std::string& library =
        driverLibraryPath_.empty() ? zelt::ProgramDirectory() : driverLibraryPath_;
    std::string folder = zelt::FolderPart(library);
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return zelt::FolderPart(folder);
}

// Internal and external variants map to the same Space. Any other value is Unknown, which the
// memory operations reject with their error message.
CDebug::Space CDebug::SpaceOf(int32_t space) {
    if (space == kInternalProgram || space == kExternalProgram)
        return Space::Program;
    if (space == kInternalData || space == kExternalData)
        return Space::Data;
    return Space::Unknown;
}

// Needs a nonzero memoryAccess capability; then access is allowed when idle, or in any open state
// if the target allows access while it runs.
bool CDebug::CanAccessMemory() {
    CTargetBackend* backend = Backend();
    if (!backend || backend->Capabilities().memoryAccess == 0)
        return false;
    return state_.IsIdle() || (state_.IsOpen() && backend->Capabilities().accessWhileRunning);
}

// Memory of a running target is out of reach unless the target allows it:
// the simulator's machine belongs to the running thread.
bool CDebug::MemoryBusy() {
    // With no back end, a running session counts as busy.
    CTargetBackend* backend = Backend();
    return state_.IsRunning() && !(backend && backend->Capabilities().accessWhileRunning);
}

// An empty reason writes nothing, so callers may call this after any failure.
void CDebug::WriteTargetError() {
    CTargetBackend* backend = Backend();
    const std::string reason = backend ? backend->LastError() : std::string();
    if (!reason.empty())
        WriteMessage(output_, kError, reason + "\r\n");
}

// Zeroing first and copying at most size-1 bytes keeps banner_ NUL-terminated and cuts a banner
// that is too long. Rebuilt at each Open.
void CDebug::FormatBanner() {
    const std::string version = zelt::FileVersionText(driverLibraryPath_);
    const std::string banner = TextOf(zelt::text::DriverBanner, version.c_str());
    std::memset(banner_, 0, sizeof banner_);
    std::strncpy(banner_, banner.c_str(), sizeof banner_ - 1);
}

// --- Session ---------------------------------------------------------------

// Reset, download and reset again, as a new session starts.
bool CDebug::PrepareSession() {
    // A reset returning -1 or a nonzero download ends the preparation; the second reset's result
    // is ignored. The board's breakpoints are then cleared, so the session starts with none set,
    // and Opened is sent with PC -1.
    if (CanReset() && Reset(0) == -1)
        return false;
    if (CanDownload() && Download(0) != 0)
        return false;
    if (CanReset())
        Reset(0);
    ClearTargetBreakpoints();
    SendDebugEvent(frameWindow_, StopEvent{StopCause::Opened, -1});
    return true;
}

// A session that did not come up leaves nothing open behind it.
void CDebug::AbandonOpen() {
    // Closes the back end but keeps the object; Backend() reuses it until the kind changes or the
    // next Open discards it.
    if (backend_)
        backend_->Close(-1);
    state_.MoveTo(SessionState::Closed);
}

// Returns 1 only when a debugging session is up; the OTP writer path always returns 0. A busy open
// session is left untouched. An idle open session is abandoned and opened again.
int32_t CDebug::Open(int32_t extendedInstructions) {
    FormatBanner();
    if (state_.IsOpen()) {
        if (!state_.IsIdle())
            return 0;
        AbandonOpen();
    }
    kind_ = driver::CurrentSettings().target;
    const driver::DriverSettings& settings = driver::CurrentSettings();
    // The emulator control gets its link settings and chip (empty without a creation record or
    // chip name) before any back end exists, as the emulator and OTP back ends are built over it.
    emulator_.SetLinkSettings(settings);
    emulator_.SetChip(createInfo_ && createInfo_->chipName ? createInfo_->chipName : "",
                      InstallationFolder());
    // A new back end per session: no state of an earlier one carries over.
    backend_.reset();
    CTargetBackend* backend = Backend();
    if (!backend)
        WriteMessage(output_, kError, TextOf(zelt::text::UnknownTarget, kind_));
    if (!backend || !backend->Open(extendedInstructions)) {
        AbandonOpen();
        return 0;
    }
    // The state must be Idle before the OTP operation or PrepareSession, because CanDownload and
    // CanReset require it.
    state_.SetStopReason(StopReason::None);
    state_.MoveTo(SessionState::Idle);
    if (kind_ == kTargetOtpWriter) {
        // The OTP writer runs its one operation and ends the session.
        if (CanDownload()) {
            CSessionMemory memory(*this);
            // RunOtpOperation returns 0 on success, and only then is the success notice written;
            // either way the session is abandoned below.
            if (CCodeDownload(*this, memory, kind_, emulator_.ProgramSize(), fileProcess_, image_)
                    .RunOtpOperation() == 0)
                WriteMessage(output_, kNotice, "-- OTP操作成功 --.\r\n");
        }
        AbandonOpen();
        return 0;
    }
    if (!PrepareSession()) {
        AbandonOpen();
        return 0;
    }
    return 1;
}

// Polls every millisecond on the monotonic clock until the session leaves Running. For targets
// without the driver's run loop the stop request is repeated at each poll. Returns false at the
// deadline.
bool CDebug::WaitUntilStopped(int milliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (state_.IsRunning()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        if (CTargetBackend* backend = Backend(); backend && !backend->Capabilities().driverRunLoop)
            backend->RequestStop();
        SleepMs(1);
    }
    return true;
}

// Requests a forced stop in the state and directly on any existing back end, then waits. The
// wait's result is ignored, so Close goes on after kHaltDeadlineMs even if the run has not ended.
void CDebug::Close(int32_t how) {
    state_.RequestForcedStop();
    if (backend_)
        backend_->RequestStop();
    SleepMs(10);
    // A run still in progress ends before its target goes away.
    WaitUntilStopped(kHaltDeadlineMs);
    CTargetBackend* backend = Backend();
    int moduleText = 0;
    if (backend) {
        backend->Close(how);
        // The module text id is read after the back end's Close; 0 gives an empty name in the
        // closed message.
        moduleText = backend->ModuleTextId();
    }
    state_.MoveTo(SessionState::Closed);
    state_.SetStopReason(StopReason::Closed);
    state_.ClearStopRequest();
    // Back to -1 so Kind() follows the settings again.
    kind_ = -1;
    const std::string closed =
        TextOf(zelt::text::ModuleClosed, moduleText ? zelt::LoadText(moduleText) : "");
    const std::string time = LocalTimeText();
    output_(kNotice, "");
    output_(kNotice, "%s %s.\r\n\r\n", closed.c_str(), time.c_str());
}

// --- Target state ----------------------------------------------------------

int8_t CDebug::GetMemoryAccess(int32_t) {
    // The space argument is ignored: one capability covers every space, 0 without a back end.
    CTargetBackend* backend = Backend();
    return backend ? backend->Capabilities().memoryAccess : 0;
}

// -1 without a back end; RunToLine compares the breakpoint count against this value.
int32_t CDebug::MaxBreakpoints() {
    CTargetBackend* backend = Backend();
    return backend ? backend->Capabilities().maxBreakpoints : -1;
}

// -1 both for a target that does not execute and for a failed read; only the latter reports the
// link's reason.
int32_t CDebug::GetPC() {
    CTargetBackend* backend = Backend();
    int32_t pc = -1;
    if (!backend || !backend->Capabilities().executes)
        return -1;
    if (!backend->ReadPC(pc)) {
        WriteTargetError();
        return -1;
    }
    return pc;
}

// Returns 1 or 0, unlike GetPC's -1; JumpToLine returns this value.
int32_t CDebug::SetPC(int32_t pc) {
    CTargetBackend* backend = Backend();
    if (!backend || !backend->Capabilities().executes)
        return 0;
    if (!backend->WritePC(pc)) {
        WriteTargetError();
        return 0;
    }
    return 1;
}

bool CDebug::IsRunning() {
    CTargetBackend* backend = Backend();
    if (!backend || !backend->Capabilities().executes)
        return false;
    // A target that runs on its own is also asked directly, since it may run while the session
    // state says otherwise.
    return state_.IsRunning() || (!backend->Capabilities().driverRunLoop && backend->IsRunning());
}

bool CDebug::IsSleeping() {
    CTargetBackend* backend = Backend();
    if (!backend || !backend->Capabilities().executes)
        return false;
    // With the driver's run loop the session state holds the sleeping flag; otherwise the back end
    // is asked.
    return backend->Capabilities().driverRunLoop ? state_.IsSleeping() : backend->IsSleeping();
}

// --- Execution -------------------------------------------------------------

int64_t CDebug::CycleCount() {
    // -1 without a back end, outside a session, or while running.
    CTargetBackend* backend = Backend();
    if (!backend || !IsOpen() || IsRunning())
        return -1;
    return backend->CycleCount();
}

// Only from Idle; any other state gives a busy warning and -1. After the step it waits 5 ms, reads
// the PC, records StepDone or TargetFailure, and returns to Idle with the new PC or -1.
int32_t CDebug::Step(int32_t) {
    CTargetBackend* backend = Backend();
    if (!backend || !backend->Capabilities().executes)
        return -1;
    if (!state_.MoveFrom(SessionState::Idle, SessionState::Stepping)) {
        WriteMessage(output_, kWarning, TextOf(zelt::text::TargetBusy));
        return -1;
    }
    const bool ok = backend->Step();
    if (!ok)
        WriteTargetError();
    SleepMs(5);
    const int32_t result = ok ? GetPC() : -1;
    state_.SetStopReason(ok ? StopReason::StepDone : StopReason::TargetFailure);
    state_.MoveFrom(SessionState::Stepping, SessionState::Idle);
    return result;
}

// The run itself, between the moves to Running and back to Idle.
bool CDebug::RunTarget() {
    // Clears the previous stop request and reason so they describe this run only; Run blocks until
    // the target stops. If the back end set no reason, a requested stop counts as Halted and
    // anything else as Breakpoint.
    CTargetBackend* backend = Backend();
    state_.ClearStopRequest();
    state_.SetStopReason(StopReason::None);
    const bool ok = backend->Run(state_);
    if (!ok) {
        WriteTargetError();
        state_.SetStopReason(StopReason::TargetFailure);
    } else if (state_.LastStopReason() == StopReason::None) {
        state_.SetStopReason(state_.StopRequested() ? StopReason::Halted : StopReason::Breakpoint);
    }
    return ok;
}

// Why the run that ended at `pc` stopped. A run that nobody stopped and that
// ended on no breakpoint (nor the cursor's) halted by itself, and says so.
StopCause CDebug::RunStopCause(bool ran, int32_t pc, int32_t cursorAddress) {
    // The order matters: failure first, then a requested stop even at a breakpoint, then
    // breakpoint or cursor. Example: RunToLine with cursor 0x120 ending at 0x120 unrequested gives
    // Breakpoint. Run's default cursor -1 never matches, as a negative PC has already returned.
    if (!ran || pc < 0 || state_.LastStopReason() == StopReason::TargetFailure)
        return StopCause::LinkFailure;
    if (state_.StopRequested())
        return StopCause::Halted;
    if (pc == cursorAddress || FindBreakpoint(pc))
        return StopCause::Breakpoint;
    return StopCause::EndedByItself;
}

// Back to Idle after a run; the PC where it stopped, or -1. The IDE hears why.
int32_t CDebug::FinishRun(bool ran, int32_t cursorAddress) {
    // The PC is read while the session still counts as running, so that a
    // Close waiting for the run does not take the link away meanwhile.
    const int32_t result = ran ? GetPC() : -1;
    // The cause is worked out before ClearStopRequest, because RunStopCause reads the stop
    // request.
    const StopCause cause = RunStopCause(ran, result, cursorAddress);
    state_.MoveTo(SessionState::Idle);
    state_.ClearStopRequest();
    PostDebugEvent(frameWindow_, StopEvent{cause, result});
    return result;
}

// Breakpoints are sent (all cleared, then each row set) before the move to Running; a failure
// returns -1 with a message.
int32_t CDebug::Run(int32_t) {
    if (!SendBreakpoints()) {
        WriteMessage(output_, kError, TextOf(zelt::text::SetBreakpointFailed));
        return -1;
    }
    CTargetBackend* backend = Backend();
    if (!backend->Capabilities().executes)
        return -1;
    if (!state_.MoveFrom(SessionState::Idle, SessionState::Running)) {
        WriteMessage(output_, kWarning, TextOf(zelt::text::TargetBusy));
        return -1;
    }
    const bool ran = RunTarget();
    // A link that failed cannot clear the board's breakpoints either. They are
    // cleared while the session still counts as running: a Close waiting for
    // the run would otherwise close the link under the exchange.
    const bool cleared = !ran || ClearTargetBreakpoints();
    // No cursor here, so FinishRun gets -1; the removal message is written only after the session
    // is Idle again.
    const int32_t result = FinishRun(ran);
    if (!cleared)
        WriteMessage(output_, kError, TextOf(zelt::text::RemoveBreakpointFailed));
    return result;
}

// `line` counts from 0, as the messages show line + 1. A temporary breakpoint is needed only when
// no table entry has the address, and it takes the last number, limit - 1. Example: with limit 4
// and 3 counted breakpoints, it gets number 3; with 4 the run is refused.
int32_t CDebug::RunToLine(const char* fileName, int32_t line) {
    const char* name = fileName ? fileName : "";
    LINE_LOCATION location{};
    if (FindLine(name, line, &location) != 0) {
        WriteMessage(output_, kError, TextOf(zelt::text::CursorLineNoAddressError, name, line + 1));
        return -1;
    }
    const bool needsTemporary = FindBreakpoint(location.address) == nullptr;
    const int32_t limit = MaxBreakpoints();
    if (needsTemporary && CountBreakpoints() >= limit) {
        WriteMessage(output_, kError,
                     TextOf(zelt::text::NoBreakpointLeftForCursor, name, line + 1, limit));
        WriteMessage(output_, kError, TextOf(zelt::text::RunToCursorCancelled));
        return -1;
    }
    if (!SendBreakpoints()) {
        WriteMessage(output_, kError, TextOf(zelt::text::SetBreakpointFailed));
        return -1;
    }
    const DEBUG_BP temporary = {location.address, location.line, 0, 1, -1, 1, 0};
    if (needsTemporary && !SetTargetBreakpoint(limit - 1, temporary)) {
        WriteMessage(output_, kError, TextOf(zelt::text::SetTempBreakpointFailed));
        return -1;
    }
    // A target that does not execute, or a session that is not Idle, gives the busy warning and
    // -1.
    if (!Backend()->Capabilities().executes ||
        !state_.MoveFrom(SessionState::Idle, SessionState::Running)) {
        WriteMessage(output_, kWarning, TextOf(zelt::text::TargetBusy));
        return -1;
    }
    WriteMessage(output_, kNote, TextOf(zelt::text::RunningToCursor, name, line + 1));
    const bool ran = RunTarget();
    // Cleared before the session leaves Running, as after Run.
    int removeFailure = 0;
    // When a temporary breakpoint was set only it is cleared; otherwise all target breakpoints are
    // cleared, as after Run. A failure is kept and written as a note after FinishRun.
    if (ran && needsTemporary && !ClearTargetBreakpoint(limit - 1, temporary))
        removeFailure = zelt::text::RemoveTempBreakpointFailed;
    else if (ran && !ClearTargetBreakpoints())
        removeFailure = zelt::text::RemoveBreakpointFailed;
    const int32_t result = FinishRun(ran, location.address);
    if (removeFailure)
        WriteMessage(output_, kNote, TextOf(removeFailure));
    return result;
}

// No address for the line gives a warning and 0, SetPC's failure value; otherwise SetPC's 1 or 0.
int32_t CDebug::JumpToLine(const char* fileName, int32_t line) {
    const char* name = fileName ? fileName : "";
    LINE_LOCATION location{};
    if (FindLine(name, line, &location) != 0) {
        WriteMessage(output_, kWarning,
                     TextOf(zelt::text::CursorLineNoAddressWarning, name, line + 1));
        return 0;
    }
    return SetPC(location.address);
}

// For targets with the driver's run loop it waits 20 ms, then polls every 10 ms until the sleeping
// flag clears. Returns the PC after reset or -1, which PrepareSession treats as failure.
int32_t CDebug::Reset(int32_t) {
    CTargetBackend* backend = Backend();
    if (!backend || !backend->Capabilities().executes)
        return -1;
    const bool ok = backend->Reset();
    if (!ok)
        WriteTargetError();
    if (backend->Capabilities().driverRunLoop) {
        // The board needs a moment before it answers again.
        SleepMs(20);
        while (state_.IsSleeping())
            SleepMs(10);
    }
    return ok ? GetPC() : -1;
}

// Returns 1 once the request is taken or the run has ended; 0 for a target that does not execute
// or on timeout.
int32_t CDebug::Halt(int32_t) {
    CTargetBackend* backend = Backend();
    if (!backend || !backend->Capabilities().executes)
        return 0;
    state_.RequestStop();
    // The driver's run loop takes the request at its next poll (it may have
    // to ask the user first, on this very thread); nothing to wait for here.
    if (backend->Capabilities().driverRunLoop)
        return 1;
    // A target that runs on its own may miss one request (one that comes just
    // before its run starts): repeat it until the run has ended.
    backend->RequestStop();
    if (WaitUntilStopped(kHaltDeadlineMs))
        return 1;
    WriteMessage(output_, kError, TextOf(zelt::text::HaltTimedOut, kHaltDeadlineMs));
    return 0;
}

// Needs a back end of the current kind. It runs a short-lived CCodeDownload over the session
// memory adapter and returns its 0 or -1. Outside a session Kind() is the settings' target.
int32_t CDebug::Download(int32_t fromMenu) {
    CTargetBackend* backend = Backend();
    if (!backend)
        return -1;
    CSessionMemory memory(*this);
    return CCodeDownload(*this, memory, Kind(), emulator_.ProgramSize(), fileProcess_, image_)
        .Download(fromMenu);
}

// --- Breakpoint transfer ---------------------------------------------------

bool CDebug::SendBreakpoints() {
    // Everything is cleared first, so the target holds exactly the table's rows. It stops at the
    // first failure, leaving the rows set so far on the target.
    if (!ClearTargetBreakpoints())
        return false;
    int number = 0;
    for (const DEBUG_BP& row : breakpoints_) {
        if (row.address == -1)
            continue;
        // Rows with address -1 take no number; disabled rows do take one, but nothing is sent for
        // them.
        if (!SetTargetBreakpoint(number++, row))
            return false;
    }
    return true;
}

bool CDebug::SetTargetBreakpoint(int number, const DEBUG_BP& row) {
    // A disabled row counts as success without reaching the target.
    if (row.enabled == 0)
        return true;
    CTargetBackend* backend = Backend();
    return backend && backend->SetBreakpoint(number, row);
}

bool CDebug::ClearTargetBreakpoint(int number, const DEBUG_BP& row) {
    CTargetBackend* backend = Backend();
    return backend && backend->ClearBreakpoint(number, row);
}

bool CDebug::ClearTargetBreakpoints() {
    CTargetBackend* backend = Backend();
    return backend && backend->ClearAllBreakpoints();
}

// --- Memory and registers --------------------------------------------------

bool CDebug::WriteBlock(Space space, int32_t address, int32_t length, const uint8_t* bytes) {
    // Null buffers, negative lengths or addresses, and a busy target are refused without a
    // message. A back end failure writes the link's reason, and the callers add their block
    // message.
    CTargetBackend* backend = Backend();
    if (!backend || !bytes || length < 0 || address < 0 || MemoryBusy())
        return false;
    const bool ok = space == Space::Program
                        ? backend->WriteProgram(static_cast<uint32_t>(address), bytes, length)
                        : backend->WriteData(static_cast<uint32_t>(address), bytes, length);
    if (!ok)
        WriteTargetError();
    return ok;
}

bool CDebug::ReadBlock(Space space, int32_t address, int32_t length, uint8_t* buffer) {
    CTargetBackend* backend = Backend();
    // Same checks and reporting as WriteBlock, for reads.
    if (!backend || !buffer || length < 0 || address < 0 || MemoryBusy())
        return false;
    const bool ok = space == Space::Program
                        ? backend->ReadProgram(static_cast<uint32_t>(address), buffer, length)
                        : backend->ReadData(static_cast<uint32_t>(address), buffer, length);
    if (!ok)
        WriteTargetError();
    return ok;
}

int32_t CDebug::WriteMemory(int32_t space, int32_t address, int32_t length, const uint8_t* bytes) {
    const Space kind = SpaceOf(space);
    // An unknown space or a failed write gives one message with space, address and length, and -1;
    // 0 on success.
    if (kind == Space::Unknown || !WriteBlock(kind, address, length, bytes)) {
        WriteMessage(output_, kError,
                     TextOf(zelt::text::WriteMemoryBlockFailed, space, address, length));
        return -1;
    }
    return 0;
}

int32_t CDebug::ReadMemory(int32_t space, int32_t address, int32_t length, uint8_t* buffer) {
    const Space kind = SpaceOf(space);
    // Same as WriteMemory for reads; on failure the buffer's contents are not specified by this
    // code.
    if (kind == Space::Unknown || !ReadBlock(kind, address, length, buffer)) {
        WriteMessage(output_, kError,
                     TextOf(zelt::text::ReadMemoryBlockFailed, space, address, length));
        return -1;
    }
    return 0;
}

int32_t CDebug::WriteMemoryItem(MEM_CELL* item) {
    if (!item)
        return -1;
    const Space kind = SpaceOf(item->space);
    CTargetBackend* backend = Backend();
    // Single items need the singleByteAccess capability and move exactly one byte, item->value.
    if (kind == Space::Unknown || !backend || !backend->Capabilities().singleByteAccess ||
        !WriteBlock(kind, item->address, 1, &item->value)) {
        WriteMessage(output_, kError,
                     TextOf(zelt::text::WriteMemoryItemFailed, item->space, item->address));
        return -1;
    }
    return 0;
}

int32_t CDebug::ReadMemoryItem(MEM_CELL* item) {
    if (!item)
        return -1;
    // The base class's handling runs first; a successful target read then replaces item->value.
    CDebugInterface::ReadMemoryItem(item);
    const Space kind = SpaceOf(item->space);
    CTargetBackend* backend = Backend();
    if (kind == Space::Unknown || !backend || !backend->Capabilities().singleByteAccess ||
        !ReadBlock(kind, item->address, 1, &item->value)) {
        WriteMessage(output_, kError,
                     TextOf(zelt::text::ReadMemoryItemFailed, item->space, item->address));
        return -1;
    }
    return 0;
}

int32_t CDebug::WriteRegister(DATA_CELL* item) {
    if (!item)
        return -1;
    // Only the low 16 bits address the register: 0x1200A5 becomes 0x00A5, and the message shows
    // the masked address.
    const int32_t address = item->address & 0xFFFF;
    CTargetBackend* backend = Backend();
    // Needs single-byte access and a target that is not busy; a back end failure also writes the
    // link's reason.
    bool ok = backend && backend->Capabilities().singleByteAccess && !MemoryBusy();
    if (ok) {
        ok = backend->WriteRegister(static_cast<uint32_t>(address), item->value);
        if (!ok)
            WriteTargetError();
    }
    if (!ok) {
        WriteMessage(output_, kError,
                     TextOf(zelt::text::WriteRegisterFailed, item->name.c_str(), address));
        return -1;
    }
    return 0;
}

int32_t CDebug::ReadRegister(DATA_CELL* item) {
    if (!item)
        return -1;
    // The base class's handling runs first; the address is then masked to 16 bits and a successful
    // read replaces item->value.
    CDebugInterface::ReadRegister(item);
    const int32_t address = item->address & 0xFFFF;
    CTargetBackend* backend = Backend();
    bool ok = backend && backend->Capabilities().singleByteAccess && !MemoryBusy();
    if (ok) {
        ok = backend->ReadRegister(static_cast<uint32_t>(address), item->value);
        if (!ok)
            WriteTargetError();
    }
    if (!ok) {
        WriteMessage(output_, kError,
                     TextOf(zelt::text::ReadRegisterFailed, item->name.c_str(), address));
        return -1;
    }
    return 0;
}
