// The driver object: one CDebugInterface over the three target kinds (the
// hardware emulator, the OTP writer and the simulator), chosen by the
// process-wide settings when the object is created.
//
// Created by CreateDebugInstance and owned by the library (deleted when it
// is unloaded). Run, Step and RunToLine block on the caller's thread (an IDE
// worker); Halt and the state queries may be called from another thread
// meanwhile, which is why the run-state words are atomic.
#pragma once

#include "debugdriver/CEmuDebugCtrl.h"
#include "debugdriver/CFileProcess.h"
#include "debugdriver/CSimulatorBackend.h"
#include "debugdriver/interface/CDebugInterface.h"

#include <atomic>

class CDebug : public CDebugInterface {
public:
    CDebug();
    ~CDebug() override;

    int32_t Open(int32_t extendedInstructions) override;
    void Close(int32_t how) override;
    int32_t IsOpen() override { return m_open; }
    int32_t CanClose() override { return IsOpenAndIdle(); }
    int8_t GetMemoryAccess(int32_t space) override;
    int32_t GetPC() override;
    int32_t SetPC(int32_t pc) override;
    bool IsRunning() override;
    bool IsSleeping() override;
    int32_t Step(int32_t unused) override;
    bool CanStep(int32_t) override { return IsOpenAndIdle(); }
    int32_t Run(int32_t unused) override;
    bool CanRun(int32_t) override { return IsOpenAndIdle(); }
    int32_t Reset(int32_t unused) override;
    bool CanReset() override { return m_open && !m_running; }
    int32_t Halt(int32_t unused) override;
    bool CanHalt() override { return m_open && (m_running || m_sleeping); }
    int32_t RunToLine(const char* fileName, int32_t line) override;
    bool CanRunToLine(const char*, int32_t) override { return IsOpenAndIdle(); }
    int32_t JumpToLine(const char* fileName, int32_t line) override;
    bool CanJumpToLine(const char*, int32_t) override { return IsOpenAndIdle(); }
    int32_t Download(int32_t fromMenu) override;
    bool CanDownload() override { return IsOpenAndIdle(); }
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
    CSimulatorBackend& Simulator() { return m_simulator; }

    // Breakpoint transfer between the table and the target.
    bool SendBreakpoints();
    bool SetTargetBreakpoint(int number, const DEBUG_BP& row);
    bool ClearTargetBreakpoint(int number, const DEBUG_BP& row);
    bool ClearTargetBreakpoints();

private:
    friend class CCodeDownload;
    enum class Space { Program, Data, Unknown };
    static Space SpaceOf(int32_t space);

    bool IsOpenAndIdle() const { return m_open && !m_running && !m_sleeping; }
    bool CanAccessMemory() const;
    bool OpenTarget(int32_t extendedInstructions);
    bool PrepareSession();
    bool RunTarget();
    bool WriteBlock(Space space, int32_t address, int32_t length, const uint8_t* bytes);
    bool ReadBlock(Space space, int32_t address, int32_t length, uint8_t* buffer);
    void WriteLinkError();
    void FormatBanner();

    int32_t m_kind = -1;
    std::atomic<int32_t> m_open{0};
    std::atomic<int32_t> m_running{0};
    std::atomic<int32_t> m_sleeping{0};
    std::atomic<int32_t> m_stopRequested{0};
    CEmuDebugCtrl m_emulator;
    CSimulatorBackend m_simulator;
    CFileProcess m_fileProcess;
    HexImage m_image;
};
