#include "debugdriver/CEmuDebugCtrl.h"

#include "common/StringTable.h"
#include "common/TextUtil.h"

bool CEmuDebugCtrl::NotConnected() {
    m_lastError = m_settings.portType == 3
                      ? std::string(zelt::LoadText(5021))
                      : zelt::Format("COM%d: not connected", m_settings.port + 1);
    return false;
}

bool CEmuDebugCtrl::Connect() {
    return NotConnected();
}
void CEmuDebugCtrl::Disconnect(int32_t) {}
bool CEmuDebugCtrl::Step() {
    return NotConnected();
}
bool CEmuDebugCtrl::RunUntilStop(const std::atomic<int32_t>*) {
    return NotConnected();
}
bool CEmuDebugCtrl::Reset() {
    return NotConnected();
}
bool CEmuDebugCtrl::ReadPC(int32_t&) {
    return NotConnected();
}
bool CEmuDebugCtrl::WritePC(int32_t) {
    return NotConnected();
}
bool CEmuDebugCtrl::SetHardwareBreakpoint(int, int32_t) {
    return NotConnected();
}
bool CEmuDebugCtrl::ClearHardwareBreakpoint(int) {
    return NotConnected();
}
bool CEmuDebugCtrl::WriteProgram(int32_t, const uint8_t*, int32_t) {
    return NotConnected();
}
bool CEmuDebugCtrl::ReadProgram(int32_t, uint8_t*, int32_t) {
    return NotConnected();
}
bool CEmuDebugCtrl::WriteData(int32_t, const uint8_t*, int32_t) {
    return NotConnected();
}
bool CEmuDebugCtrl::ReadData(int32_t, uint8_t*, int32_t) {
    return NotConnected();
}
