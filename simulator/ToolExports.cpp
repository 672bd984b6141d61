/*
 * Exports the core's cycle counter and a pointer to its data memory, for tools outside the
 * TargetOps table.
 */
#include "simulator/ToolExports.h"

#include "simulator/CCore.h"

// C linkage and default visibility keep the plain name that dlsym looks up.
extern "C" __attribute__((visibility("default"))) uint64_t PemsimCycleCount() {
    return pemsim::TheCore().CycleCount();
}

extern "C" __attribute__((visibility("default"))) const uint8_t* PemsimDataMemory() {
    return pemsim::TheCore().ram.Cell(0);
}
