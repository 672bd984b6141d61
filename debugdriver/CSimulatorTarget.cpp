#include "debugdriver/CSimulatorTarget.h"

TargetCapabilities CSimulatorTarget::Capabilities() const {
    return {3, kBreakpointRows, true, true, false, false};
}

bool CSimulatorTarget::Open(int32_t extendedInstructions) {
    return m_simulator.Bind(extendedInstructions, m_output);
}

bool CSimulatorTarget::Run(CSessionState&) {
    return m_simulator.Run();
}

bool CSimulatorTarget::SetBreakpoint(int, const DEBUG_BP& row) {
    return m_simulator.SetBreakpoint(static_cast<uint32_t>(row.address),
                                     static_cast<uint32_t>(row.hitCount));
}

bool CSimulatorTarget::ClearBreakpoint(int, const DEBUG_BP& row) {
    return m_simulator.ClearBreakpoint(static_cast<uint32_t>(row.address));
}

bool CSimulatorTarget::ReadProgram(uint32_t address, uint8_t* buffer, size_t length) {
    return m_simulator.ReadProgram(static_cast<int32_t>(address), buffer,
                                   static_cast<int32_t>(length));
}

bool CSimulatorTarget::WriteProgram(uint32_t address, const uint8_t* bytes, size_t length) {
    return m_simulator.WriteProgram(static_cast<int32_t>(address), bytes,
                                    static_cast<int32_t>(length));
}

bool CSimulatorTarget::ReadData(uint32_t address, uint8_t* buffer, size_t length) {
    return m_simulator.ReadData(static_cast<int32_t>(address), buffer,
                                static_cast<int32_t>(length));
}

bool CSimulatorTarget::WriteData(uint32_t address, const uint8_t* bytes, size_t length) {
    return m_simulator.WriteData(static_cast<int32_t>(address), bytes,
                                 static_cast<int32_t>(length));
}

bool CSimulatorTarget::ReadRegister(uint32_t address, uint8_t& value) {
    return m_simulator.ReadDataByte(static_cast<int32_t>(address), value);
}

bool CSimulatorTarget::WriteRegister(uint32_t address, uint8_t value) {
    return m_simulator.WriteDataByte(static_cast<int32_t>(address), value);
}
