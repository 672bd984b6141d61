#include "tools/asm/InstructionTable.h"

#include <array>

namespace zelt::asmfe {
namespace {

constexpr bool Ext = true;
constexpr bool Base = false;

constexpr std::array<InstructionRow, 71> kRows{{
    {"ADDWF", 0xFC00, 0x2400, 1, Base},  {"ADDWFC", 0xFC00, 0x2000, 1, Base},
    {"ANDWF", 0xFC00, 0x1400, 1, Base},  {"ADDLW", 0xFF00, 0x0F00, 1, Base},
    {"ANDLW", 0xFF00, 0x0B00, 1, Base},  {"CLRF", 0xFE00, 0x6A00, 1, Base},
    {"SETF", 0xFE00, 0x6800, 1, Base},   {"DECF", 0xFC00, 0x0400, 1, Base},
    {"COMF", 0xFC00, 0x1C00, 1, Base},   {"DECFSZ", 0xFC00, 0x2C00, 1, Base},
    {"INCF", 0xFC00, 0x2800, 1, Base},   {"INCFSZ", 0xFC00, 0x3C00, 1, Base},
    {"IORWF", 0xFC00, 0x1000, 1, Base},  {"MOVF", 0xFC00, 0x5000, 1, Base},
    {"MOVWF", 0xFE00, 0x6E00, 1, Base},  {"RLCF", 0xFC00, 0x3400, 1, Base},
    {"RRCF", 0xFC00, 0x3000, 1, Base},   {"RLNCF", 0xFC00, 0x4400, 1, Base},
    {"RRNCF", 0xFC00, 0x4000, 1, Base},  {"SUBWF", 0xFC00, 0x5C00, 1, Base},
    {"SUBWFB", 0xFC00, 0x5800, 1, Base}, {"TSTFSZ", 0xFE00, 0x6600, 1, Base},
    {"XORWF", 0xFC00, 0x1800, 1, Base},  {"BCF", 0xF000, 0x9000, 1, Base},
    {"BSF", 0xF000, 0x8000, 1, Base},    {"BTFSC", 0xF000, 0xB000, 1, Base},
    {"BTFSS", 0xF000, 0xA000, 1, Base},  {"RCALL", 0xF800, 0xD800, 1, Base},
    {"BRA", 0xF800, 0xD000, 1, Base},    {"NOP", 0xFFFF, 0x0000, 1, Base},
    {"NOP0", 0xFFFF, 0x0000, 1, Base},   {"NOP1", 0xFFFF, 0xFFFF, 1, Base},
    {"RETFIE", 0xFFFE, 0x0010, 1, Base}, {"RETLW", 0xFF00, 0x0C00, 1, Base},
    {"RETURN", 0xFFFE, 0x0012, 1, Base}, {"SLEEP", 0xFFFF, 0x0003, 1, Base},
    {"CLRWDT", 0xFFFF, 0x0004, 1, Base}, {"RESET", 0xFFFF, 0x00FF, 1, Base},
    {"IORLW", 0xFF00, 0x0900, 1, Base},  {"MOVLW", 0xFF00, 0x0E00, 1, Base},
    {"SUBLW", 0xFF00, 0x0800, 1, Base},  {"XORLW", 0xFF00, 0x0A00, 1, Base},
    {"TBLRD", 0xFFFC, 0x0008, 1, Base},  {"TBLWT", 0xFFFC, 0x000C, 1, Base},
    {"DCFSNZ", 0xFC00, 0x4C00, 1, Base}, {"INFSNZ", 0xFC00, 0x4800, 1, Base},
    {"CALL", 0xFE00, 0xEC00, 2, Base},   {"GOTO", 0xFF00, 0xEF00, 2, Base},
    {"CPFSEQ", 0xFE00, 0x6200, 1, Base}, {"MOVLB", 0xFF00, 0x0100, 1, Base},
    {"BTG", 0xF000, 0x7000, 1, Ext},     {"SWAPF", 0xFC00, 0x3800, 1, Ext},
    {"BC", 0xFF00, 0xE200, 1, Ext},      {"BN", 0xFF00, 0xE600, 1, Ext},
    {"BNC", 0xFF00, 0xE300, 1, Ext},     {"BNN", 0xFF00, 0xE700, 1, Ext},
    {"BNOV", 0xFF00, 0xE500, 1, Ext},    {"BNZ", 0xFF00, 0xE100, 1, Ext},
    {"BOV", 0xFF00, 0xE400, 1, Ext},     {"BZ", 0xFF00, 0xE000, 1, Ext},
    {"CPFSGT", 0xFE00, 0x6400, 1, Ext},  {"CPFSLT", 0xFE00, 0x6000, 1, Ext},
    {"DAW", 0xFFFF, 0x0007, 1, Ext},     {"LFSR", 0xFFC0, 0xEE00, 2, Ext},
    {"MOVFF", 0xF000, 0xC000, 2, Ext},   {"MULLW", 0xFF00, 0x0D00, 1, Ext},
    {"MULWF", 0xFE00, 0x0200, 1, Ext},   {"NEGF", 0xFE00, 0x6C00, 1, Ext},
    {"POP", 0xFFFF, 0x0006, 1, Ext},     {"PUSH", 0xFFFF, 0x0005, 1, Ext},
    {"SUBFWB", 0xFC00, 0x5400, 1, Ext},
}};

} // namespace

std::span<const InstructionRow> InstructionRows() {
    return kRows;
}

const InstructionRow* DecodeInstruction(uint16_t word) {
    for (const InstructionRow& row : kRows) {
        if ((word & row.mask) == row.pattern) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace zelt::asmfe
