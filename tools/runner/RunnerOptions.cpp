#include "tools/runner/RunnerOptions.h"

#include <cctype>

namespace pemsim_run {

const char* const kRunnerUsage =
    "Usage: pemsim-run [options] PROGRAM.hex\n"
    "\n"
    "Runs an INHX32 program on the instruction-set simulator (libPemsim.so from\n"
    "this program's folder) and prints PC, W, STATUS, BSR, chosen data bytes and\n"
    "the simulator's messages.\n"
    "\n"
    "What ends the run (give at least one):\n"
    "  --steps N            execute N instructions, one TargetStep each, and print\n"
    "                       the instruction count and rate\n"
    "  --break ADDR[:COUNT] run (TargetRun) until the breakpoint at program byte\n"
    "                       address ADDR stops it, on its COUNT-th arrival\n"
    "                       (default 1); may be given several times\n"
    "  --time-ms N          stop the run (or the steps) after N milliseconds with\n"
    "                       TargetStop from a second thread; with --break it is a\n"
    "                       time limit for reaching the breakpoint\n"
    "\n"
    "Other options:\n"
    "  --show LIST          data addresses to print, comma-separated, e.g.\n"
    "                       --show 0x000,0x001,0xF80\n"
    "  --extended           enable the extended instructions (MOVFF, LFSR, BC, ...)\n"
    "  --help               this text\n"
    "\n"
    "Numbers are decimal, 0x-prefixed hexadecimal or h-suffixed hexadecimal.\n"
    "A SLEEP ends the run: nothing in the simulator wakes the core.\n"
    "\n"
    "Exit status: 0 the run ended as asked (steps done, breakpoint reached, time\n"
    "up without --break, or the core went to sleep); 1 it ended on an unknown\n"
    "instruction or the time ran out before the breakpoint; 2 bad command line;\n"
    "3 the program file cannot be read; 4 the simulator cannot be loaded.\n";

bool ParseStrictNumber(const std::string& text, uint64_t limit, uint64_t* value) {
    std::string digits = text;
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits = digits.substr(2);
        base = 16;
    } else if (digits.size() > 1 && (digits.back() == 'h' || digits.back() == 'H')) {
        digits.pop_back();
        base = 16;
    }
    if (digits.empty() || digits.size() > 16) {
        return false;
    }
    uint64_t result = 0;
    for (const char c : digits) {
        int digit = -1;
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digit = c - '0';
        } else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c))) {
            digit = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        }
        if (digit < 0) {
            return false;
        }
        result = result * base + static_cast<uint64_t>(digit);
        if (result > limit) {
            return false;
        }
    }
    *value = result;
    return true;
}

namespace {

bool ParseBreakpoint(const std::string& text, RunnerBreakpoint* breakpoint) {
    const size_t colon = text.find(':');
    uint64_t address = 0;
    uint64_t count = 1;
    if (!ParseStrictNumber(text.substr(0, colon), 0xFFFFFFFF, &address)) {
        return false;
    }
    if (colon != std::string::npos &&
        !ParseStrictNumber(text.substr(colon + 1), 0xFFFFFFFF, &count)) {
        return false;
    }
    *breakpoint = RunnerBreakpoint{static_cast<uint32_t>(address), static_cast<uint32_t>(count)};
    return true;
}

bool ParseShowList(const std::string& text, std::vector<uint32_t>* addresses) {
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        uint64_t address = 0;
        if (!ParseStrictNumber(text.substr(start, comma - start), 0xFFF, &address)) {
            return false;
        }
        addresses->push_back(static_cast<uint32_t>(address));
        if (comma == std::string::npos) {
            return true;
        }
        start = comma + 1;
    }
}

} // namespace

bool ParseRunnerOptions(int argc, char** argv, RunnerOptions* options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto value = [&](std::string* text) {
            if (i + 1 >= argc) {
                *error = argument + " needs a value";
                return false;
            }
            *text = argv[++i];
            return true;
        };
        std::string text;
        if (argument == "--help" || argument == "-h") {
            options->help = true;
            return true;
        } else if (argument == "--extended") {
            options->extended = true;
        } else if (argument == "--steps") {
            if (!value(&text) || !ParseStrictNumber(text, UINT64_MAX / 2, &options->steps)) {
                *error = error->empty()
                             ? "--steps needs a number of instructions, not \"" + text + "\""
                             : *error;
                return false;
            }
            options->haveSteps = true;
        } else if (argument == "--time-ms") {
            uint64_t milliseconds = 0;
            if (!value(&text) ||
                !ParseStrictNumber(text, 1000ull * 3600 * 24 * 365, &milliseconds)) {
                *error = error->empty()
                             ? "--time-ms needs a number of milliseconds, not \"" + text + "\""
                             : *error;
                return false;
            }
            options->timeMs = static_cast<int64_t>(milliseconds);
        } else if (argument == "--break") {
            RunnerBreakpoint breakpoint{};
            if (!value(&text) || !ParseBreakpoint(text, &breakpoint)) {
                *error = error->empty() ? "--break needs ADDR or ADDR:COUNT, not \"" + text + "\""
                                        : *error;
                return false;
            }
            options->breakpoints.push_back(breakpoint);
        } else if (argument == "--show") {
            if (!value(&text) || !ParseShowList(text, &options->showAddresses)) {
                *error =
                    error->empty()
                        ? "--show needs data addresses 0x000-0xFFF separated by commas, not \"" +
                              text + "\""
                        : *error;
                return false;
            }
        } else if (argument.size() > 1 && argument[0] == '-') {
            *error = "unknown option " + argument;
            return false;
        } else if (options->hexFile.empty()) {
            options->hexFile = argument;
        } else {
            *error = "only one program file can be run, got \"" + options->hexFile + "\" and \"" +
                     argument + "\"";
            return false;
        }
    }
    if (options->hexFile.empty()) {
        *error = "no program file given";
        return false;
    }
    if (options->haveSteps && !options->breakpoints.empty()) {
        *error = "--steps and --break cannot be combined: single steps do not consult breakpoints";
        return false;
    }
    if (!options->haveSteps && options->breakpoints.empty() && options->timeMs < 0) {
        *error = "nothing would end the run: give --steps, --break or --time-ms";
        return false;
    }
    return true;
}

} // namespace pemsim_run
