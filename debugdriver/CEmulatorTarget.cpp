#include "debugdriver/CEmulatorTarget.h"

#include "common/OutputColour.h"
#include "common/TextIds.h"
#include "debugdriver/DriverText.h"

namespace {

constexpr size_t kBlockBytes = 255;

// Splits a transfer into the board's blocks of at most 255 bytes.
template <typename Block> bool InBlocks(uint32_t address, size_t length, Block block) {
    for (size_t done = 0; done < length; done += kBlockBytes) {
        const size_t count = std::min(kBlockBytes, length - done);
        if (!block(address + static_cast<uint32_t>(done), done, count))
            return false;
    }
    return true;
}

} // namespace

CEmulatorTarget::CEmulatorTarget(CEmuDebugCtrl& control, Output output, DEBUG_BP* breakpoints,
                                 const DEBUG_CREATE_INFO* windows, WindowHandle frameWindow)
    : m_control(control), m_output(output), m_breakpoints(breakpoints), m_windows(windows),
      m_frameWindow(frameWindow) {}

TargetCapabilities CEmulatorTarget::Capabilities() const {
    return {3, CEmuDebugCtrl::kHardwareBreakpoints, true, true, false, true};
}

bool CEmulatorTarget::ConnectBoard(int connectingText, int failedText, int connectedText) {
    if (!m_control.Connect(m_output, connectingText, failedText, connectedText))
        return false;
    if (!m_control.NeedsConfiguration())
        return true;
    if (!m_control.ConfigureBoard()) {
        driver::WriteMessage(m_output, zelt::OutputColour::kError, driver::TextOf(zelt::text::BoardSetupFailed));
        return false;
    }
    driver::WriteMessage(m_output, zelt::OutputColour::kNote, driver::TextOf(zelt::text::BoardSetupDone));
    m_control.WaitUntilConfigured();
    return true;
}

bool CEmulatorTarget::Open(int32_t) {
    return ConnectBoard(zelt::text::ConnectingToIde, zelt::text::EmulatorConnectFailed, zelt::text::ConnectedToIde);
}

void CEmulatorTarget::Close(int32_t) {
    m_control.Disconnect();
}

bool CEmulatorTarget::Run(CSessionState& session) {
    RunLoopContext context{session,
                           m_breakpoints,
                           m_output,
                           m_frameWindow,
                           m_windows ? m_windows->adcWindow1 : nullptr,
                           m_windows ? m_windows->adcWindow2 : nullptr,
                           m_windows ? m_windows->lcdWindow : nullptr};
    return m_control.RunLoop(context);
}

bool CEmulatorTarget::SetBreakpoint(int number, const DEBUG_BP& row) {
    return m_control.SetHardwareBreakpoint(number, row.address);
}

bool CEmulatorTarget::ClearBreakpoint(int number, const DEBUG_BP&) {
    return m_control.ClearHardwareBreakpoint(number);
}

bool CEmulatorTarget::ReadProgram(uint32_t address, uint8_t* buffer, size_t length) {
    if (length == 1)
        return m_control.ReadProgramByte(address, *buffer);
    return InBlocks(address, length, [&](uint32_t at, size_t offset, size_t count) {
        return m_control.ReadProgramBlock(at, buffer + offset, count);
    });
}

bool CEmulatorTarget::WriteProgram(uint32_t address, const uint8_t* bytes, size_t length) {
    if (length == 1)
        return m_control.WriteProgramByte(address, *bytes);
    return InBlocks(address, length, [&](uint32_t at, size_t offset, size_t count) {
        return m_control.WriteProgramBlock(at, bytes + offset, count);
    });
}

bool CEmulatorTarget::ReadData(uint32_t address, uint8_t* buffer, size_t length) {
    if (length == 1)
        return m_control.ReadData(static_cast<uint16_t>(address), *buffer);
    return InBlocks(address, length, [&](uint32_t at, size_t offset, size_t count) {
        return m_control.ReadDataBlock(static_cast<uint16_t>(at), buffer + offset, count);
    });
}

bool CEmulatorTarget::WriteData(uint32_t address, const uint8_t* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (!m_control.WriteData(static_cast<uint16_t>(address + i), bytes[i]))
            return false;
    return true;
}

bool CEmulatorTarget::ReadRegister(uint32_t address, uint8_t& value) {
    return m_control.ReadSpecialRegister(static_cast<uint16_t>(address), value);
}

bool CEmulatorTarget::WriteRegister(uint32_t address, uint8_t value) {
    return m_control.WriteSpecialRegister(static_cast<uint16_t>(address), value);
}
