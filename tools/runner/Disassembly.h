// pemsim-run --disassemble: the program of a code file as assembler text, one
// instruction a line with its address and words, labels and register names
// from the debug file, and the time the disassembly took as a closing comment.
#pragma once

#include "tools/runner/RunnerOptions.h"

namespace pemsim_run {

// Prints the listing to stdout; returns the exit status (0, or 3 when the code
// or debug file cannot be read).
int PrintDisassembly(const RunnerOptions& options);

} // namespace pemsim_run
