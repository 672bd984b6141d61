// The command line of vboard and its --help text (the manual page is made
// from it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vboard {

enum class FailMode { None, Drop, Garbage, Silent, Busy };

struct Options {
    bool help = false;
    bool serial = false;
    std::string usbPath;
    std::string chip;
    std::string kind = "2"; // 1, 2 or unconfigured
    std::string otpFile;
    std::string signal;
    double rate = 10;
    uint32_t seed = 1;
    std::optional<bool> extended; // unset: the chip's family decides
    bool strict = true;
    std::string fpgaFolder; // empty: the installation's Cfg/Fpga
    FailMode fail = FailMode::None;
    uint64_t failAfter = 20;             // status polls of a running target before the fault
    std::optional<uint32_t> corruptRead; // program address read back with its bits inverted
};

// False with `error` for a bad command line.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

std::string HelpText();

} // namespace vboard
