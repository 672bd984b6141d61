/*
 * Adapts the driver's target operations to the emulator board's commands on CEmuDebugCtrl. Open
 * connects and configures the board through ConnectBoard, Close disconnects, and Run passes the
 * session, breakpoint table, output and display panes to the control's run loop. Memory transfers
 * of one byte use the board's single-byte commands. Longer ones are cut by InBlocks into blocks of
 * at most 255 bytes, and the first failing block ends the transfer. Data and register addresses
 * are narrowed to 16 bits before they reach the board.
 */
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
    : control_(control), output_(output), breakpoints_(breakpoints), windows_(windows),
      frameWindow_(frameWindow) {}

TargetCapabilities CEmulatorTarget::Capabilities() const {
    return {3, CEmuDebugCtrl::kHardwareBreakpoints, true, true, false, true};
}

// Configuration is tried only after Connect succeeds, and WaitUntilConfigured runs only after
// ConfigureBoard succeeds. A failed configuration returns false, and no Disconnect is called here.
bool CEmulatorTarget::ConnectBoard(int connectingText, int failedText, int connectedText) {
    if (!control_.Connect(output_, connectingText, failedText, connectedText))
        return false;
    if (!control_.NeedsConfiguration())
        return true;
    if (!control_.ConfigureBoard()) {
        driver::WriteMessage(output_, zelt::OutputColour::kError,
                             driver::TextOf(zelt::text::BoardSetupFailed));
        return false;
    }
    driver::WriteMessage(output_, zelt::OutputColour::kNote,
                         driver::TextOf(zelt::text::BoardSetupDone));
    control_.WaitUntilConfigured();
    return true;
}

bool CEmulatorTarget::Open(int32_t) {
    return ConnectBoard(zelt::text::ConnectingToIde, zelt::text::EmulatorConnectFailed,
                        zelt::text::ConnectedToIde);
}

void CEmulatorTarget::Close(int32_t) {
    control_.Disconnect();
}

bool CEmulatorTarget::Run(CSessionState& session) {
    // A missing creation record gives null panes rather than reading through windows_.
    RunLoopContext context{session,
                           breakpoints_,
                           output_,
                           frameWindow_,
                           windows_ ? windows_->adcWindow1 : nullptr,
                           windows_ ? windows_->adcWindow2 : nullptr,
                           windows_ ? windows_->lcdWindow : nullptr};
    return control_.RunLoop(context);
}

bool CEmulatorTarget::SetBreakpoint(int number, const DEBUG_BP& row) {
    return control_.SetHardwareBreakpoint(number, row.address);
}

bool CEmulatorTarget::ClearBreakpoint(int number, const DEBUG_BP&) {
    return control_.ClearHardwareBreakpoint(number);
}

bool CEmulatorTarget::ReadProgram(uint32_t address, uint8_t* buffer, size_t length) {
    if (length == 1)
        return control_.ReadProgramByte(address, *buffer);
    return InBlocks(address, length, [&](uint32_t at, size_t offset, size_t count) {
        return control_.ReadProgramBlock(at, buffer + offset, count);
    });
}

bool CEmulatorTarget::WriteProgram(uint32_t address, const uint8_t* bytes, size_t length) {
    if (length == 1)
        return control_.WriteProgramByte(address, *bytes);
    return InBlocks(address, length, [&](uint32_t at, size_t offset, size_t count) {
        return control_.WriteProgramBlock(at, bytes + offset, count);
    });
}

bool CEmulatorTarget::ReadData(uint32_t address, uint8_t* buffer, size_t length) {
    // Only the low 16 bits of the address reach the board, both here and for each block below.
    if (length == 1)
        return control_.ReadData(static_cast<uint16_t>(address), *buffer);
    return InBlocks(address, length, [&](uint32_t at, size_t offset, size_t count) {
        return control_.ReadDataBlock(static_cast<uint16_t>(at), buffer + offset, count);
    });
}

bool CEmulatorTarget::WriteData(uint32_t address, const uint8_t* bytes, size_t length) {
    // Data is written with one command per byte, with no block path. A failure stops at that byte,
    // and the bytes before it stay written.
    for (size_t i = 0; i < length; ++i)
        if (!control_.WriteData(static_cast<uint16_t>(address + i), bytes[i]))
            return false;
    return true;
}

bool CEmulatorTarget::ReadRegister(uint32_t address, uint8_t& value) {
    return control_.ReadSpecialRegister(static_cast<uint16_t>(address), value);
}

bool CEmulatorTarget::WriteRegister(uint32_t address, uint8_t value) {
    return control_.WriteSpecialRegister(static_cast<uint16_t>(address), value);
}
