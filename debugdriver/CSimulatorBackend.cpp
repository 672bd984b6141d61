/*
 * Loads the simulator library at run time and lets its InstallTarget export fill the TargetOps
 * function table. It then opens the simulated chip with the program memory size and the
 * extended-instruction flag. Every operation checks its table pointer before calling, so an
 * unbound backend fails or returns 0 instead of calling null. Unbind closes the chip and unloads
 * the library; Bind and the destructor also call it.
 */
#include "debugdriver/CSimulatorBackend.h"

#include "common/OutputColour.h"
#include "common/Paths.h"
#include "common/StringTable.h"
#include "debugdriver/DriverText.h"

#include <cstring>
#include <dlfcn.h>

namespace {

constexpr const char* kLibraryFile = "libPemsim.so";
using zelt::OutputColour::kError;

} // namespace

CSimulatorBackend::CSimulatorBackend() : libraryFolder_(DriverFolder()) {
    // Zeroing the table makes IsBound false, and every table call fails until Bind.
    std::memset(&ops_, 0, sizeof ops_);
}

CSimulatorBackend::~CSimulatorBackend() {
    Unbind();
}

std::string CSimulatorBackend::DriverFolder() {
    // Calling dladdr on this function's own address names the shared object that contains it. When
    // that fails or gives no file name, the program's directory is used.
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&CSimulatorBackend::DriverFolder), &info) && info.dli_fname)
        return zelt::FolderPart(info.dli_fname);
    return zelt::ProgramDirectory();
}

bool CSimulatorBackend::Bind(int32_t extendedInstructions, Output output) {
    output_ = output;
    // Unbinding first closes any chip and library left from an earlier Bind, so binding twice does
    // not leak them.
    Unbind();
    const std::string path = libraryFolder_ + kLibraryFile;
    // RTLD_NOW resolves all of the library's symbols at load time, so unresolved ones fail here
    // with dlerror's text. RTLD_LOCAL keeps those symbols out of the global namespace.
    library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
        const char* reason = dlerror();
        driver::WriteLine(output_, kError, "Load Pemsim.dll failed.\r\n");
        driver::WriteLine(output_, kError, std::string(reason ? reason : path.c_str()) + "\r\n");
        return false;
    }
    auto install = reinterpret_cast<InstallTargetFn>(dlsym(library_, "InstallTarget"));
    if (!install) {
        if (output_)
            output_(kError, "Load interface '%s' failed.\r\n", "InstallTarget");
        return false;
    }
    std::memset(&ops_, 0, sizeof ops_);
    ops_.Output = output_;
    install(&ops_);
    // The cycle counter export is optional: when it is absent, cycleCount_ stays null and
    // CycleCount returns -1. Output is set again after install, so the table carries the driver's
    // callback whatever InstallTarget left there.
    cycleCount_ = reinterpret_cast<CycleCountFn>(dlsym(library_, kCycleCountExport));
    ops_.Output = output_;
    driver::WriteLine(output_, zelt::OutputColour::kNote,
                      zelt::LoadText(zelt::text::SimulatorLoaded));
    TargetConfig config{kProgramMemoryBytes, extendedInstructions};
    // A missing or failing TargetOpen returns false but leaves the library loaded; Unbind releases
    // it.
    if (!ops_.TargetOpen || !ops_.TargetOpen(&config)) {
        driver::WriteLine(output_, kError, "Start Pemsim failed.\r\n");
        return false;
    }
    return true;
}

int32_t CSimulatorBackend::Unbind() {
    // TargetClose runs before dlclose because its code lives in the library.
    if (ops_.TargetClose)
        ops_.TargetClose();
    // The table points into the library: it must not outlive it.
    std::memset(&ops_, 0, sizeof ops_);
    cycleCount_ = nullptr;
    if (library_) {
        dlclose(library_);
        library_ = nullptr;
    }
    return 1;
}

// Returns ok unchanged and writes failureText only when ok is false.
bool CSimulatorBackend::Report(bool ok, const char* failureText) {
    if (!ok)
        driver::WriteLine(output_, kError, failureText);
    return ok;
}

bool CSimulatorBackend::GetPC(int32_t& pc) {
    return Report(ops_.TargetGetPC && ops_.TargetGetPC(&pc), "Pemsim GetPC failed.\r\n");
}

bool CSimulatorBackend::SetPC(int32_t pc) {
    return Report(ops_.TargetSetPC && ops_.TargetSetPC(pc), "Pemsim SetPC failed.\r\n");
}

bool CSimulatorBackend::Step() {
    return Report(ops_.TargetStep && ops_.TargetStep(), "Pemsim Step failed.\r\n");
}

bool CSimulatorBackend::Run() {
    return Report(ops_.TargetRun && ops_.TargetRun(), "Pemsim continue failed.\r\n");
}

bool CSimulatorBackend::Reset() {
    return Report(ops_.TargetReset && ops_.TargetReset(), "Pemsim reset failed.\r\n");
}

int32_t CSimulatorBackend::Stop() {
    // No failure text is written here; an unbound backend simply yields 0.
    return ops_.TargetStop ? ops_.TargetStop() : 0;
}

int32_t CSimulatorBackend::IsRunning() const {
    return ops_.TargetIsRunning ? ops_.TargetIsRunning() : 0;
}

int32_t CSimulatorBackend::IsAsleep() const {
    return ops_.TargetAsleep ? ops_.TargetAsleep() : 0;
}

bool CSimulatorBackend::SetBreakpoint(uint32_t address, uint32_t hitCount) {
    // Breakpoint calls bypass Report, so their failures write nothing.
    return ops_.TargetSetBreakpoint && ops_.TargetSetBreakpoint(address, hitCount);
}

bool CSimulatorBackend::ClearBreakpoint(uint32_t address) {
    return ops_.TargetClearBreakpoint && ops_.TargetClearBreakpoint(address);
}

bool CSimulatorBackend::ClearAllBreakpoints() {
    return ops_.TargetClearAllBreakpoints && ops_.TargetClearAllBreakpoints();
}

bool CSimulatorBackend::WriteProgram(int32_t address, const uint8_t* bytes, int32_t length) {
    return Report(ops_.TargetWriteProgram && ops_.TargetWriteProgram(address, bytes, length),
                  "Pemsim writemem failed.\r\n");
}

bool CSimulatorBackend::WriteData(int32_t address, const uint8_t* bytes, int32_t length) {
    return Report(ops_.TargetWriteData && ops_.TargetWriteData(address, bytes, length),
                  "Pemsim writemem failed.\r\n");
}

bool CSimulatorBackend::ReadProgram(int32_t address, uint8_t* buffer, int32_t length) {
    return Report(ops_.TargetReadProgram && ops_.TargetReadProgram(address, buffer, length),
                  "Pemsim readmem failed.\r\n");
}

bool CSimulatorBackend::ReadData(int32_t address, uint8_t* buffer, int32_t length) {
    return Report(ops_.TargetReadData && ops_.TargetReadData(address, buffer, length),
                  "Pemsim readmem failed.\r\n");
}

bool CSimulatorBackend::WriteDataByte(int32_t address, uint8_t value) {
    return Report(ops_.TargetWriteDataByte && ops_.TargetWriteDataByte(address, value),
                  "Pemsim writesfr failed.\r\n");
}

bool CSimulatorBackend::ReadDataByte(int32_t address, uint8_t& value) {
    return Report(ops_.TargetReadDataByte && ops_.TargetReadDataByte(address, &value),
                  "Pemsim readsfr failed.\r\n");
}
