// The simulator's table of entry points, shared with the debug driver.
//
// The caller owns the table: it zero-fills all 22 fields, stores its Output
// callback in field 21, calls InstallTarget (which fills fields 1 to 20) and
// stores Output again. Every function uses the C calling convention, takes
// 32-bit arguments and returns a 32-bit result. The simulator keeps a pointer
// to the last installed table and reads its Output field at every report.
#pragma once

#include <cstdint>

extern "C" {

// printf-style text sink; colour is a COLORREF (0x00BBGGRR). The simulator
// always passes the format "%s" and one complete message ending in "\r\n".
typedef void (*TargetOutputFn)(uint32_t colour, const char* format, ...);

struct TargetConfig {
    int32_t programMemorySize;    // bytes; -1 means 16384
    int32_t extendedInstructions; // nonzero enables the extended-only rows
};

struct TargetOps {
    int32_t (*TargetOpen)(TargetConfig* config);
    void (*TargetClose)();
    int32_t (*TargetReset)();
    int32_t (*TargetStep)();
    int32_t (*TargetRun)();
    int32_t (*TargetStop)();
    int32_t (*TargetSetBreakpoint)(uint32_t address, uint32_t count);
    int32_t (*TargetClearBreakpoint)(uint32_t address);
    int32_t (*TargetClearAllBreakpoints)();
    int32_t (*TargetGetPC)(int32_t* pc);
    int32_t (*TargetSetPC)(int32_t pc);
    int32_t (*TargetReadDataByte)(int32_t address, uint8_t* value);
    int32_t (*TargetWriteDataByte)(int32_t address, int32_t value);
    int32_t (*TargetReadData)(int32_t address, uint8_t* buffer, int32_t count);
    int32_t (*TargetWriteData)(int32_t address, const uint8_t* bytes, int32_t count);
    int32_t (*TargetReadProgram)(int32_t address, uint8_t* buffer, int32_t count);
    int32_t (*TargetWriteProgram)(int32_t address, const uint8_t* bytes, int32_t count);
    int32_t (*TargetReadStackLevel)(int32_t level, uint32_t* value);
    int32_t (*TargetIsRunning)();
    int32_t (*TargetAsleep)();
    TargetOutputFn Output; // written by the caller
    void* reserved;        // stays 0
};

typedef void (*InstallTargetFn)(TargetOps* ops);

} // extern "C"

static_assert(sizeof(TargetOps) == 22 * sizeof(void*), "TargetOps has 22 pointer-sized fields");
