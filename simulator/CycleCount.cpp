/*
 * Defines the exported C entry point, which returns CycleCount() of the core that TheCore() gives.
 */
#include "simulator/CycleCount.h"

#include "simulator/CCore.h"

extern "C" __attribute__((visibility("default"))) uint64_t PemsimCycleCount() {
    return pemsim::TheCore().CycleCount();
}
