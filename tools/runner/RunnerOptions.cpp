/*
 * Parses the pemsim-run command line into RunnerOptions. ParseRunnerOptions walks argv once and
 * hands each option's value to a strict parser for numbers, breakpoints, cell references,
 * expectations or lists. It stops at the first error with a message, then rejects combinations of
 * options that cannot be run. Symbols and labels are only checked for their form here; their
 * addresses come later from the debug file. ParseStrictNumber underlies every integer value.
 */
#include "tools/runner/RunnerOptions.h"

#include <cctype>
#include <cstdlib>

namespace pemsim_run {

// Printed for --help, and after any command-line error.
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
    "                       address ADDR (or a label of the debug file) stops it,\n"
    "                       on its COUNT-th arrival (default 1); may be given\n"
    "                       several times\n"
    "  --time-ms N          stop the run (or the steps) after N milliseconds with\n"
    "                       TargetStop from a second thread; with --break it is a\n"
    "                       time limit for reaching the breakpoint\n"
    "\n"
    "Other options:\n"
    "  --show LIST          data addresses to print, comma-separated, e.g.\n"
    "                       --show 0x000,0x001,0xF80\n"
    "  --extended           enable the extended instructions (MOVFF, LFSR, BC, ...)\n"
    "  --disassemble        print the program as assembler text (labels and register\n"
    "                       names from the debug file) instead of running it\n"
    "  --help               this text\n"
    "\n"
    "Firmware tests:\n"
    "  --expect CELL=VALUE  after the run, the data cell must hold VALUE; may be\n"
    "                       given several times, every mismatch is printed\n"
    "  --cod FILE           the debug file whose symbols CELL and --break may name\n"
    "                       (default: PROGRAM with .cod, when it exists)\n"
    "  --adc FILE           feed the chip's 24-bit ADC result from FILE: one code\n"
    "                       per line, or a time in seconds and a code per line\n"
    "  --adc-rate HZ        samples per second of a FILE without times (default 10)\n"
    "  --chip NAME          the chip whose ADC result address --adc writes (QX101)\n"
    "  --clock HZ           oscillator frequency; one instruction cycle is four\n"
    "                       periods (default 4000000)\n"
    "  --junit FILE         write a JUnit XML report: one test case per --expect\n"
    "  --trace FILE.vcd     write the --trace-cells as a Value Change Dump whose\n"
    "                       time unit is one instruction cycle\n"
    "  --trace-cells LIST   cells to trace, comma-separated; PC is the program\n"
    "                       counter\n"
    "\n"
    "A CELL is a data address 0x000-0xFFF or a symbol of the debug file (W, STATUS\n"
    "and BSR are always known), optionally followed by :N for a value of N bytes\n"
    "(1 to 8, low byte first) or :Nbe (high byte first), e.g. COUNT:2=0x1234.\n"
    "--adc and --trace run one instruction at a time (as --steps does).\n"
    "\n"
    "Numbers are decimal, 0x-prefixed hexadecimal or h-suffixed hexadecimal.\n"
    "A SLEEP ends the run: nothing in the simulator wakes the core.\n"
    "\n"
    "Exit status: 0 the run ended as asked (steps done, breakpoint reached, time\n"
    "up without --break, or the core went to sleep); 1 it ended on an unknown\n"
    "instruction or the time ran out before the breakpoint; 2 bad command line\n"
    "or an unknown symbol; 3 the program, debug, stimulus or report file cannot\n"
    "be read or written; 4 the simulator cannot be loaded; 5 the run ended as\n"
    "asked but an --expect failed.\n";

bool ParseStrictNumber(const std::string& text, uint64_t limit, uint64_t* value) {
    std::string digits = text;
    int base = 10;
    // The prefix needs at least one digit after it. "0x" alone falls through to base 10 and fails
    // on the 'x'.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits = digits.substr(2);
        base = 16;
    } else if (digits.size() > 1 && (digits.back() == 'h' || digits.back() == 'H')) {
        digits.pop_back();
        base = 16;
    }
    // Sixteen digits are enough for any 64-bit value in hex. In decimal, the same cap keeps values
    // below 10^16 whatever `limit` is.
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
        // With at most 16 digits the product cannot pass 2^64−1 in either base, so the check only
        // has to enforce `limit`. Example: with limit 0xFFF, "0x1000" fails at its fourth digit.
        result = result * base + static_cast<uint64_t>(digit);
        if (result > limit) {
            return false;
        }
    }
    *value = result;
    return true;
}

namespace {

// A symbol must not start with a digit (so "0x1000" is not a symbol) and otherwise holds letters,
// digits, '_', '.' and '?'. A leading '.' or '?' is allowed.
bool IsSymbolText(const std::string& text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    for (const char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '?') {
            return false;
        }
    }
    return true;
}

// When ADDR is not a number it is kept as a label, and the address stays 0 until ResolveLabel
// runs. COUNT defaults to 1 and may be 0. "5:" and "A:1:2" fail because the text after the first
// colon must be a whole number.
bool ParseBreakpoint(const std::string& text, RunnerBreakpoint* breakpoint) {
    const size_t colon = text.find(':');
    uint64_t address = 0;
    uint64_t count = 1;
    const std::string where = text.substr(0, colon);
    std::string label;
    if (!ParseStrictNumber(where, 0xFFFFFFFF, &address)) {
        if (!IsSymbolText(where)) {
            return false;
        }
        label = where;
    }
    if (colon != std::string::npos &&
        !ParseStrictNumber(text.substr(colon + 1), 0xFFFFFFFF, &count)) {
        return false;
    }
    *breakpoint =
        RunnerBreakpoint{static_cast<uint32_t>(address), static_cast<uint32_t>(count), label};
    return true;
}

bool ParseCount(const std::string& text, CellRef* cell) {
    std::string digits = text;
    // ":2be" means 2 bytes, high byte first. A bare "be" is too short to be a suffix and then
    // fails as a number.
    if (digits.size() > 2 && digits.compare(digits.size() - 2, 2, "be") == 0) {
        cell->bigEndian = true;
        digits.resize(digits.size() - 2);
    }
    uint64_t bytes = 0;
    // Byte counts are limited to 1 through 8; zero is refused separately because the limit only
    // caps the top.
    if (!ParseStrictNumber(digits, 8, &bytes) || bytes == 0) {
        return false;
    }
    cell->bytes = static_cast<uint8_t>(bytes);
    return true;
}

// VALUE of --expect: an unsigned number, or a negative decimal stored in the
// cell's bytes as two's complement.
bool ParseExpectedValue(const std::string& text, uint8_t bytes, uint64_t* value) {
    // The largest value the cell holds, e.g. 0xFFFF for 2 bytes. Eight bytes are special-cased
    // because a 64-bit shift is undefined.
    const uint64_t limit = bytes >= 8 ? UINT64_MAX : (uint64_t{1} << (8 * bytes)) - 1;
    if (!text.empty() && text[0] == '-') {
        uint64_t magnitude = 0;
        // The magnitude may reach half the range plus one: with 1 byte, -128 is accepted and -129
        // is refused.
        if (!ParseStrictNumber(text.substr(1), limit / 2 + 1, &magnitude)) {
            return false;
        }
        *value = (~magnitude + 1) & limit;
        return true;
    }
    return ParseStrictNumber(text, limit, value);
}

// The text is split at the first '='. The value is checked against the cell's width, so
// "COUNT:2=0x1234" fits but "COUNT=0x1234" does not. PC cells are refused.
bool ParseExpectation(const std::string& text, Expectation* expectation) {
    const size_t equals = text.find('=');
    return equals != std::string::npos &&
           ParseCellRef(text.substr(0, equals), &expectation->cell) &&
           !expectation->cell.programCounter &&
           ParseExpectedValue(text.substr(equals + 1), expectation->cell.bytes,
                              &expectation->value);
}

// An empty item, as in "a,,b" or a trailing comma, fails in ParseCellRef. For the last item
// `comma` is npos, and substr clamps the length to the rest of the text.
bool ParseCellList(const std::string& text, std::vector<CellRef>* cells) {
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        CellRef cell;
        if (!ParseCellRef(text.substr(start, comma - start), &cell)) {
            return false;
        }
        cells->push_back(cell);
        if (comma == std::string::npos) {
            return true;
        }
        start = comma + 1;
    }
}

// The whole text must be consumed by strtod. NaN fails the comparison, and zero, negative values
// and values above `limit` are refused.
bool ParsePositiveDecimal(const std::string& text, double limit, double* value) {
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (text.empty() || end == nullptr || *end != '\0' || !(parsed > 0 && parsed <= limit)) {
        return false;
    }
    *value = parsed;
    return true;
}

// Uses the same comma splitting as ParseCellList, but each item must be a plain number up to
// 0xFFF; symbols are not allowed.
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

bool ParseCellRef(const std::string& text, CellRef* cell) {
    *cell = CellRef{};
    cell->text = text;
    const size_t colon = text.find(':');
    const std::string where = text.substr(0, colon);
    if (colon != std::string::npos && !ParseCount(text.substr(colon + 1), cell)) {
        return false;
    }
    // Only "PC" and "pc" name the program counter, and only without a suffix: "PC:3" is refused.
    // The 3 bytes size its hex display.
    if (where == "PC" || where == "pc") {
        cell->programCounter = true;
        cell->bytes = 3;
        return colon == std::string::npos;
    }
    uint64_t address = 0;
    // Anything that is not a number up to 0xFFF is tried as a symbol. "0x1000" fails both tests
    // because it starts with a digit.
    if (!ParseStrictNumber(where, 0xFFF, &address)) {
        cell->symbol = where;
        return IsSymbolText(where);
    }
    // Example: "0xFFF:2" gives 0xFFF + 2 = 0x1001, which is above 0x1000 and is refused.
    if (address + cell->bytes > 0x1000) {
        return false;
    }
    cell->address = static_cast<uint32_t>(address);
    return true;
}

bool ParseRunnerOptions(int argc, char** argv, RunnerOptions* options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Consumes the next argument by advancing `i`. Its own message survives because every
        // caller below keeps a non-empty `error`, so `error` must be empty on entry.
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
            // --help returns at once, which ignores the remaining arguments and skips the checks
            // at the end.
            options->help = true;
            return true;
        } else if (argument == "--extended") {
            options->extended = true;
        } else if (argument == "--disassemble") {
            options->disassemble = true;
        } else if (argument == "--steps") {
            // "--steps 0" is accepted and still sets haveSteps.
            if (!value(&text) || !ParseStrictNumber(text, UINT64_MAX / 2, &options->steps)) {
                *error = error->empty()
                             ? "--steps needs a number of instructions, not \"" + text + "\""
                             : *error;
                return false;
            }
            options->haveSteps = true;
        } else if (argument == "--time-ms") {
            uint64_t milliseconds = 0;
            // The limit is one year of milliseconds. Because of it the value always fits int64_t,
            // and -1 stays reserved for "no limit".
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
            // Each --break adds one more breakpoint. Repeated --show and --trace-cells options
            // likewise extend their lists.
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
        } else if (argument == "--expect") {
            Expectation expectation;
            if (!value(&text) || !ParseExpectation(text, &expectation)) {
                *error = error->empty() ? "--expect needs CELL=VALUE with a value that fits the "
                                          "cell, not \"" +
                                              text + "\""
                                        : *error;
                return false;
            }
            options->expectations.push_back(expectation);
        } else if (argument == "--trace-cells") {
            if (!value(&text) || !ParseCellList(text, &options->traceCells)) {
                *error = error->empty()
                             ? "--trace-cells needs cells separated by commas, not \"" + text + "\""
                             : *error;
                return false;
            }
        } else if (argument == "--adc-rate") {
            if (!value(&text) || !ParsePositiveDecimal(text, 1e9, &options->adcRate)) {
                *error = error->empty()
                             ? "--adc-rate needs samples per second above 0, not \"" + text + "\""
                             : *error;
                return false;
            }
        } else if (argument == "--clock") {
            // main divides by clockHz to get simulated milliseconds, so the value is never zero.
            // At 4 Hz, one instruction cycle lasts one second.
            if (!value(&text) || !ParseStrictNumber(text, 1000000000000ull, &options->clockHz) ||
                options->clockHz < 4) {
                *error = error->empty()
                             ? "--clock needs a frequency in Hz of at least 4, not \"" + text + "\""
                             : *error;
                return false;
            }
        } else if (argument == "--cod" || argument == "--adc" || argument == "--chip" ||
                   argument == "--junit" || argument == "--trace") {
            // An empty value is refused just like a missing one. A repeated option overwrites the
            // earlier value.
            if (!value(&text) || text.empty()) {
                *error = error->empty() ? argument + " needs a value" : *error;
                return false;
            }
            std::string* target = argument == "--cod"     ? &options->codFile
                                  : argument == "--adc"   ? &options->adcFile
                                  : argument == "--chip"  ? &options->chip
                                  : argument == "--junit" ? &options->junitFile
                                                          : &options->traceFile;
            *target = text;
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
    // Nothing is run with --disassemble, so the checks for a run are skipped and run options are
    // ignored.
    if (options->disassemble) {
        return true;
    }
    if (options->haveSteps && !options->breakpoints.empty()) {
        *error = "--steps and --break cannot be combined: single steps do not consult breakpoints";
        return false;
    }
    if (!options->adcFile.empty() && options->chip.empty()) {
        *error = "--adc needs --chip: the chip decides where its ADC result lies";
        return false;
    }
    if (options->traceFile.empty() != options->traceCells.empty()) {
        *error = "--trace and --trace-cells go together";
        return false;
    }
    // A negative timeMs means no --time-ms was given. --adc or --trace alone does not end a run.
    if (!options->haveSteps && options->breakpoints.empty() && options->timeMs < 0) {
        *error = "nothing would end the run: give --steps, --break or --time-ms";
        return false;
    }
    return true;
}

} // namespace pemsim_run
