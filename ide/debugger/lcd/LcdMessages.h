// Window messages of the LCD/LED pane: the truth table's requests to the
// pane (the display-RAM samples come through the session, DebugEvents.h).
#pragma once

#include "debugdriver/interface/DebugRecords.h"

#include <cstdint>

namespace zelt {

inline constexpr uint32_t kLcdRebuildMessage = kWindowMessageBase + 1700; // WM_LCD_REBUILD
inline constexpr uint32_t kLcdCollectNamesMessage =
    kWindowMessageBase + 1800;                                          // WM_LCD_COLLECT_NAMES
inline constexpr uint32_t kLcdClearMessage = kWindowMessageBase + 1900; // WM_LCD_CLEAR

} // namespace zelt
