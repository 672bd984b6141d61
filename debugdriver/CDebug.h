// The driver object: the IDE's fixed 42-operation interface adapted onto one
// target back end (simulator, emulator board or OTP writer) chosen from the
// process-wide settings, with an explicit session state and stop reason.
//
// Created by CreateDebugInstance and owned by the library (deleted when it
// is unloaded). Run, Step and RunToLine block on the caller's thread (an IDE
// worker); Halt and the state queries may be called from another thread
// meanwhile, and read only the session state and the back end's run words.
#pragma once

#include "debugdriver/CEmuDebugCtrl.h"
#include "debugdriver/CFileProcess.h"
#include "debugdriver/CSessionState.h"
#include "debugdriver/CTargetBackend.h"
#include "debugdriver/interface/CDebugInterface.h"
#include "debugdriver/interface/DebugEvents.h"

#include <memory>

class CDebug : public CDebugInterface {
public:
    // How long Halt keeps repeating its stop request before it reports failure.
    static constexpr int kHaltDeadlineMs = 3000;

    CDebug();
    ~CDebug() override;

    // The creation record: the chip name and the pane windows the emulator's
    // run loop feeds. Kept by address, as the IDE owns it for the session.
    void SetCreateInfo(const DEBUG_CREATE_INFO* info) { createInfo_ = info; }

    int32_t Open(int32_t extendedInstructions) override;
    void Close(int32_t how) override;
    int32_t IsOpen() override { return state_.IsOpen() ? 1 : 0; }
    int32_t CanClose() override { return state_.IsIdle() ? 1 : 0; }
    int8_t GetMemoryAccess(int32_t space) override;
    int32_t GetPC() override;
    int32_t SetPC(int32_t pc) override;
    bool IsRunning() override;
    bool IsSleeping() override;
    int32_t Step(int32_t unused) override;
    bool CanStep(int32_t) override { return state_.IsIdle(); }
    int32_t Run(int32_t unused) override;
    bool CanRun(int32_t) override { return state_.IsIdle(); }
    int32_t Reset(int32_t unused) override;
    bool CanReset() override { return state_.IsIdle(); }
    int32_t Halt(int32_t unused) override;
    bool CanHalt() override { return state_.IsRunning() || IsSleeping(); }
    int32_t RunToLine(const char* fileName, int32_t line) override;
    bool CanRunToLine(const char*, int32_t) override { return state_.IsIdle(); }
    int32_t JumpToLine(const char* fileName, int32_t line) override;
    bool CanJumpToLine(const char*, int32_t) override { return state_.IsIdle(); }
    int32_t Download(int32_t fromMenu) override;
    bool CanDownload() override { return state_.IsIdle(); }
    int32_t WriteMemoryItem(MEM_CELL* item) override;
    int32_t WriteMemory(int32_t space, int32_t address, int32_t length,
                        const uint8_t* bytes) override;
    bool CanWriteMemory(int32_t, int32_t) override { return CanAccessMemory(); }
    int32_t ReadMemoryItem(MEM_CELL* item) override;
    int32_t ReadMemory(int32_t space, int32_t address, int32_t length, uint8_t* buffer) override;
    bool CanReadMemory(int32_t, int32_t) override { return CanAccessMemory(); }
    int32_t WriteRegister(DATA_CELL* item) override;
    bool CanWriteRegister(DATA_CELL*) override { return CanAccessMemory(); }
    int32_t ReadRegister(DATA_CELL* item) override;
    bool CanReadRegister(DATA_CELL*) override { return CanAccessMemory(); }
    int32_t MaxBreakpoints() override;

    // The target kind: fixed by Open until Close, the current settings' before.
    int32_t Kind() const;
    const CSessionState& State() const { return state_; }
    // The target's cycle counter; -1 without a session or when it cannot tell.
    int64_t CycleCount();

    // Breakpoint transfer between the table and the target.
    bool SendBreakpoints();
    bool SetTargetBreakpoint(int number, const DEBUG_BP& row);
    bool ClearTargetBreakpoint(int number, const DEBUG_BP& row);
    bool ClearTargetBreakpoints();

private:
    enum class Space { Program, Data, Unknown };
    class CSessionMemory;
    static Space SpaceOf(int32_t space);

    // The back end of Kind(), made when first needed; null for an unknown kind.
    CTargetBackend* Backend();
    std::unique_ptr<CTargetBackend> MakeBackend(int32_t kind);
    std::string InstallationFolder() const;
    bool CanAccessMemory();
    bool MemoryBusy();
    bool PrepareSession();
    void AbandonOpen();
    bool RunTarget();
    StopCause RunStopCause(bool ran, int32_t pc, int32_t cursorAddress);
    int32_t FinishRun(bool ran, int32_t cursorAddress = -1);
    bool WaitUntilStopped(int milliseconds);
    bool WriteBlock(Space space, int32_t address, int32_t length, const uint8_t* bytes);
    bool ReadBlock(Space space, int32_t address, int32_t length, uint8_t* buffer);
    void WriteTargetError();
    void FormatBanner();

    int32_t kind_ = -1;
    CSessionState state_;
    const DEBUG_CREATE_INFO* createInfo_ = nullptr;
    CEmuDebugCtrl emulator_;
    std::unique_ptr<CTargetBackend> backend_;
    int32_t backendKind_ = -1;
    CFileProcess fileProcess_;
    HexImage image_;
};
