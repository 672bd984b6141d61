// The library's only export, InstallTarget, and the twenty operations it
// puts into the caller's TargetOps table. Every operation acts on the one
// process-wide machine; the memory operations use the raw path.
#include "simulator/CCore.h"
#include "simulator/Report.h"
#include "simulator/TargetOps.h"

namespace pemsim {

namespace {

// The machine and its decode index are built when the library is loaded.
[[maybe_unused]] const CCore& loadedCore = TheCore();

// A null config opens with the defaults {-1, 0}. Open's result is passed straight back to the
// caller.
int32_t TargetOpen(TargetConfig* config) {
    const TargetConfig defaults{-1, 0};
    return TheCore().Open(config != nullptr ? *config : defaults);
}

void TargetClose() {
    TheCore().Close();
}

// Reset, Stop, the breakpoint calls and the memory calls report 1 whatever happens. Only Open,
// Step, Run, IsRunning and Asleep pass on a result from the core.
int32_t TargetReset() {
    TheCore().FullReset();
    return 1;
}

int32_t TargetStep() {
    return TheCore().Step();
}

int32_t TargetRun() {
    return TheCore().Run();
}

int32_t TargetStop() {
    TheCore().RequestStop();
    return 1;
}

int32_t TargetSetBreakpoint(uint32_t address, uint32_t count) {
    TheCore().SetBreakpoint(address, count);
    return 1;
}

int32_t TargetClearBreakpoint(uint32_t address) {
    TheCore().breakpoints.Clear(address);
    return 1;
}

int32_t TargetClearAllBreakpoints() {
    TheCore().breakpoints.ClearAll();
    return 1;
}

// Folds the PCL cell into the PC before reading it, so a raw write that landed on PCL shows in the
// reported PC.
int32_t TargetGetPC(int32_t* pc) {
    if (pc != nullptr) {
        TheCore().pc.FoldPclCell();
        *pc = static_cast<int32_t>(TheCore().pc.Read());
    }
    return 1;
}

int32_t TargetSetPC(int32_t pc) {
    TheCore().pc.Load(static_cast<uint32_t>(pc));
    return 1;
}

// Raw path: reading INDF0 returns that cell itself, not the byte its FSR points to, and reading
// TMR0L or PCL triggers nothing.
int32_t TargetReadDataByte(int32_t address, uint8_t* value) {
    if (value != nullptr) {
        *value = TheCore().ram.ReadRaw(static_cast<uint32_t>(address));
    }
    return 1;
}

int32_t TargetWriteDataByte(int32_t address, int32_t value) {
    // Folds after every write, whatever the address, so a host write to PCL moves the PC.
    TheCore().ram.WriteRaw(static_cast<uint32_t>(address), static_cast<uint8_t>(value));
    TheCore().pc.FoldPclCell();
    return 1;
}

int32_t TargetReadData(int32_t address, uint8_t* buffer, int32_t count) {
    if (buffer == nullptr) {
        return 1;
    }
    // A count of zero or less reads nothing and leaves the buffer as it was.
    for (int32_t i = 0; i < count; ++i) {
        buffer[i] =
            TheCore().ram.ReadRaw(static_cast<uint32_t>(address) + static_cast<uint32_t>(i));
    }
    return 1;
}

int32_t TargetWriteData(int32_t address, const uint8_t* bytes, int32_t count) {
    if (bytes == nullptr) {
        return 1;
    }
    for (int32_t i = 0; i < count; ++i) {
        TheCore().ram.WriteRaw(static_cast<uint32_t>(address) + static_cast<uint32_t>(i), bytes[i]);
    }
    // Folds once after the whole block, not after each byte.
    TheCore().pc.FoldPclCell();
    return 1;
}

int32_t TargetReadProgram(int32_t address, uint8_t* buffer, int32_t count) {
    // Without program memory, or with a null buffer, nothing is read and the buffer keeps its
    // contents.
    if (buffer != nullptr && TheCore().HasProgramMemory()) {
        TheCore().Rom().ReadBlock(static_cast<uint32_t>(address), buffer, count);
    }
    return 1;
}

int32_t TargetWriteProgram(int32_t address, const uint8_t* bytes, int32_t count) {
    if (bytes != nullptr && TheCore().HasProgramMemory()) {
        TheCore().Rom().WriteBlock(static_cast<uint32_t>(address), bytes, count);
    }
    return 1;
}

int32_t TargetReadStackLevel(int32_t level, uint32_t* value) {
    // The stack level is read even when value is null.
    const uint32_t entry = TheCore().ReadStackLevel(level);
    if (value != nullptr) {
        *value = entry;
    }
    return 1;
}

int32_t TargetIsRunning() {
    return TheCore().IsRunning();
}

int32_t TargetAsleep() {
    return TheCore().IsAsleep();
}

} // namespace

} // namespace pemsim

// Exported unmangled and with default visibility so the host can find it by name. A null table
// installs nothing, not even the report table. Every function put into the table has internal
// linkage and can be reached only through it.
extern "C" __attribute__((visibility("default"))) void InstallTarget(TargetOps* ops) {
    if (ops == nullptr) {
        return;
    }
    // Hands the same table to the reporting code before the operations are filled in.
    pemsim::SetReportTable(ops);
    ops->TargetOpen = pemsim::TargetOpen;
    ops->TargetClose = pemsim::TargetClose;
    ops->TargetReset = pemsim::TargetReset;
    ops->TargetStep = pemsim::TargetStep;
    ops->TargetRun = pemsim::TargetRun;
    ops->TargetStop = pemsim::TargetStop;
    ops->TargetSetBreakpoint = pemsim::TargetSetBreakpoint;
    ops->TargetClearBreakpoint = pemsim::TargetClearBreakpoint;
    ops->TargetClearAllBreakpoints = pemsim::TargetClearAllBreakpoints;
    ops->TargetGetPC = pemsim::TargetGetPC;
    ops->TargetSetPC = pemsim::TargetSetPC;
    ops->TargetReadDataByte = pemsim::TargetReadDataByte;
    ops->TargetWriteDataByte = pemsim::TargetWriteDataByte;
    ops->TargetReadData = pemsim::TargetReadData;
    ops->TargetWriteData = pemsim::TargetWriteData;
    ops->TargetReadProgram = pemsim::TargetReadProgram;
    ops->TargetWriteProgram = pemsim::TargetWriteProgram;
    ops->TargetReadStackLevel = pemsim::TargetReadStackLevel;
    ops->TargetIsRunning = pemsim::TargetIsRunning;
    ops->TargetAsleep = pemsim::TargetAsleep;
}
