/*
 * Forwards each CTargetBackend operation to the CSimulatorBackend member. Along the way it
 * converts the driver's unsigned addresses and size_t lengths into the backend's 32-bit signed
 * parameters. Open binds the backend with the Output kept at construction; the calls below run on
 * that binding.
 */
#include "debugdriver/CSimulatorTarget.h"

TargetCapabilities CSimulatorTarget::Capabilities() const {
    // Memory access 3 means both bit 1 (readable) and bit 2 (writable). The simulator executes and
    // allows single-byte access, but allows no access while running and uses no driver run loop.
    return {3, kBreakpointRows, true, true, false, false};
}

bool CSimulatorTarget::Open(int32_t extendedInstructions) {
    return simulator_.Bind(extendedInstructions, output_);
}

// The session argument is not consulted; the result is the simulator's own Run result.
bool CSimulatorTarget::Run(CSessionState&) {
    return simulator_.Run();
}

// The row number is ignored because the simulator keys breakpoints by address; the row's hit count
// is narrowed to 32 bits.
bool CSimulatorTarget::SetBreakpoint(int, const DEBUG_BP& row) {
    return simulator_.SetBreakpoint(static_cast<uint32_t>(row.address),
                                    static_cast<uint32_t>(row.hitCount));
}

// Removes the breakpoint by address alone, the same key SetBreakpoint stored it under.
bool CSimulatorTarget::ClearBreakpoint(int, const DEBUG_BP& row) {
    return simulator_.ClearBreakpoint(static_cast<uint32_t>(row.address));
}

bool CSimulatorTarget::ReadProgram(uint32_t address, uint8_t* buffer, size_t length) {
    return simulator_.ReadProgram(static_cast<int32_t>(address), buffer,
                                  static_cast<int32_t>(length));
}

bool CSimulatorTarget::WriteProgram(uint32_t address, const uint8_t* bytes, size_t length) {
    return simulator_.WriteProgram(static_cast<int32_t>(address), bytes,
                                   static_cast<int32_t>(length));
}

bool CSimulatorTarget::ReadData(uint32_t address, uint8_t* buffer, size_t length) {
    return simulator_.ReadData(static_cast<int32_t>(address), buffer, static_cast<int32_t>(length));
}

bool CSimulatorTarget::WriteData(uint32_t address, const uint8_t* bytes, size_t length) {
    return simulator_.WriteData(static_cast<int32_t>(address), bytes, static_cast<int32_t>(length));
}

// A register is one byte of data memory at its address, so register access goes through the
// single-byte data calls.
bool CSimulatorTarget::ReadRegister(uint32_t address, uint8_t& value) {
    return simulator_.ReadDataByte(static_cast<int32_t>(address), value);
}

bool CSimulatorTarget::WriteRegister(uint32_t address, uint8_t value) {
    return simulator_.WriteDataByte(static_cast<int32_t>(address), value);
}
