/*
 * Loads the simulator shared library with dlopen, fills its TargetOps table through InstallTarget
 * and opens a machine. Close undoes these steps in reverse order. Ops, Cycles and DataMemory are
 * of use only after a successful Load. The table lives inside this object, so the object must
 * outlive every use of the reference that Ops returns.
 */
#include "tools/runner/CSimulatorLibrary.h"

#include <dlfcn.h>

namespace pemsim_run {

CSimulatorLibrary::~CSimulatorLibrary() {
    Close();
}

bool CSimulatorLibrary::Load(const std::string& path, TargetOutputFn output, bool extended,
                             std::string* error) {
    // RTLD_NOW resolves every symbol at load, so a missing one fails here instead of at a later
    // call. RTLD_LOCAL keeps the library's symbols out of the global namespace.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        *error = "cannot load " + path + ": " + (reason ? reason : "unknown reason");
        return false;
    }
    const auto install = reinterpret_cast<InstallTargetFn>(dlsym(handle_, "InstallTarget"));
    if (install == nullptr) {
        *error = path + " does not export InstallTarget";
        return false;
    }
    // This export is optional; when it is null, Cycles reports 0.
    cycleCount_ = reinterpret_cast<CycleCountFn>(dlsym(handle_, kCycleCountExport));
    // The table starts zeroed, so an open or close slot that InstallTarget leaves unset stays null
    // and is caught below.
    ops_ = TargetOps{};
    ops_.Output = output;
    install(&ops_);
    // Set again after InstallTarget, so the runner's callback stands even if the library wrote
    // that slot.
    ops_.Output = output;
    if (ops_.TargetOpen == nullptr || ops_.TargetClose == nullptr) {
        *error = path + ": InstallTarget left the table empty";
        return false;
    }
    TargetConfig config{kProgramMemorySize, extended ? 1 : 0};
    if (ops_.TargetOpen(&config) != 1) {
        *error = "the simulator could not open a machine with " +
                 std::to_string(kProgramMemorySize) + " bytes of program memory";
        return false;
    }
    // Only from here on does Close call TargetClose.
    open_ = true;
    const auto dataMemory = reinterpret_cast<DataMemoryFn>(dlsym(handle_, kDataMemoryExport));
    dataMemory_ = dataMemory != nullptr ? dataMemory() : nullptr;
    return true;
}

void CSimulatorLibrary::Close() {
    // TargetClose runs before dlclose, while the library's code is still loaded.
    if (open_) {
        ops_.TargetClose();
        open_ = false;
    }
    dataMemory_ = nullptr;
    cycleCount_ = nullptr;
    if (handle_ != nullptr) {
        dlclose(handle_);
        handle_ = nullptr;
    }
}

} // namespace pemsim_run
