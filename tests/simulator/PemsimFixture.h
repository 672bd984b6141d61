// Test fixture over the real libPemsim.so from the installation folder,
// loaded with dlopen and installed exactly as the debug driver does: a
// zero-filled TargetOps table, Output stored before and after InstallTarget,
// then TargetOpen. The simulator's reports are collected per test.
#pragma once

#include "simulator/TargetOps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace pemsim_test {

struct Report {
    uint32_t colour;
    std::string text;
};

constexpr uint32_t kWarning = 0x000096;
constexpr uint32_t kError = 0x0000FA;
constexpr uint32_t kStopNotice = 0x009600;

// Data memory addresses the tests use.
enum : uint32_t {
    kRCON = 0xFD0,
    kWDTCON = 0xFD1,
    kT0CON = 0xFD5,
    kTMR0L = 0xFD6,
    kTMR0H = 0xFD7,
    kSTATUS = 0xFD8,
    kFSR2L = 0xFD9,
    kFSR2H = 0xFDA,
    kINDF2 = 0xFDF,
    kBSR = 0xFE0,
    kFSR1L = 0xFE1,
    kFSR1H = 0xFE2,
    kINDF1 = 0xFE7,
    kWREG = 0xFE8,
    kFSR0L = 0xFE9,
    kFSR0H = 0xFEA,
    kINDF0 = 0xFEF,
    kINTCON = 0xFF2,
    kPRODL = 0xFF3,
    kPRODH = 0xFF4,
    kTABLAT = 0xFF5,
    kTBLPTRL = 0xFF6,
    kTBLPTRH = 0xFF7,
    kTBLPTRU = 0xFF8,
    kPCL = 0xFF9,
    kPCLATH = 0xFFA,
    kPCLATU = 0xFFB,
    kSTKPTR = 0xFFC,
    kTOSL = 0xFFD,
    kTOSH = 0xFFE,
    kTOSU = 0xFFF,
};

// STATUS bits.
enum : uint8_t { kC = 0x01, kDC = 0x02, kZ = 0x04, kOV = 0x08, kN = 0x10 };

class PemsimTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    static TargetOps& Ops();
    static std::vector<Report>& Reports();

    void Open(int32_t extended = 1, int32_t programSize = 262144);
    void WriteWords(uint32_t address, std::initializer_list<uint16_t> words);
    void WriteProgramByte(uint32_t address, uint8_t value);
    uint8_t ProgramByte(uint32_t address);
    uint8_t Data(uint32_t address);
    void SetData(uint32_t address, uint8_t value);
    uint32_t Pc();
    void SetPc(uint32_t pc);
    uint32_t StackEntry(int32_t level);
    // Texts of the collected reports, in order.
    std::vector<std::string> ReportTexts();
};

} // namespace pemsim_test
