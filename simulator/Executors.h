// The executors of the decode table, one per instruction (the three NOP rows
// share one). Each returns 1. Grouped by kind:
//   ExecByte.cpp     byte-oriented file operations, file skips, MOVFF, MULWF
//   ExecBit.cpp      bit operations and bit tests
//   ExecLiteral.cpp  literal and W operations, MOVLB, LFSR, DAW
//   ExecControl.cpp  branches, calls, returns, stack, NOP, SLEEP, CLRWDT, RESET
//   ExecTable.cpp    table reads and writes
#pragma once

#include "simulator/InstructionInfo.h"

namespace pemsim {

#define PEMSIM_EXECUTOR(name) int name(const InstructionInfo& row, CCore& core, uint16_t operand)

PEMSIM_EXECUTOR(ExecuteAddwf);
PEMSIM_EXECUTOR(ExecuteAddwfc);
PEMSIM_EXECUTOR(ExecuteAndwf);
PEMSIM_EXECUTOR(ExecuteClrf);
PEMSIM_EXECUTOR(ExecuteSetf);
PEMSIM_EXECUTOR(ExecuteDecf);
PEMSIM_EXECUTOR(ExecuteComf);
PEMSIM_EXECUTOR(ExecuteDecfsz);
PEMSIM_EXECUTOR(ExecuteIncf);
PEMSIM_EXECUTOR(ExecuteIncfsz);
PEMSIM_EXECUTOR(ExecuteIorwf);
PEMSIM_EXECUTOR(ExecuteMovf);
PEMSIM_EXECUTOR(ExecuteMovwf);
PEMSIM_EXECUTOR(ExecuteRlcf);
PEMSIM_EXECUTOR(ExecuteRrcf);
PEMSIM_EXECUTOR(ExecuteRlncf);
PEMSIM_EXECUTOR(ExecuteRrncf);
PEMSIM_EXECUTOR(ExecuteSubwf);
PEMSIM_EXECUTOR(ExecuteSubwfb);
PEMSIM_EXECUTOR(ExecuteSubfwb);
PEMSIM_EXECUTOR(ExecuteTstfsz);
PEMSIM_EXECUTOR(ExecuteXorwf);
PEMSIM_EXECUTOR(ExecuteDcfsnz);
PEMSIM_EXECUTOR(ExecuteInfsnz);
PEMSIM_EXECUTOR(ExecuteCpfseq);
PEMSIM_EXECUTOR(ExecuteCpfsgt);
PEMSIM_EXECUTOR(ExecuteCpfslt);
PEMSIM_EXECUTOR(ExecuteSwapf);
PEMSIM_EXECUTOR(ExecuteNegf);
PEMSIM_EXECUTOR(ExecuteMulwf);
PEMSIM_EXECUTOR(ExecuteMovff);

PEMSIM_EXECUTOR(ExecuteBcf);
PEMSIM_EXECUTOR(ExecuteBsf);
PEMSIM_EXECUTOR(ExecuteBtg);
PEMSIM_EXECUTOR(ExecuteBtfsc);
PEMSIM_EXECUTOR(ExecuteBtfss);

PEMSIM_EXECUTOR(ExecuteAddlw);
PEMSIM_EXECUTOR(ExecuteAndlw);
PEMSIM_EXECUTOR(ExecuteIorlw);
PEMSIM_EXECUTOR(ExecuteXorlw);
PEMSIM_EXECUTOR(ExecuteSublw);
PEMSIM_EXECUTOR(ExecuteMovlw);
PEMSIM_EXECUTOR(ExecuteMovlb);
PEMSIM_EXECUTOR(ExecuteMullw);
PEMSIM_EXECUTOR(ExecuteLfsr);
PEMSIM_EXECUTOR(ExecuteDaw);

PEMSIM_EXECUTOR(ExecuteBra);
PEMSIM_EXECUTOR(ExecuteRcall);
PEMSIM_EXECUTOR(ExecuteBc);
PEMSIM_EXECUTOR(ExecuteBnc);
PEMSIM_EXECUTOR(ExecuteBz);
PEMSIM_EXECUTOR(ExecuteBnz);
PEMSIM_EXECUTOR(ExecuteBn);
PEMSIM_EXECUTOR(ExecuteBnn);
PEMSIM_EXECUTOR(ExecuteBov);
PEMSIM_EXECUTOR(ExecuteBnov);
PEMSIM_EXECUTOR(ExecuteCall);
PEMSIM_EXECUTOR(ExecuteGoto);
PEMSIM_EXECUTOR(ExecuteReturn);
PEMSIM_EXECUTOR(ExecuteRetfie);
PEMSIM_EXECUTOR(ExecuteRetlw);
PEMSIM_EXECUTOR(ExecutePush);
PEMSIM_EXECUTOR(ExecutePop);
PEMSIM_EXECUTOR(ExecuteNop);
PEMSIM_EXECUTOR(ExecuteSleep);
PEMSIM_EXECUTOR(ExecuteClrwdt);
PEMSIM_EXECUTOR(ExecuteReset);

PEMSIM_EXECUTOR(ExecuteTblrd);
PEMSIM_EXECUTOR(ExecuteTblwt);

#undef PEMSIM_EXECUTOR

} // namespace pemsim
