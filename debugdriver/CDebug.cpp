#include "debugdriver/CDebug.h"

#include "common/OutputColour.h"
#include "common/Paths.h"
#include "common/StringTable.h"
#include "debugdriver/CCodeDownload.h"
#include "debugdriver/DriverSettings.h"
#include "debugdriver/DriverText.h"
#include "debugdriver/interface/WindowMessage.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

using driver::TextOf;
using driver::WriteMessage;
using zelt::OutputColour::kError;
using zelt::OutputColour::kNote;
using zelt::OutputColour::kNotice;
using zelt::OutputColour::kWarning;

namespace {

void SleepMs(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::string LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local;
    char buffer[128];
    if (!localtime_r(&now, &local) || std::strftime(buffer, sizeof buffer, "%c", &local) == 0)
        return std::string();
    return buffer;
}

// Clears a flag when a run or step ends, however it ends.
class CFlagScope {
public:
    explicit CFlagScope(std::atomic<int32_t>& flag) : m_flag(flag) { m_flag = 1; }
    ~CFlagScope() { m_flag = 0; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;

private:
    std::atomic<int32_t>& m_flag;
};

} // namespace

CDebug::CDebug() = default;

CDebug::~CDebug() {
    m_simulator.Unbind();
}

int32_t CDebug::Kind() const {
    return m_kind >= 0 ? m_kind : driver::CurrentSettings().target;
}

CDebug::Space CDebug::SpaceOf(int32_t space) {
    if (space == kInternalProgram || space == kExternalProgram)
        return Space::Program;
    if (space == kInternalData || space == kExternalData)
        return Space::Data;
    return Space::Unknown;
}

bool CDebug::CanAccessMemory() const {
    switch (Kind()) {
    case kTargetEmulator:
        return IsOpenAndIdle();
    case kTargetSimulator:
        return m_open != 0;
    default:
        return false;
    }
}

void CDebug::WriteLinkError() {
    WriteMessage(m_output, kError, m_emulator.LastError() + "\r\n");
}

void CDebug::FormatBanner() {
    const std::string version = zelt::FileVersionText(m_driverLibraryPath);
    const std::string banner = TextOf(5022, version.c_str());
    std::memset(m_banner, 0, sizeof m_banner);
    std::strncpy(m_banner, banner.c_str(), sizeof m_banner - 1);
}

// --- Session ---------------------------------------------------------------

bool CDebug::OpenTarget(int32_t extendedInstructions) {
    switch (m_kind) {
    case kTargetEmulator:
        WriteMessage(m_output, kNote, TextOf(5018));
        if (!m_emulator.Connect()) {
            WriteLinkError();
            WriteMessage(m_output, kError, TextOf(5019));
            m_emulator.Disconnect(-1);
            return false;
        }
        WriteMessage(m_output, kNote, TextOf(5020));
        return true;
    case kTargetOtpWriter:
        WriteMessage(m_output, kNote, TextOf(5027));
        if (!m_emulator.Connect()) {
            WriteLinkError();
            WriteMessage(m_output, kError, TextOf(5029));
            m_emulator.Disconnect(-1);
            return false;
        }
        WriteMessage(m_output, kNote, TextOf(5030));
        return true;
    case kTargetSimulator:
        return m_simulator.Bind(extendedInstructions, m_output);
    default:
        return false;
    }
}

// Reset, download and reset again, as a new session starts.
bool CDebug::PrepareSession() {
    if (CanReset() && Reset(0) == -1)
        return false;
    if (CanDownload() && Download(0) != 0)
        return false;
    if (CanReset())
        Reset(0);
    ClearTargetBreakpoints();
    SendWindowMessage(m_frameWindow, WM_DEBUG_UPDATE, 1, 0);
    return true;
}

int32_t CDebug::Open(int32_t extendedInstructions) {
    FormatBanner();
    m_open = 0;
    m_kind = driver::CurrentSettings().target;
    m_emulator.SetLinkSettings(driver::CurrentSettings());
    if (!OpenTarget(extendedInstructions))
        return 0;
    m_open = 1;
    if (m_emulator.HasBoardToConfigure()) {
        WriteMessage(m_output, kError, TextOf(5041));
        return 0;
    }
    if (m_kind == kTargetOtpWriter) {
        // The OTP writer runs its one operation and ends the session.
        if (CanDownload() && CCodeDownload(*this).RunOtpOperation() == 0)
            WriteMessage(m_output, kNotice, "-- OTP操作成功 --.\r\n");
        return 0;
    }
    return PrepareSession() ? 1 : 0;
}

void CDebug::Close(int32_t how) {
    m_sleeping = 0;
    m_stopRequested = 1;
    SleepMs(10);
    int moduleText = 0;
    switch (Kind()) {
    case kTargetEmulator:
        m_emulator.Disconnect(how);
        moduleText = 5023;
        break;
    case kTargetOtpWriter:
        m_emulator.Disconnect(how);
        moduleText = 5024;
        break;
    case kTargetSimulator:
        m_simulator.Unbind();
        moduleText = 5025;
        break;
    default:
        break;
    }
    m_open = 0;
    m_kind = -1;
    const std::string closed = TextOf(5026, moduleText ? zelt::LoadText(moduleText) : "");
    const std::string time = LocalTimeText();
    m_output(kNotice, "");
    m_output(kNotice, "%s %s.\r\n\r\n", closed.c_str(), time.c_str());
}

// --- Target state ----------------------------------------------------------

int8_t CDebug::GetMemoryAccess(int32_t) {
    const int32_t kind = Kind();
    return (kind == kTargetEmulator || kind == kTargetSimulator) ? 3 : 0;
}

int32_t CDebug::MaxBreakpoints() {
    switch (Kind()) {
    case kTargetEmulator:
    case kTargetOtpWriter:
        return 8;
    case kTargetSimulator:
        return kBreakpointRows;
    default:
        return -1;
    }
}

int32_t CDebug::GetPC() {
    int32_t pc = -1;
    switch (Kind()) {
    case kTargetEmulator:
        if (!m_emulator.ReadPC(pc)) {
            WriteLinkError();
            return -1;
        }
        return pc;
    case kTargetSimulator:
        return m_simulator.GetPC(pc) ? pc : -1;
    default:
        return -1;
    }
}

int32_t CDebug::SetPC(int32_t pc) {
    switch (Kind()) {
    case kTargetEmulator:
        if (!m_emulator.WritePC(pc)) {
            WriteLinkError();
            return 0;
        }
        return 1;
    case kTargetSimulator:
        return m_simulator.SetPC(pc) ? 1 : 0;
    default:
        return 0;
    }
}

bool CDebug::IsRunning() {
    switch (Kind()) {
    case kTargetEmulator:
        return m_running != 0;
    case kTargetSimulator:
        return m_simulator.IsRunning() != 0;
    default:
        return false;
    }
}

bool CDebug::IsSleeping() {
    switch (Kind()) {
    case kTargetEmulator:
        return m_sleeping != 0;
    case kTargetSimulator:
        return m_simulator.IsAsleep() != 0;
    default:
        return false;
    }
}

// --- Execution -------------------------------------------------------------

int32_t CDebug::Step(int32_t) {
    CFlagScope running(m_running);
    bool ok = false;
    switch (Kind()) {
    case kTargetEmulator:
        ok = m_emulator.Step();
        if (!ok)
            WriteLinkError();
        break;
    case kTargetSimulator:
        ok = m_simulator.Step();
        break;
    default:
        return -1;
    }
    SleepMs(5);
    return ok ? GetPC() : -1;
}

// The run itself; false when the target reported a failure.
bool CDebug::RunTarget() {
    switch (Kind()) {
    case kTargetEmulator:
        if (!m_emulator.RunUntilStop(&m_stopRequested)) {
            WriteLinkError();
            return false;
        }
        return true;
    case kTargetSimulator:
        return m_simulator.Run();
    default:
        return false;
    }
}

int32_t CDebug::Run(int32_t) {
    if (!SendBreakpoints()) {
        WriteMessage(m_output, kError, TextOf(5081));
        return -1;
    }
    int32_t result = -1;
    {
        m_stopRequested = 0;
        CFlagScope running(m_running);
        if (RunTarget())
            result = GetPC();
    }
    m_stopRequested = 0;
    if (!ClearTargetBreakpoints())
        WriteMessage(m_output, kError, TextOf(5082));
    return result;
}

int32_t CDebug::RunToLine(const char* fileName, int32_t line) {
    const char* name = fileName ? fileName : "";
    LINE_LOCATION location{};
    if (FindLine(name, line, &location) != 0) {
        WriteMessage(m_output, kError, TextOf(5084, name, line + 1));
        return -1;
    }
    const bool needsTemporary = FindBreakpoint(location.address) == nullptr;
    const int32_t limit = MaxBreakpoints();
    if (needsTemporary && CountBreakpoints() >= limit) {
        WriteMessage(m_output, kError, TextOf(5085, name, line + 1, limit));
        WriteMessage(m_output, kError, TextOf(5086));
        return -1;
    }
    if (!SendBreakpoints()) {
        WriteMessage(m_output, kError, TextOf(5081));
        return -1;
    }
    const DEBUG_BP temporary = {location.address, location.line, 0, 1, -1, 1, 0};
    if (needsTemporary && !SetTargetBreakpoint(limit - 1, temporary)) {
        WriteMessage(m_output, kError, TextOf(5087));
        return -1;
    }
    int32_t result = -1;
    {
        m_stopRequested = 0;
        CFlagScope running(m_running);
        WriteMessage(m_output, kNote, TextOf(5088, name, line + 1));
        if (RunTarget())
            result = GetPC();
    }
    m_stopRequested = 0;
    if (needsTemporary && !ClearTargetBreakpoint(limit - 1, temporary)) {
        WriteMessage(m_output, kNote, TextOf(5089));
        return result;
    }
    if (!ClearTargetBreakpoints())
        WriteMessage(m_output, kNote, TextOf(5082));
    return result;
}

int32_t CDebug::JumpToLine(const char* fileName, int32_t line) {
    const char* name = fileName ? fileName : "";
    LINE_LOCATION location{};
    if (FindLine(name, line, &location) != 0) {
        WriteMessage(m_output, kWarning, TextOf(5083, name, line + 1));
        return 0;
    }
    return SetPC(location.address);
}

int32_t CDebug::Reset(int32_t) {
    switch (Kind()) {
    case kTargetEmulator: {
        const bool ok = m_emulator.Reset();
        if (!ok)
            WriteLinkError();
        SleepMs(20);
        while (m_sleeping)
            SleepMs(10);
        return ok ? GetPC() : -1;
    }
    case kTargetSimulator:
        return m_simulator.Reset() ? GetPC() : -1;
    default:
        return -1;
    }
}

int32_t CDebug::Halt(int32_t) {
    switch (Kind()) {
    case kTargetEmulator:
        m_stopRequested = 1;
        return 1;
    case kTargetSimulator:
        return m_simulator.Stop();
    default:
        return 0;
    }
}

int32_t CDebug::Download(int32_t fromMenu) {
    return CCodeDownload(*this).Download(fromMenu);
}

// --- Breakpoint transfer ---------------------------------------------------

bool CDebug::SendBreakpoints() {
    if (!ClearTargetBreakpoints())
        return false;
    int number = 0;
    for (const DEBUG_BP& row : m_breakpoints) {
        if (row.address == -1)
            continue;
        if (!SetTargetBreakpoint(number++, row))
            return false;
    }
    return true;
}

bool CDebug::SetTargetBreakpoint(int number, const DEBUG_BP& row) {
    if (row.enabled == 0)
        return true;
    switch (Kind()) {
    case kTargetEmulator:
        return m_emulator.SetHardwareBreakpoint(number, row.address);
    case kTargetSimulator:
        return m_simulator.SetBreakpoint(static_cast<uint32_t>(row.address),
                                         static_cast<uint32_t>(row.hitCount));
    default:
        return false;
    }
}

bool CDebug::ClearTargetBreakpoint(int number, const DEBUG_BP& row) {
    switch (Kind()) {
    case kTargetEmulator:
        return m_emulator.ClearHardwareBreakpoint(number);
    case kTargetSimulator:
        return m_simulator.ClearBreakpoint(static_cast<uint32_t>(row.address));
    default:
        return false;
    }
}

bool CDebug::ClearTargetBreakpoints() {
    switch (Kind()) {
    case kTargetEmulator:
        for (int number = 0; number < 8; ++number)
            if (!m_emulator.ClearHardwareBreakpoint(number))
                return false;
        return true;
    case kTargetSimulator:
        return m_simulator.ClearAllBreakpoints();
    default:
        return false;
    }
}

// --- Memory and registers --------------------------------------------------

bool CDebug::WriteBlock(Space space, int32_t address, int32_t length, const uint8_t* bytes) {
    if (!bytes || length < 0)
        return false;
    switch (Kind()) {
    case kTargetSimulator:
        return space == Space::Program ? m_simulator.WriteProgram(address, bytes, length)
                                       : m_simulator.WriteData(address, bytes, length);
    case kTargetEmulator: {
        bool ok = true;
        if (space == Space::Program)
            ok = m_emulator.WriteProgram(address, bytes, length);
        else
            for (int32_t i = 0; ok && i < length; ++i)
                ok = m_emulator.WriteData(address + i, bytes + i, 1);
        if (!ok)
            WriteLinkError();
        return ok;
    }
    case kTargetOtpWriter:
        if (!m_emulator.WriteProgram(address, bytes, length)) {
            WriteLinkError();
            return false;
        }
        return true;
    default:
        return false;
    }
}

bool CDebug::ReadBlock(Space space, int32_t address, int32_t length, uint8_t* buffer) {
    if (!buffer || length < 0)
        return false;
    switch (Kind()) {
    case kTargetSimulator:
        return space == Space::Program ? m_simulator.ReadProgram(address, buffer, length)
                                       : m_simulator.ReadData(address, buffer, length);
    case kTargetEmulator:
    case kTargetOtpWriter: {
        const bool ok = (space == Space::Program || m_kind == kTargetOtpWriter)
                            ? m_emulator.ReadProgram(address, buffer, length)
                            : m_emulator.ReadData(address, buffer, length);
        if (!ok)
            WriteLinkError();
        return ok;
    }
    default:
        return false;
    }
}

int32_t CDebug::WriteMemory(int32_t space, int32_t address, int32_t length, const uint8_t* bytes) {
    const Space kind = SpaceOf(space);
    if (kind == Space::Unknown || !WriteBlock(kind, address, length, bytes)) {
        WriteMessage(m_output, kError, TextOf(5101, space, address, length));
        return -1;
    }
    return 0;
}

int32_t CDebug::ReadMemory(int32_t space, int32_t address, int32_t length, uint8_t* buffer) {
    const Space kind = SpaceOf(space);
    if (kind == Space::Unknown || !ReadBlock(kind, address, length, buffer)) {
        WriteMessage(m_output, kError, TextOf(5103, space, address, length));
        return -1;
    }
    return 0;
}

int32_t CDebug::WriteMemoryItem(MEM_CELL* item) {
    if (!item)
        return -1;
    const Space kind = SpaceOf(item->space);
    if (kind == Space::Unknown || Kind() == kTargetOtpWriter ||
        !WriteBlock(kind, item->address, 1, &item->value)) {
        WriteMessage(m_output, kError, TextOf(5102, item->space, item->address));
        return -1;
    }
    return 0;
}

int32_t CDebug::ReadMemoryItem(MEM_CELL* item) {
    if (!item)
        return -1;
    CDebugInterface::ReadMemoryItem(item);
    const Space kind = SpaceOf(item->space);
    if (kind == Space::Unknown || Kind() == kTargetOtpWriter ||
        !ReadBlock(kind, item->address, 1, &item->value)) {
        WriteMessage(m_output, kError, TextOf(5104, item->space, item->address));
        return -1;
    }
    return 0;
}

int32_t CDebug::WriteRegister(DATA_CELL* item) {
    if (!item)
        return -1;
    const int32_t address = item->address & 0xFFFF;
    bool ok = false;
    if (Kind() == kTargetSimulator)
        ok = m_simulator.WriteDataByte(address, item->value);
    else if (Kind() == kTargetEmulator)
        ok = WriteBlock(Space::Data, address, 1, &item->value);
    if (!ok) {
        WriteMessage(m_output, kError, TextOf(5105, item->name.c_str(), address));
        return -1;
    }
    return 0;
}

int32_t CDebug::ReadRegister(DATA_CELL* item) {
    if (!item)
        return -1;
    CDebugInterface::ReadRegister(item);
    const int32_t address = item->address & 0xFFFF;
    bool ok = false;
    if (Kind() == kTargetSimulator)
        ok = m_simulator.ReadDataByte(address, item->value);
    else if (Kind() == kTargetEmulator)
        ok = ReadBlock(Space::Data, address, 1, &item->value);
    if (!ok) {
        WriteMessage(m_output, kError, TextOf(5106, item->name.c_str(), address));
        return -1;
    }
    return 0;
}
