// BreakpointRecord: one breakpoint of the breakpoint model (CBreakpointModel).
//
// It has the fields, order and free-row defaults of the debug driver's
// breakpoint table row (DEBUG_BP): the model keeps line, enabled flag and
// hit count; address and file index are filled only when the debugger copies
// an enabled breakpoint into the driver's table. Plain data, any thread.
#pragma once

#include <cstdint>

namespace zelt {

struct BreakpointRecord {
    int32_t address = -1; // program byte address; -1 in the project's maps
    int32_t line = -1;    // 0-based source line, equal to the map key
    int32_t reserved = 0;
    int32_t enabled = 0; // 1 enabled, 0 kept but not set in the target
    int32_t fileIndex = -1;
    int32_t hitCount = 1; // the target stops on this arrival, 1 to 999999
    int32_t hits = 0;

    friend bool operator==(const BreakpointRecord&, const BreakpointRecord&) = default;
};

// The range of hit counts the breakpoint dialog accepts.
inline constexpr int32_t kMinHitCount = 1;
inline constexpr int32_t kMaxHitCount = 999999;

} // namespace zelt
