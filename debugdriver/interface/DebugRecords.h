// Records shared by the IDE and the debug driver across the library boundary.
//
// Both sides are built by the same compiler from this header, so the records
// may hold standard-library members. Nothing is allocated by one side and
// freed by the other: the IDE owns DEBUG_CREATE_INFO, its strings and the
// MEM_CELL / DATA_CELL records; the driver owns what it points the IDE to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDebugInterface;

// printf-style text sink of the IDE; colour is a COLORREF (0x00BBGGRR).
// The same function is handed on to the simulator.
typedef void (*Output)(uint32_t colour, const char* format, ...);

// An opaque handle to a receiver object of the IDE (a QObject*); see
// WindowMessage.h for how messages reach it.
typedef void* WindowHandle;

// Window message numbers count from WM_USER (0x0400), as the system's
// messages are numbered. WM_USER itself is left to the IDE's own headers.
constexpr uint32_t kWindowMessageBase = 0x0400;
// Sent to the frame window with wParam 1, lParam 0 when Open has opened the target.
constexpr uint32_t WM_DEBUG_UPDATE = kWindowMessageBase + 1200;

// The driver's process-wide choice of target (settings key Target).
enum TargetKind : int32_t {
    kTargetEmulator = 0,
    kTargetOtpWriter = 1,
    kTargetSimulator = 2,
};

// Code of a target memory in memory reads and writes; 0/1 and 2/3 act alike.
enum MemorySpace : int32_t {
    kInternalProgram = 0,
    kExternalProgram = 1,
    kInternalData = 2,
    kExternalData = 3,
};

// One row of the driver's 256-row breakpoint table and of the project's maps.
struct DEBUG_BP {
    int32_t address;   // program byte address; -1 marks a free row
    int32_t line;      // 0-based source line
    int32_t reserved;  // 0
    int32_t enabled;   // 0: kept but not set in the target
    int32_t fileIndex; // index in the debug information's file list, -1 for none
    int32_t hitCount;  // the target stops on this arrival (1: the first)
    int32_t hits;      // arrivals counted so far
};

constexpr DEBUG_BP kFreeBreakpointRow = {-1, -1, 0, 0, -1, 1, 0};
constexpr int kBreakpointRows = 256;

// A driver command offered in the IDE's menu; a row with a null handler ends
// the table, and the IDE reads at most 8 rows.
struct DEBUG_USER_COMMAND {
    const char* menuText;
    void (*handler)();
    int32_t allowedWhileRunning;
    int32_t allowedWhileSleeping;
};

// The creation record, owned by the IDE for the whole session. The driver
// keeps its address until it is unloaded.
struct DEBUG_CREATE_INFO {
    CDebugInterface* driver;          // written by the driver
    Output output;                    // null: the driver writes nowhere
    const char* driverLibraryPath;    // the settings file's folder; the banner's version
    const char* codeFilePath;         // INHX32 file that Download loads
    const char* debugFilePath;        // .cod file that LoadDebugInfo reads
    const char* chipName;             // read by the emulator control
    WindowHandle frameWindow;         // receives WM_DEBUG_UPDATE
    WindowHandle adcWindow1;          // first ADC pane
    WindowHandle adcWindow2;          // second ADC pane
    WindowHandle lcdWindow;           // LCD/LED pane
    DEBUG_USER_COMMAND* userCommands; // written by the driver
};

// One byte of target memory, as the memory view exchanges it.
struct MEM_CELL {
    int32_t space = 0;    // MemorySpace code
    int32_t address = -1; // byte address in that space
    int32_t bitWidth = 8;
    uint8_t previousValue = 0;
    uint8_t value = 0;
};

// One watched data byte of the register views.
struct DATA_CELL {
    std::string name;    // symbol name as shown, upper case
    std::string note;    // tooltip text
    int32_t address = 0; // data-memory address
    uint8_t previousValue = 0;
    uint8_t value = 0;
    int32_t bitWidth = 8;
    uint8_t access = 0; // 0x1 readable, 0x2 writable
    int32_t group = 0;
    int32_t found = 0;
};

// One contiguous run of code bytes of program memory.
struct CodeSegment {
    uint32_t start = 0;         // byte address of the first byte
    std::vector<uint8_t> bytes; // the run's bytes; its size is the length
    uint32_t Length() const { return static_cast<uint32_t>(bytes.size()); }
};

typedef std::vector<CodeSegment> CodeSegmentList;

// One used line-table entry of the debug information.
struct LINE_ADDR {
    uint32_t fileIndex; // position in the file-name list
    uint8_t flags;      // always 0x80
    uint32_t line;      // 0-based
    uint32_t address;   // program byte address
    LINE_ADDR* next;
    LINE_ADDR* previous;
};

// A source position as FindLine and LookupAddress fill it.
struct LINE_LOCATION {
    int32_t address;
    int32_t spare; // left as the caller set it
    int32_t line;  // 0-based
    char fileName[260];
};
