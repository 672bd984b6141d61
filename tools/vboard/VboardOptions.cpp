/*
 * Turns vboard's command line into Options and supplies its usage text. ParseOptions walks the
 * arguments once, left to right: a flag either sets a field or takes the next argument as its
 * value, and a repeated flag overrides the earlier one. The first bad argument stops parsing with
 * a message in `error`. A line that is otherwise good must still name exactly one link unless help
 * was asked for. Fields not mentioned keep the defaults Options was built with.
 */
#include "tools/vboard/VboardOptions.h"

#include <cstdlib>

namespace vboard {
namespace {

bool ParseUnsigned(const std::string& text, uint64_t& value) {
    // A leading digit is required, so strtoull's acceptance of leading spaces and signs never
    // applies and "-1" cannot wrap to a huge value. The whole text must be consumed, so "12x"
    // fails.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    char* end = nullptr;
    value = std::strtoull(text.c_str(), &end, 10);
    return end && *end == '\0';
}

bool ParseFail(const std::string& text, Options& options) {
    // The count after a colon is read first: "garbage:5" faults after 5 polls, "drop" keeps the
    // default count, and "drop:" fails on the empty number.
    const size_t colon = text.find(':');
    const std::string mode = text.substr(0, colon);
    if (colon != std::string::npos && !ParseUnsigned(text.substr(colon + 1), options.failAfter))
        return false;
    if (mode == "drop")
        options.fail = FailMode::Drop;
    else if (mode == "garbage")
        options.fail = FailMode::Garbage;
    else if (mode == "silent")
        options.fail = FailMode::Silent;
    else if (mode == "busy")
        options.fail = FailMode::Busy;
    else
        return false;
    return true;
}

} // namespace

// Options is filled in place, so a failed parse may leave some fields already set.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Takes the following argument as the value by advancing i, so the loop does not see it as
        // a flag. At the end of the line it fails with a message naming the flag.
        const auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "missing value after " + argument;
                return false;
            }
            out = argv[++i];
            return true;
        };
        // Scratch for values that are converted before they are stored.
        std::string text;
        // --help is only recorded and parsing goes on, so a later bad argument still fails, but
        // the link check at the end is skipped.
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--serial") {
            options.serial = true;
        } else if (argument == "--usb") {
            if (!value(options.usbPath))
                return false;
        } else if (argument == "--chip") {
            if (!value(options.chip))
                return false;
        } else if (argument == "--kind") {
            if (!value(options.kind))
                return false;
            // Checked here so that IdentityOf in main only ever sees these three.
            if (options.kind != "1" && options.kind != "2" && options.kind != "unconfigured") {
                error = "--kind takes 1, 2 or unconfigured";
                return false;
            }
        } else if (argument == "--otp") {
            if (!value(options.otpFile))
                return false;
        } else if (argument == "--signal") {
            if (!value(options.signal))
                return false;
        } else if (argument == "--rate") {
            if (!value(text))
                return false;
            char* end = nullptr;
            // The whole text must convert: "1e3" gives 1000, "10hz" fails, and "nan" fails because
            // every comparison with it is false.
            options.rate = std::strtod(text.c_str(), &end);
            if (!end || *end || !(options.rate > 0 && options.rate <= 100000)) {
                error = "--rate takes samples per second, above 0 and at most 100000";
                return false;
            }
        } else if (argument == "--seed") {
            uint64_t seed = 0;
            if (!value(text) || !ParseUnsigned(text, seed)) {
                error = "--seed takes a whole number";
                return false;
            }
            // Only the low 32 bits are kept: 4294967297 becomes seed 1.
            options.seed = static_cast<uint32_t>(seed);
        } else if (argument == "--extended" || argument == "--no-extended") {
            // The last of these two flags wins; with neither, extended stays unset and the chip's
            // family decides.
            options.extended = argument == "--extended";
        } else if (argument == "--strict" || argument == "--no-strict") {
            // The same last-wins rule; strict is on by default.
            options.strict = argument == "--strict";
        } else if (argument == "--fpga") {
            if (!value(options.fpgaFolder))
                return false;
        } else if (argument == "--fail") {
            // One message covers a missing value and a bad mode or count.
            if (!value(text) || !ParseFail(text, options)) {
                error = "--fail takes drop, garbage, silent or busy, optionally followed by :N";
                return false;
            }
        } else if (argument == "--corrupt-read") {
            uint64_t address = 0;
            // Anything above 0xFFFFFF, the 24-bit program address range, is refused.
            if (!value(text) || !ParseUnsigned(text, address) || address > 0xFFFFFF) {
                error = "--corrupt-read takes a program address (a decimal number)";
                return false;
            }
            options.corruptRead = static_cast<uint32_t>(address);
        } else {
            error = "unknown argument: " + argument;
            return false;
        }
    }
    // With both links given, serial is true and the path is non-empty, so the two sides are equal
    // and the check fails. With neither given, both sides are false and it fails the same way.
    if (!options.help && options.serial == !options.usbPath.empty()) {
        error = "give exactly one of --serial and --usb PATH";
        return false;
    }
    return true;
}

// The raw string is returned as written, and main prints it unchanged for --help.
std::string HelpText() {
    return R"(Usage: vboard (--serial | --usb PATH) [options]

A virtual emulator board (or OTP writer) for the ZELTM16 IDE's debug driver.
It serves the board's byte protocol - identification, register frames,
configuration frames, status byte, ADC results, display RAM and hardware
breakpoints - and runs the downloaded code on the project's simulator core.

Links:
  --serial           Open a pseudo-terminal and print its path as the first
                     line on standard output. Point a COM port of the debug
                     settings at it with ZELTM16_COMn=PATH (n = port + 1).
  --usb PATH         Listen on the local socket PATH and print PATH as the
                     first line once listening. The driver's USB link uses
                     it when ZELTM16_USB_SOCKET=PATH is set. One connection
                     at a time; the next is accepted when it ends.

Board:
  --chip NAME        Chip part number (for example QX101): its family,
                     program memory size and ADC result address come from
                     the installation's chip list, Cfg/chips.tsv. A chip of
                     the ZELTMicro16C family executes the extended
                     instructions (MOVFF, LFSR, ...). Default: 16 KiB, the
                     core instructions and no ADC.
  --kind K           Identification answer: 1 (0x5F), 2 (0xF5, default) or
                     unconfigured (0x50 until the configuration frames
                     begin/data/mode/finish have been received).
  --fpga DIR         The folder whose ZELTExploit.cfg and configuration
                     files an unconfigured board expects to receive
                     (default: the installation's Cfg/Fpga).
  --extended         Execute the extended instructions whatever the chip.
  --no-extended      Execute the core instructions only, whatever the chip.
  --otp FILE         Be an OTP writer instead: a 16 KiB program memory kept
                     in FILE (created blank, all 0xFF), whose bits only go
                     from 1 to 0 when written. Nothing executes.

ADC signal (fed into the chip's 24-bit ADC result while the target runs):
  --signal SPEC      Comma-separated sum of components:
                       offset=V        a constant code
                       sine=AMP@HZ     a sine of amplitude AMP codes
                       noise=SIGMA     white Gaussian noise
                       drift=D         D codes per second
                       file=PATH       samples (numbers) from a text file,
                                       repeated
                     Codes are clamped to 24-bit two's complement.
  --rate HZ          Samples per second (default 10).
  --seed N           Seed of the noise, for reproducible runs (default 1).

Faults (for testing how the driver copes):
  --fail MODE[:N]    After N status polls of a running target (default 20):
                       drop     close the link (a serial board exits)
                       garbage  answer with random bytes, and babble
                       silent   stop answering
                     busy answers the first configuration request "busy".
  --corrupt-read A   Answer every read of program address A (decimal) with
                     the stored byte's bits inverted, as a bad memory cell
                     would: the driver's verify after a download must fail.

Checking:
  --strict           (the default) Check every byte the host sends against
                     the protocol: each command's function code, registers
                     and their order, constants, the link's special forms,
                     what must follow a command, and each configuration
                     frame's order, CRC and contents. A violation is written
                     to standard error with the offending bytes and counted;
                     the offending command is not executed or answered, as a
                     real board ignores garbage.
  --no-strict        Report violations the same way, but let them pass in
                     the exit status.

  --help             Show this text.

The board serves one host after another until it is stopped with SIGTERM
or SIGINT, or until a fault drops a serial link.

Exit status: 0 when the link ended normally, 1 on a bad command line or
an unknown chip, 2 when the link or the chip list could not be opened,
3 when the host broke the protocol (with --strict).
)";
}

} // namespace vboard
