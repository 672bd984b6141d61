// The 71 rows of the 16-bit core's decode table as plain data, in the order
// that decides which row a word belongs to (the first match wins). The
// simulator attaches an executor to each row (InstructionTable.h); the
// assembler front end uses the same rows to recognise the words it produced,
// so both always decode a word alike. No code, no dependencies: any component
// may include it.
#pragma once

#include <cstdint>

namespace pemsim {

struct InstructionRowData {
    const char* mnemonic; // upper case
    uint16_t mask;        // a word matches when (word AND mask) == pattern
    uint16_t pattern;
    uint8_t words;        // 1 or 2 program words
    uint8_t cycles;       // what the simulator charges for the row
    uint8_t extendedOnly; // 1: exists only with extended instructions enabled
};

inline constexpr InstructionRowData kInstructionRowData[] = {
    // mnemonic  mask    pattern words cycles extended-only
    {"ADDWF", 0xFC00, 0x2400, 1, 1, 0},  {"ADDWFC", 0xFC00, 0x2000, 1, 1, 0},
    {"ANDWF", 0xFC00, 0x1400, 1, 1, 0},  {"ADDLW", 0xFF00, 0x0F00, 1, 1, 0},
    {"ANDLW", 0xFF00, 0x0B00, 1, 1, 0},  {"CLRF", 0xFE00, 0x6A00, 1, 1, 0},
    {"SETF", 0xFE00, 0x6800, 1, 1, 0},   {"DECF", 0xFC00, 0x0400, 1, 1, 0},
    {"COMF", 0xFC00, 0x1C00, 1, 1, 0},   {"DECFSZ", 0xFC00, 0x2C00, 1, 1, 0},
    {"INCF", 0xFC00, 0x2800, 1, 1, 0},   {"INCFSZ", 0xFC00, 0x3C00, 1, 1, 0},
    {"IORWF", 0xFC00, 0x1000, 1, 1, 0},  {"MOVF", 0xFC00, 0x5000, 1, 1, 0},
    {"MOVWF", 0xFE00, 0x6E00, 1, 1, 0},  {"RLCF", 0xFC00, 0x3400, 1, 1, 0},
    {"RRCF", 0xFC00, 0x3000, 1, 1, 0},   {"RLNCF", 0xFC00, 0x4400, 1, 1, 0},
    {"RRNCF", 0xFC00, 0x4000, 1, 1, 0},  {"SUBWF", 0xFC00, 0x5C00, 1, 1, 0},
    {"SUBWFB", 0xFC00, 0x5800, 1, 1, 0}, {"TSTFSZ", 0xFE00, 0x6600, 1, 1, 0},
    {"XORWF", 0xFC00, 0x1800, 1, 1, 0},  {"BCF", 0xF000, 0x9000, 1, 1, 0},
    {"BSF", 0xF000, 0x8000, 1, 1, 0},    {"BTFSC", 0xF000, 0xB000, 1, 1, 0},
    {"BTFSS", 0xF000, 0xA000, 1, 1, 0},  {"RCALL", 0xF800, 0xD800, 1, 2, 0},
    {"BRA", 0xF800, 0xD000, 1, 2, 0},    {"NOP", 0xFFFF, 0x0000, 1, 1, 0},
    {"NOP0", 0xFFFF, 0x0000, 1, 1, 0},   {"NOP1", 0xFFFF, 0xFFFF, 1, 1, 0},
    {"RETFIE", 0xFFFE, 0x0010, 1, 2, 0}, {"RETLW", 0xFF00, 0x0C00, 1, 2, 0},
    {"RETURN", 0xFFFE, 0x0012, 1, 2, 0}, {"SLEEP", 0xFFFF, 0x0003, 1, 1, 0},
    {"CLRWDT", 0xFFFF, 0x0004, 1, 1, 0}, {"RESET", 0xFFFF, 0x00FF, 1, 1, 0},
    {"IORLW", 0xFF00, 0x0900, 1, 1, 0},  {"MOVLW", 0xFF00, 0x0E00, 1, 1, 0},
    {"SUBLW", 0xFF00, 0x0800, 1, 1, 0},  {"XORLW", 0xFF00, 0x0A00, 1, 1, 0},
    {"TBLRD", 0xFFFC, 0x0008, 1, 2, 0},  {"TBLWT", 0xFFFC, 0x000C, 1, 2, 0},
    {"DCFSNZ", 0xFC00, 0x4C00, 1, 1, 0}, {"INFSNZ", 0xFC00, 0x4800, 1, 1, 0},
    {"CALL", 0xFE00, 0xEC00, 2, 2, 0},   {"GOTO", 0xFF00, 0xEF00, 2, 2, 0},
    {"CPFSEQ", 0xFE00, 0x6200, 1, 1, 0}, {"MOVLB", 0xFF00, 0x0100, 1, 1, 0},
    {"BTG", 0xF000, 0x7000, 1, 1, 1},    {"SWAPF", 0xFC00, 0x3800, 1, 1, 1},
    {"BC", 0xFF00, 0xE200, 1, 1, 1},     {"BN", 0xFF00, 0xE600, 1, 1, 1},
    {"BNC", 0xFF00, 0xE300, 1, 1, 1},    {"BNN", 0xFF00, 0xE700, 1, 1, 1},
    {"BNOV", 0xFF00, 0xE500, 1, 1, 1},   {"BNZ", 0xFF00, 0xE100, 1, 1, 1},
    {"BOV", 0xFF00, 0xE400, 1, 1, 1},    {"BZ", 0xFF00, 0xE000, 1, 1, 1},
    {"CPFSGT", 0xFE00, 0x6400, 1, 1, 1}, {"CPFSLT", 0xFE00, 0x6000, 1, 1, 1},
    {"DAW", 0xFFFF, 0x0007, 1, 1, 1},    {"LFSR", 0xFFC0, 0xEE00, 2, 1, 1},
    {"MOVFF", 0xF000, 0xC000, 2, 2, 1},  {"MULLW", 0xFF00, 0x0D00, 1, 1, 1},
    {"MULWF", 0xFE00, 0x0200, 1, 1, 1},  {"NEGF", 0xFE00, 0x6C00, 1, 1, 1},
    {"POP", 0xFFFF, 0x0006, 1, 1, 1},    {"PUSH", 0xFFFF, 0x0005, 1, 1, 1},
    {"SUBFWB", 0xFC00, 0x5400, 1, 1, 1},
};

inline constexpr int kInstructionRowCount = 71;
static_assert(sizeof(kInstructionRowData) / sizeof(kInstructionRowData[0]) == kInstructionRowCount,
              "the decode table has 71 rows");

} // namespace pemsim
