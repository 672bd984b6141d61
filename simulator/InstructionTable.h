// The decode table of the core: 71 rows in the order that decides which row a
// word belongs to (the first match wins). Everything faster (CDecodeIndex,
// the run loop's dispatch) is derived from this data.
#pragma once

#include "simulator/Executors.h"
#include "simulator/InstructionInfo.h"

#include <iterator>
#include <span>

namespace pemsim {

inline constexpr InstructionInfo kInstructionRows[] = {
    // mnemonic  mask    pattern words cycles extended-only executor
    {"ADDWF", 0xFC00, 0x2400, 1, 1, 0, ExecuteAddwf},
    {"ADDWFC", 0xFC00, 0x2000, 1, 1, 0, ExecuteAddwfc},
    {"ANDWF", 0xFC00, 0x1400, 1, 1, 0, ExecuteAndwf},
    {"ADDLW", 0xFF00, 0x0F00, 1, 1, 0, ExecuteAddlw},
    {"ANDLW", 0xFF00, 0x0B00, 1, 1, 0, ExecuteAndlw},
    {"CLRF", 0xFE00, 0x6A00, 1, 1, 0, ExecuteClrf},
    {"SETF", 0xFE00, 0x6800, 1, 1, 0, ExecuteSetf},
    {"DECF", 0xFC00, 0x0400, 1, 1, 0, ExecuteDecf},
    {"COMF", 0xFC00, 0x1C00, 1, 1, 0, ExecuteComf},
    {"DECFSZ", 0xFC00, 0x2C00, 1, 1, 0, ExecuteDecfsz},
    {"INCF", 0xFC00, 0x2800, 1, 1, 0, ExecuteIncf},
    {"INCFSZ", 0xFC00, 0x3C00, 1, 1, 0, ExecuteIncfsz},
    {"IORWF", 0xFC00, 0x1000, 1, 1, 0, ExecuteIorwf},
    {"MOVF", 0xFC00, 0x5000, 1, 1, 0, ExecuteMovf},
    {"MOVWF", 0xFE00, 0x6E00, 1, 1, 0, ExecuteMovwf},
    {"RLCF", 0xFC00, 0x3400, 1, 1, 0, ExecuteRlcf},
    {"RRCF", 0xFC00, 0x3000, 1, 1, 0, ExecuteRrcf},
    {"RLNCF", 0xFC00, 0x4400, 1, 1, 0, ExecuteRlncf},
    {"RRNCF", 0xFC00, 0x4000, 1, 1, 0, ExecuteRrncf},
    {"SUBWF", 0xFC00, 0x5C00, 1, 1, 0, ExecuteSubwf},
    {"SUBWFB", 0xFC00, 0x5800, 1, 1, 0, ExecuteSubwfb},
    {"TSTFSZ", 0xFE00, 0x6600, 1, 1, 0, ExecuteTstfsz},
    {"XORWF", 0xFC00, 0x1800, 1, 1, 0, ExecuteXorwf},
    {"BCF", 0xF000, 0x9000, 1, 1, 0, ExecuteBcf},
    {"BSF", 0xF000, 0x8000, 1, 1, 0, ExecuteBsf},
    {"BTFSC", 0xF000, 0xB000, 1, 1, 0, ExecuteBtfsc},
    {"BTFSS", 0xF000, 0xA000, 1, 1, 0, ExecuteBtfss},
    {"RCALL", 0xF800, 0xD800, 1, 2, 0, ExecuteRcall},
    {"BRA", 0xF800, 0xD000, 1, 2, 0, ExecuteBra},
    {"NOP", 0xFFFF, 0x0000, 1, 1, 0, ExecuteNop},
    {"NOP0", 0xFFFF, 0x0000, 1, 1, 0, ExecuteNop},
    {"NOP1", 0xFFFF, 0xFFFF, 1, 1, 0, ExecuteNop},
    {"RETFIE", 0xFFFE, 0x0010, 1, 2, 0, ExecuteRetfie},
    {"RETLW", 0xFF00, 0x0C00, 1, 2, 0, ExecuteRetlw},
    {"RETURN", 0xFFFE, 0x0012, 1, 2, 0, ExecuteReturn},
    {"SLEEP", 0xFFFF, 0x0003, 1, 1, 0, ExecuteSleep},
    {"CLRWDT", 0xFFFF, 0x0004, 1, 1, 0, ExecuteClrwdt},
    {"RESET", 0xFFFF, 0x00FF, 1, 1, 0, ExecuteReset},
    {"IORLW", 0xFF00, 0x0900, 1, 1, 0, ExecuteIorlw},
    {"MOVLW", 0xFF00, 0x0E00, 1, 1, 0, ExecuteMovlw},
    {"SUBLW", 0xFF00, 0x0800, 1, 1, 0, ExecuteSublw},
    {"XORLW", 0xFF00, 0x0A00, 1, 1, 0, ExecuteXorlw},
    {"TBLRD", 0xFFFC, 0x0008, 1, 2, 0, ExecuteTblrd},
    {"TBLWT", 0xFFFC, 0x000C, 1, 2, 0, ExecuteTblwt},
    {"DCFSNZ", 0xFC00, 0x4C00, 1, 1, 0, ExecuteDcfsnz},
    {"INFSNZ", 0xFC00, 0x4800, 1, 1, 0, ExecuteInfsnz},
    {"CALL", 0xFE00, 0xEC00, 2, 2, 0, ExecuteCall},
    {"GOTO", 0xFF00, 0xEF00, 2, 2, 0, ExecuteGoto},
    {"CPFSEQ", 0xFE00, 0x6200, 1, 1, 0, ExecuteCpfseq},
    {"MOVLB", 0xFF00, 0x0100, 1, 1, 0, ExecuteMovlb},
    {"BTG", 0xF000, 0x7000, 1, 1, 1, ExecuteBtg},
    {"SWAPF", 0xFC00, 0x3800, 1, 1, 1, ExecuteSwapf},
    {"BC", 0xFF00, 0xE200, 1, 1, 1, ExecuteBc},
    {"BN", 0xFF00, 0xE600, 1, 1, 1, ExecuteBn},
    {"BNC", 0xFF00, 0xE300, 1, 1, 1, ExecuteBnc},
    {"BNN", 0xFF00, 0xE700, 1, 1, 1, ExecuteBnn},
    {"BNOV", 0xFF00, 0xE500, 1, 1, 1, ExecuteBnov},
    {"BNZ", 0xFF00, 0xE100, 1, 1, 1, ExecuteBnz},
    {"BOV", 0xFF00, 0xE400, 1, 1, 1, ExecuteBov},
    {"BZ", 0xFF00, 0xE000, 1, 1, 1, ExecuteBz},
    {"CPFSGT", 0xFE00, 0x6400, 1, 1, 1, ExecuteCpfsgt},
    {"CPFSLT", 0xFE00, 0x6000, 1, 1, 1, ExecuteCpfslt},
    {"DAW", 0xFFFF, 0x0007, 1, 1, 1, ExecuteDaw},
    {"LFSR", 0xFFC0, 0xEE00, 2, 1, 1, ExecuteLfsr},
    {"MOVFF", 0xF000, 0xC000, 2, 2, 1, ExecuteMovff},
    {"MULLW", 0xFF00, 0x0D00, 1, 1, 1, ExecuteMullw},
    {"MULWF", 0xFE00, 0x0200, 1, 1, 1, ExecuteMulwf},
    {"NEGF", 0xFE00, 0x6C00, 1, 1, 1, ExecuteNegf},
    {"POP", 0xFFFF, 0x0006, 1, 1, 1, ExecutePop},
    {"PUSH", 0xFFFF, 0x0005, 1, 1, 1, ExecutePush},
    {"SUBFWB", 0xFC00, 0x5400, 1, 1, 1, ExecuteSubfwb},
};

static_assert(std::size(kInstructionRows) == 71, "the decode table has 71 rows");

inline std::span<const InstructionInfo> InstructionTable() {
    return kInstructionRows;
}

} // namespace pemsim
