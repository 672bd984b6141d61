// The command line of pemsim-run, parsed strictly: an option with a bad or
// missing value is an error with a message, never a silent default.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pemsim_run {

struct RunnerBreakpoint {
    uint32_t address; // program byte address
    uint32_t count;   // stop on this arrival (0 or 1: the first)
};

struct RunnerOptions {
    std::string hexFile;
    bool help = false;
    bool extended = false;
    bool haveSteps = false;
    uint64_t steps = 0;
    int64_t timeMs = -1; // -1: no time limit
    std::vector<RunnerBreakpoint> breakpoints;
    std::vector<uint32_t> showAddresses; // data addresses, 0x000-0xFFF
};

// False with `error` set for a command line that cannot be run.
bool ParseRunnerOptions(int argc, char** argv, RunnerOptions* options, std::string* error);

// "0x1F", "1Fh" or decimal "31", the whole text; false for anything else or
// a value above `limit`.
bool ParseStrictNumber(const std::string& text, uint64_t limit, uint64_t* value);

extern const char* const kRunnerUsage;

} // namespace pemsim_run
