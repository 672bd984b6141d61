// The command line of pemsim-run, parsed strictly: an option with a bad or
// missing value is an error with a message, never a silent default.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pemsim_run {

struct RunnerBreakpoint {
    uint32_t address;  // program byte address
    uint32_t count;    // stop on this arrival (0 or 1: the first)
    std::string label; // a label of the debug file, resolved to `address` before the run
};

// A data cell named on the command line: an address or a symbol of the debug
// file, with the number of bytes of its value (low byte first unless
// `bigEndian`). "PC" names the program counter (traces only).
struct CellRef {
    std::string text;   // as given, for messages and reports
    std::string symbol; // empty: `address` was given as a number
    uint32_t address = 0;
    uint8_t bytes = 1;
    bool bigEndian = false;
    bool programCounter = false;
};

struct Expectation {
    CellRef cell;
    uint64_t value = 0; // the expected bytes, as an unsigned number of cell.bytes bytes
};

struct RunnerOptions {
    std::string hexFile;
    bool help = false;
    bool extended = false;
    bool disassemble = false; // list the program instead of running it
    bool haveSteps = false;
    uint64_t steps = 0;
    int64_t timeMs = -1; // -1: no time limit
    std::vector<RunnerBreakpoint> breakpoints;
    std::vector<uint32_t> showAddresses; // data addresses, 0x000-0xFFF
    std::vector<Expectation> expectations;
    std::string codFile;        // empty: the program's name with ".cod", when it exists
    std::string chip;           // for the ADC result address
    std::string adcFile;        // empty: no ADC stimulus
    double adcRate = 10;        // samples per second for a stimulus without times
    uint64_t clockHz = 4000000; // oscillator; one instruction cycle is 4 periods
    std::string junitFile;
    std::string traceFile;
    std::vector<CellRef> traceCells;

    // Whether the run must go one instruction at a time, so that the runner
    // sees every instruction boundary.
    bool Stepped() const { return haveSteps || !adcFile.empty() || !traceFile.empty(); }
};

// False with `error` set for a command line that cannot be run.
bool ParseRunnerOptions(int argc, char** argv, RunnerOptions* options, std::string* error);

// "0x1F", "1Fh" or decimal "31", the whole text; false for anything else or
// a value above `limit`.
bool ParseStrictNumber(const std::string& text, uint64_t limit, uint64_t* value);

// "NAME", "0x020", "NAME:2" or "0x020:3be" (1 to 8 bytes); false for anything else.
bool ParseCellRef(const std::string& text, CellRef* cell);

extern const char* const kRunnerUsage;

} // namespace pemsim_run
