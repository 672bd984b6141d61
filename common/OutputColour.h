// Colours of the Output text sink, as COLORREF values (0x00BBGGRR). They keep
// this byte order across library boundaries; only the IDE turns them into
// QColor.
#pragma once

#include <cstdint>

namespace zelt::OutputColour {

constexpr uint32_t kNote = 0x000000;           // black: notes
constexpr uint32_t kError = 0x0000FF;          // red: errors of the driver and the IDE
constexpr uint32_t kWarning = 0x000096;        // dark red: warnings
constexpr uint32_t kNotice = 0xFA0000;         // blue: notices
constexpr uint32_t kBreakpointStop = 0x009600; // green: breakpoint stops of the simulator
constexpr uint32_t kSimulatorError = 0x0000FA; // red as the simulator writes it

} // namespace zelt::OutputColour
