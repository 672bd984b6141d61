// Absolute data memory addresses of the special function registers that the
// simulated core gives a meaning (all in bank 15), and the bits it looks at.
#pragma once

#include <cstdint>

namespace pemsim::sfr {

constexpr uint32_t kRCON = 0xFD0;
constexpr uint32_t kWDTCON = 0xFD1;
constexpr uint32_t kT0CON = 0xFD5;
constexpr uint32_t kTMR0L = 0xFD6;
constexpr uint32_t kTMR0H = 0xFD7;
constexpr uint32_t kSTATUS = 0xFD8;
constexpr uint32_t kFSR2L = 0xFD9;
constexpr uint32_t kFSR2H = 0xFDA;
constexpr uint32_t kINDF2 = 0xFDF;
constexpr uint32_t kBSR = 0xFE0;
constexpr uint32_t kFSR1L = 0xFE1;
constexpr uint32_t kFSR1H = 0xFE2;
constexpr uint32_t kINDF1 = 0xFE7;
constexpr uint32_t kWREG = 0xFE8;
constexpr uint32_t kFSR0L = 0xFE9;
constexpr uint32_t kFSR0H = 0xFEA;
constexpr uint32_t kINDF0 = 0xFEF;
constexpr uint32_t kINTCON = 0xFF2;
constexpr uint32_t kPRODL = 0xFF3;
constexpr uint32_t kPRODH = 0xFF4;
constexpr uint32_t kTABLAT = 0xFF5;
constexpr uint32_t kTBLPTRL = 0xFF6;
constexpr uint32_t kTBLPTRH = 0xFF7;
constexpr uint32_t kTBLPTRU = 0xFF8;
constexpr uint32_t kPCL = 0xFF9;
constexpr uint32_t kPCLATH = 0xFFA;
constexpr uint32_t kPCLATU = 0xFFB;
constexpr uint32_t kSTKPTR = 0xFFC;
constexpr uint32_t kTOSL = 0xFFD;
constexpr uint32_t kTOSH = 0xFFE;
constexpr uint32_t kTOSU = 0xFFF;

// The addresses with a side effect on access (TMR0L, INDF2, INDF1, INDF0,
// PCL), as bits over 0xFC0-0xFFF, T0CON, whose writes make timer 0 take its
// settings again, and INTCON, whose writes may make a pending interrupt due;
// everything else is plain memory for the side-effect path.
constexpr uint32_t kSideEffectWindow = 0xFC0;
constexpr uint64_t kSideEffectBits =
    uint64_t{1} << (kT0CON - kSideEffectWindow) | uint64_t{1} << (kTMR0L - kSideEffectWindow) |
    uint64_t{1} << (kINDF2 - kSideEffectWindow) | uint64_t{1} << (kINDF1 - kSideEffectWindow) |
    uint64_t{1} << (kINDF0 - kSideEffectWindow) | uint64_t{1} << (kPCL - kSideEffectWindow) |
    uint64_t{1} << (kINTCON - kSideEffectWindow);

inline bool HasSideEffect(uint32_t address) {
    return address >= kSideEffectWindow && ((kSideEffectBits >> (address - kSideEffectWindow)) & 1);
}

} // namespace pemsim::sfr
