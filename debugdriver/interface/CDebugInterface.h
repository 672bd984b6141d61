// The debugging interface that the IDE sees: one object created by the
// driver library's CreateDebugInstance, behind 42 virtual operations in a
// fixed order, plus data the IDE reads directly through the inline
// operations below (debug information, breakpoint table, banner).
//
// The driver owns the object and everything it points to; the IDE owns the
// creation record. Open, Download, Run, Step, RunToLine and Close are called
// on the IDE session's one worker thread; Halt (from the worker's side
// thread) and the state queries may come while one of them runs; the short
// calls of a stopped target come from the GUI thread, serialised with the
// worker's by the IDE's target lock.
//
// Results: 1/0 (or bool) for success; -1 where a PC, address or count is
// returned; memory and register operations return 0 for success, -1 for failure.
#pragma once

#include "debugdriver/interface/CCOD.h"
#include "debugdriver/interface/DebugRecords.h"

#include <cstring>
#include <string>

class CDebugInterface {
public:
    CDebugInterface();
    CDebugInterface(const CDebugInterface&) = delete;
    CDebugInterface& operator=(const CDebugInterface&) = delete;

    // The virtual table, in this order.
    virtual ~CDebugInterface();                                         // 1
    virtual int32_t LoadDebugInfo();                                    // 2
    virtual int32_t Open(int32_t extendedInstructions) = 0;             // 3
    virtual void Close(int32_t how);                                    // 4
    virtual int32_t IsOpen() = 0;                                       // 5
    virtual int32_t CanClose() = 0;                                     // 6
    virtual int32_t LineHasCode(const char* fileName, int32_t line);    // 7
    virtual int32_t ReservedQuery(int32_t value);                       // 8
    virtual int8_t GetMemoryAccess(int32_t space);                      // 9
    virtual int32_t GetPC() = 0;                                        // 10
    virtual int32_t SetPC(int32_t pc) = 0;                              // 11
    virtual bool IsRunning() = 0;                                       // 12
    virtual bool IsSleeping();                                          // 13
    virtual int32_t Step(int32_t unused) = 0;                           // 14
    virtual bool CanStep(int32_t unused) = 0;                           // 15
    virtual int32_t ReservedCommandA();                                 // 16
    virtual int32_t CanReservedCommandA();                              // 17
    virtual int32_t ReservedCommandB();                                 // 18
    virtual int32_t CanReservedCommandB();                              // 19
    virtual int32_t Run(int32_t unused) = 0;                            // 20
    virtual bool CanRun(int32_t unused) = 0;                            // 21
    virtual int32_t Reset(int32_t unused) = 0;                          // 22
    virtual bool CanReset() = 0;                                        // 23
    virtual int32_t Halt(int32_t unused) = 0;                           // 24
    virtual bool CanHalt() = 0;                                         // 25
    virtual int32_t RunToLine(const char* fileName, int32_t line) = 0;  // 26
    virtual bool CanRunToLine(const char* fileName, int32_t line) = 0;  // 27
    virtual int32_t JumpToLine(const char* fileName, int32_t line) = 0; // 28
    virtual bool CanJumpToLine(const char* fileName, int32_t line) = 0; // 29
    virtual int32_t Download(int32_t fromMenu) = 0;                     // 30
    virtual bool CanDownload() = 0;                                     // 31
    virtual int32_t WriteMemoryItem(MEM_CELL* item) = 0;                // 32
    virtual int32_t WriteMemory(int32_t space, int32_t address, int32_t length,
                                const uint8_t* bytes) = 0;           // 33
    virtual bool CanWriteMemory(int32_t space, int32_t address) = 0; // 34
    virtual int32_t ReadMemoryItem(MEM_CELL* item);                  // 35
    virtual int32_t ReadMemory(int32_t space, int32_t address, int32_t length,
                               uint8_t* buffer) = 0;                // 36
    virtual bool CanReadMemory(int32_t space, int32_t address) = 0; // 37
    virtual int32_t WriteRegister(DATA_CELL* item) = 0;             // 38
    virtual bool CanWriteRegister(DATA_CELL* item) = 0;             // 39
    virtual int32_t ReadRegister(DATA_CELL* item);                  // 40
    virtual bool CanReadRegister(DATA_CELL* item) = 0;              // 41
    virtual int32_t MaxBreakpoints();                               // 42

    // Inline operations compiled into the IDE.
    int FindFileIndex(const char* fileName) const {
        return cod_.FindFileIndex(fileName ? fileName : "");
    }

    // 0 and `location` filled when (file, 0-based line) has code; -1 otherwise.
    int FindLine(const char* fileName, int32_t line, LINE_LOCATION* location) const {
        LINE_ADDR record;
        if (line < 0 ||
            !cod_.FindLine(fileName ? fileName : "", static_cast<uint32_t>(line), record))
            return -1;
        FillLocation(record, location);
        return 0;
    }

    const char* FileName(int index) const {
        const auto& names = cod_.FileNames();
        return (index >= 0 && static_cast<size_t>(index) < names.size()) ? names[index].c_str()
                                                                         : "";
    }

    bool FileIsKnown(const char* fileName) const { return FindFileIndex(fileName) >= 0; }

    // 0 and `location` filled when the address map has a record for `address`; -1 otherwise.
    int LookupAddress(int32_t address, LINE_LOCATION* location) const {
        const LINE_ADDR* record = cod_.RecordAt(static_cast<uint32_t>(address));
        if (!record)
            return -1;
        FillLocation(*record, location);
        return 0;
    }

    const char* GetBanner() const { return banner_; }

    void ClearBreakpoints() {
        for (DEBUG_BP& row : breakpoints_)
            row = kFreeBreakpointRow;
    }

    int CountBreakpoints() const {
        int count = 0;
        for (const DEBUG_BP& row : breakpoints_)
            count += row.address != -1;
        return count;
    }

    DEBUG_BP* FindBreakpoint(int32_t address) {
        for (DEBUG_BP& row : breakpoints_)
            if (row.address != -1 && row.address == address)
                return &row;
        return nullptr;
    }

    // Copies `record` into the first free row: its index, or -1 when the table is full.
    int StoreBreakpoint(const DEBUG_BP& record) {
        for (int i = 0; i < kBreakpointRows; ++i)
            if (breakpoints_[i].address == -1) {
                breakpoints_[i] = record;
                return i;
            }
        return -1;
    }

    // The data, in this order.
    CCOD cod_;
    CodeSegmentList codeSegments_;
    Output output_;
    WindowHandle frameWindow_ = nullptr;
    char banner_[1024];
    std::string debugFilePath_;
    std::string codeFilePath_;
    std::string driverLibraryPath_;
    DEBUG_BP breakpoints_[kBreakpointRows];

protected:
    void FillLocation(const LINE_ADDR& record, LINE_LOCATION* location) const {
        if (!location)
            return;
        location->address = static_cast<int32_t>(record.address);
        location->line = static_cast<int32_t>(record.line);
        const char* name = FileName(static_cast<int>(record.fileIndex));
        std::strncpy(location->fileName, name, sizeof location->fileName - 1);
        location->fileName[sizeof location->fileName - 1] = '\0';
    }
};
