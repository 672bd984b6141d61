// The executors of the decode table, one per instruction (the three NOP rows
// share one). Each returns 1. Grouped by kind:
//   ExecByte.h     byte-oriented file operations, file skips, MOVFF, MULWF
//   ExecBit.h      bit operations and bit tests
//   ExecLiteral.h  literal and W operations, MOVLB, LFSR, DAW
//   ExecControl.h  branches, calls, returns, stack, NOP, SLEEP, CLRWDT, RESET
//   ExecTable.h    table reads and writes
// They are inline so that the run loop's dispatch (RunControl.cpp) can
// compile each row's executor into its own case instead of calling it.
#pragma once

#include "simulator/ExecBit.h"
#include "simulator/ExecByte.h"
#include "simulator/ExecControl.h"
#include "simulator/ExecLiteral.h"
#include "simulator/ExecTable.h"
