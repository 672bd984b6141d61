#include "debugdriver/CSimulatorBackend.h"

#include "common/OutputColour.h"
#include "common/Paths.h"
#include "debugdriver/DriverText.h"

#include <cstring>
#include <dlfcn.h>

namespace {

constexpr const char* kLibraryFile = "libPemsim.so";
using zelt::OutputColour::kError;

} // namespace

CSimulatorBackend::CSimulatorBackend() : m_libraryFolder(DriverFolder()) {
    std::memset(&m_ops, 0, sizeof m_ops);
}

CSimulatorBackend::~CSimulatorBackend() {
    Unbind();
}

std::string CSimulatorBackend::DriverFolder() {
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&CSimulatorBackend::DriverFolder), &info) && info.dli_fname)
        return zelt::FolderPart(info.dli_fname);
    return zelt::ProgramDirectory();
}

bool CSimulatorBackend::Bind(int32_t extendedInstructions, Output output) {
    m_output = output;
    Unbind();
    const std::string path = m_libraryFolder + kLibraryFile;
    m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library) {
        const char* reason = dlerror();
        driver::WriteLine(m_output, kError, "Load Pemsim.dll failed.\r\n");
        driver::WriteLine(m_output, kError, std::string(reason ? reason : path.c_str()) + "\r\n");
        return false;
    }
    auto install = reinterpret_cast<InstallTargetFn>(dlsym(m_library, "InstallTarget"));
    if (!install) {
        if (m_output)
            m_output(kError, "Load interface '%s' failed.\r\n", "InstallTarget");
        return false;
    }
    std::memset(&m_ops, 0, sizeof m_ops);
    m_ops.Output = m_output;
    install(&m_ops);
    m_ops.Output = m_output;
    driver::WriteLine(m_output, zelt::OutputColour::kNote, "Load Pemsim driver successfully.\r\n");
    TargetConfig config{kProgramMemoryBytes, extendedInstructions};
    if (!m_ops.TargetOpen || !m_ops.TargetOpen(&config)) {
        driver::WriteLine(m_output, kError, "Start Pemsim failed.\r\n");
        return false;
    }
    return true;
}

int32_t CSimulatorBackend::Unbind() {
    if (m_ops.TargetClose)
        m_ops.TargetClose();
    // The table points into the library: it must not outlive it.
    std::memset(&m_ops, 0, sizeof m_ops);
    if (m_library) {
        dlclose(m_library);
        m_library = nullptr;
    }
    return 1;
}

bool CSimulatorBackend::Report(bool ok, const char* failureText) {
    if (!ok)
        driver::WriteLine(m_output, kError, failureText);
    return ok;
}

bool CSimulatorBackend::GetPC(int32_t& pc) {
    return Report(m_ops.TargetGetPC && m_ops.TargetGetPC(&pc), "Pemsim GetPC failed.\r\n");
}

bool CSimulatorBackend::SetPC(int32_t pc) {
    return Report(m_ops.TargetSetPC && m_ops.TargetSetPC(pc), "Pemsim SetPC failed.\r\n");
}

bool CSimulatorBackend::Step() {
    return Report(m_ops.TargetStep && m_ops.TargetStep(), "Pemsim Step failed.\r\n");
}

bool CSimulatorBackend::Run() {
    return Report(m_ops.TargetRun && m_ops.TargetRun(), "Pemsim continue failed.\r\n");
}

bool CSimulatorBackend::Reset() {
    return Report(m_ops.TargetReset && m_ops.TargetReset(), "Pemsim reset failed.\r\n");
}

int32_t CSimulatorBackend::Stop() {
    return m_ops.TargetStop ? m_ops.TargetStop() : 0;
}

int32_t CSimulatorBackend::IsRunning() const {
    return m_ops.TargetIsRunning ? m_ops.TargetIsRunning() : 0;
}

int32_t CSimulatorBackend::IsAsleep() const {
    return m_ops.TargetAsleep ? m_ops.TargetAsleep() : 0;
}

bool CSimulatorBackend::SetBreakpoint(uint32_t address, uint32_t hitCount) {
    return m_ops.TargetSetBreakpoint && m_ops.TargetSetBreakpoint(address, hitCount);
}

bool CSimulatorBackend::ClearBreakpoint(uint32_t address) {
    return m_ops.TargetClearBreakpoint && m_ops.TargetClearBreakpoint(address);
}

bool CSimulatorBackend::ClearAllBreakpoints() {
    return m_ops.TargetClearAllBreakpoints && m_ops.TargetClearAllBreakpoints();
}

bool CSimulatorBackend::WriteProgram(int32_t address, const uint8_t* bytes, int32_t length) {
    return Report(m_ops.TargetWriteProgram && m_ops.TargetWriteProgram(address, bytes, length),
                  "Pemsim writemem failed.\r\n");
}

bool CSimulatorBackend::WriteData(int32_t address, const uint8_t* bytes, int32_t length) {
    return Report(m_ops.TargetWriteData && m_ops.TargetWriteData(address, bytes, length),
                  "Pemsim writemem failed.\r\n");
}

bool CSimulatorBackend::ReadProgram(int32_t address, uint8_t* buffer, int32_t length) {
    return Report(m_ops.TargetReadProgram && m_ops.TargetReadProgram(address, buffer, length),
                  "Pemsim readmem failed.\r\n");
}

bool CSimulatorBackend::ReadData(int32_t address, uint8_t* buffer, int32_t length) {
    return Report(m_ops.TargetReadData && m_ops.TargetReadData(address, buffer, length),
                  "Pemsim readmem failed.\r\n");
}

bool CSimulatorBackend::WriteDataByte(int32_t address, uint8_t value) {
    return Report(m_ops.TargetWriteDataByte && m_ops.TargetWriteDataByte(address, value),
                  "Pemsim writesfr failed.\r\n");
}

bool CSimulatorBackend::ReadDataByte(int32_t address, uint8_t& value) {
    return Report(m_ops.TargetReadDataByte && m_ops.TargetReadDataByte(address, &value),
                  "Pemsim readsfr failed.\r\n");
}
