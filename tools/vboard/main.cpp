// vboard: a virtual emulator board and OTP writer on a pseudo-terminal or a
// local socket, for the debug driver's hardware paths without hardware.
#include "tools/vboard/CBoardLoader.h"
#include "tools/vboard/CBoardProtocol.h"
#include "tools/vboard/CChipList.h"
#include "tools/vboard/CViolationLog.h"
#include "tools/vboard/CVirtualBoard.h"
#include "tools/vboard/VboardOptions.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

namespace {

using vboard::FailMode;

// Applied only with --strict, and only when serving ended with status 0.
constexpr int kExitViolations = 3;

std::string ProgramPath() {
    std::error_code ignored;
    // Resolves the running program through /proc; on failure the error is ignored and the result
    // is empty.
    return std::filesystem::read_symlink("/proc/self/exe", ignored).string();
}

// The folder above the program's IDE/ folder.
std::string InstallationFolder() {
    // Two parent steps: /a/b/IDE/vboard gives /a/b.
    return std::filesystem::path(ProgramPath()).parent_path().parent_path().string();
}

// Set by SIGTERM and SIGINT; the serving loops end at their next wake-up.
volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int) {
    // The handler only stores to a sig_atomic_t flag; each serving loop checks it when its poll,
    // accept or read returns.
    stopRequested = 1;
}

// Without SA_RESTART, so that a blocking accept or poll returns at once.
void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// The session on one connection: bytes in, answers out, and the fault mode.
class CConnection {
public:
    // The fault's random bytes come from a generator seeded with --seed, so a garbage run repeats.
    CConnection(int fd, CBoardProtocol& protocol, const vboard::Options& options)
        : fd_(fd), protocol_(protocol), options_(options), random_(options.seed) {}

    // Serves until the peer goes away (false) or the fault drops the link (true).
    bool Serve(bool serialLink) {
        std::vector<uint8_t> input(4096);
        std::vector<uint8_t> output;
        bool hostGone = false;
        while (!stopRequested) {
            pollfd entry{fd_, POLLIN, 0};
            // Polls every 5 ms while babbling so the noise keeps coming; otherwise 200 ms bounds
            // how late a stop request is seen.
            const int timeout = Faulty() && options_.fail == FailMode::Garbage ? 5 : 200;
            const int ready = poll(&entry, 1, timeout);
            if (ready < 0 && errno == EINTR)
                continue;
            // These fault checks run on every wake-up, with data or without, once
            // RunningStatusReads has reached failAfter.
            if (Faulty())
                protocol_.ExcuseAbandonedSequences();
            // Drop returns true so the caller knows the fault ended the link.
            if (Faulty() && options_.fail == FailMode::Drop)
                return true;
            if (ready == 0) {
                if (Faulty() && options_.fail == FailMode::Garbage)
                    Babble();
                continue;
            }
            const ssize_t got = read(fd_, input.data(), input.size());
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (got <= 0) {
                // EndOfLink is reported once per disappearance; hostGone is cleared when data
                // arrives again.
                if (!hostGone) {
                    protocol_.EndOfLink();
                    hostGone = true;
                }
                // A pseudo-terminal whose other side closed: wait for the next opener.
                if (serialLink && (got == 0 || errno == EIO)) {
                    // Retries every 10 ms; a socket's end returns false instead.
                    usleep(10000);
                    continue;
                }
                return false;
            }
            hostGone = false;
            output.clear();
            // The protocol consumes the bytes even when the fault then withholds or scrambles its
            // answers.
            protocol_.Feed(input.data(), static_cast<size_t>(got), output);
            if (Faulty()) {
                // Silent discards the answers. Garbage keeps their length but randomizes each
                // byte, then adds babble.
                if (options_.fail == FailMode::Silent)
                    continue;
                if (options_.fail == FailMode::Garbage) {
                    for (uint8_t& byte : output)
                        byte = static_cast<uint8_t>(random_());
                    Babble();
                }
            }
            if (!WriteAll(output))
                return false;
        }
        return false;
    }

private:
    bool Faulty() const {
        // Busy is left to the loader and never makes the link faulty; with failAfter 0 a fault
        // starts at once.
        return options_.fail != FailMode::None && options_.fail != FailMode::Busy &&
               protocol_.RunningStatusReads() >= options_.failAfter;
    }

    void Babble() {
        // Between 1 and 16 random bytes; a failed write is ignored.
        std::vector<uint8_t> noise(1 + random_() % 16);
        for (uint8_t& byte : noise)
            byte = static_cast<uint8_t>(random_());
        WriteAll(noise);
    }

    bool WriteAll(const std::vector<uint8_t>& bytes) {
        // Loops over partial writes. On EAGAIN it waits up to 100 ms for room and tries again; any
        // other error or a zero-byte write returns false.
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t sent = write(fd_, bytes.data() + done, bytes.size() - done);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent < 0 && errno == EAGAIN) {
                pollfd entry{fd_, POLLOUT, 0};
                poll(&entry, 1, 100);
                continue;
            }
            if (sent <= 0)
                return false;
            done += static_cast<size_t>(sent);
        }
        return true;
    }

    int fd_;
    CBoardProtocol& protocol_;
    const vboard::Options& options_;
    std::mt19937 random_;
};

CBoardProtocol::Identity IdentityOf(const std::string& kind) {
    // An unknown kind falls to Kind2, the default answer.
    if (kind == "1")
        return CBoardProtocol::Identity::Kind1;
    if (kind == "unconfigured")
        return CBoardProtocol::Identity::Unconfigured;
    return CBoardProtocol::Identity::Kind2;
}

int ServeSerial(CBoardProtocol& protocol, const vboard::Options& options) {
    // The master end is the board's side; its slave path is what the driver opens.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::fprintf(stderr, "vboard: cannot open a pseudo-terminal: %s\n", std::strerror(errno));
        return 2;
    }
    const char* name = ptsname(master);
    if (!name) {
        std::fprintf(stderr, "vboard: no pseudo-terminal name: %s\n", std::strerror(errno));
        return 2;
    }
    const std::string path = name;
    // Holding the terminal open keeps it alive between the driver's sessions;
    // raw mode keeps the line discipline from echoing or translating bytes.
    const int keeper = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings{};
    if (keeper < 0 || tcgetattr(keeper, &settings) != 0) {
        std::fprintf(stderr, "vboard: cannot set up %s: %s\n", path.c_str(), std::strerror(errno));
        return 2;
    }
    cfmakeraw(&settings);
    tcsetattr(keeper, TCSANOW, &settings);
    // The path is the first line on standard output and is flushed at once, so a script reading it
    // need not wait for the program to exit.
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);
    CConnection connection(master, protocol, options);
    // The result is not used: after serving, 0 is returned whether a fault dropped the link or a
    // signal stopped it.
    connection.Serve(true);
    close(keeper);
    close(master);
    return 0;
}

int ServeUsb(CBoardProtocol& protocol, const vboard::Options& options) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating NUL, so a path filling the whole field is
    // refused.
    if (options.usbPath.size() >= sizeof address.sun_path) {
        std::fprintf(stderr, "vboard: socket path too long: %s\n", options.usbPath.c_str());
        return 2;
    }
    std::memcpy(address.sun_path, options.usbPath.c_str(), options.usbPath.size() + 1);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A socket left by an earlier board is replaced; any other file is kept.
    struct stat existing {};
    if (lstat(options.usbPath.c_str(), &existing) == 0 && S_ISSOCK(existing.st_mode))
        unlink(options.usbPath.c_str());
    if (listener < 0 ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 1) != 0) {
        std::fprintf(stderr, "vboard: cannot listen on %s: %s\n", options.usbPath.c_str(),
                     std::strerror(errno));
        return 2;
    }
    std::printf("%s\n", options.usbPath.c_str());
    std::fflush(stdout);
    // The board (and its identity once configured) outlives each connection.
    vboard::Options current = options;
    while (!stopRequested) {
        // Any accept error other than an interrupt ends serving.
        const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // The connection keeps a reference to current, so clearing its fault mode below applies
        // from the next connection on.
        CConnection connection(client, protocol, current);
        const bool dropped = connection.Serve(false);
        close(client);
        // A dropped link comes back healthy for the next connection.
        if (dropped)
            current.fail = FailMode::None;
    }
    close(listener);
    // The socket file is removed on the way out.
    unlink(options.usbPath.c_str());
    return 0;
}

// The chip's row of the installation's chip list; false with the exit status.
bool LookUpChip(const vboard::Options& options, CVirtualBoard::Setup& setup, int& status) {
    // Without --chip the Setup defaults stand: 16 KiB of program, no ADC and the core
    // instructions.
    if (options.chip.empty())
        return true;
    CChipList chips;
    std::string error;
    // The chip list is found from the program's own path.
    const std::string path = CChipList::InstalledPath(ProgramPath());
    if (!chips.Load(path, error)) {
        std::fprintf(stderr, "vboard: %s\n", error.c_str());
        status = 2;
        return false;
    }
    const std::optional<ChipRow> chip = chips.Find(options.chip);
    if (!chip) {
        std::fprintf(stderr, "vboard: unknown chip %s (not in %s)\n", options.chip.c_str(),
                     path.c_str());
        status = 1;
        return false;
    }
    setup.programSize = chip->programBytes;
    setup.adcAddress = chip->adcAddress;
    setup.adcChannels = chip->adcChannels;
    setup.extendedInstructions = chip->Extended();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // With SIGPIPE ignored, writing to a closed socket fails with an error that WriteAll reports,
    // instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    CatchStopSignals();
    vboard::Options options;
    std::string error;
    if (!vboard::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "vboard: %s\nTry 'vboard --help'.\n", error.c_str());
        return 1;
    }
    if (options.help) {
        std::fputs(vboard::HelpText().c_str(), stdout);
        return 0;
    }
    CVirtualBoard::Setup setup;
    setup.chip = options.chip;
    int status = 0;
    if (!LookUpChip(options, setup, status))
        return status;
    // Applied after the lookup, so --extended or --no-extended overrides the chip's family.
    if (options.extended)
        setup.extendedInstructions = *options.extended;
    setup.otpFile = options.otpFile;
    setup.rate = options.rate;
    setup.corruptRead = options.corruptRead;
    if (!options.signal.empty()) {
        if (!setup.signal.Parse(options.signal, error)) {
            std::fprintf(stderr, "vboard: %s\n", error.c_str());
            return 1;
        }
        setup.hasSignal = true;
    }
    // Seed and rate are set even without --signal; they matter only when the feeder runs.
    setup.signal.SetSeed(options.seed);
    setup.signal.SetRate(options.rate);
    // The board owns the setup from here on; its threads start in Start.
    CVirtualBoard board(std::move(setup));
    if (!board.Start(error)) {
        std::fprintf(stderr, "vboard: %s\n", error.c_str());
        return 2;
    }
    CViolationLog log(stderr);
    // Without --fpga the folder is Cfg/Fpga under the installation folder.
    const std::string fpga =
        options.fpgaFolder.empty() ? InstallationFolder() + "/Cfg/Fpga" : options.fpgaFolder;
    CBoardLoader loader(log, fpga, options.chip);
    // Busy is handled by the loader alone, which answers one configuration request with busy.
    loader.SetBusyOnce(options.fail == FailMode::Busy);
    CBoardProtocol protocol(
        board, options.serial ? CBoardProtocol::Link::Serial : CBoardProtocol::Link::Usb,
        IdentityOf(options.kind), loader, log);
    status = options.serial ? ServeSerial(protocol, options) : ServeUsb(protocol, options);
    // Any violation is summed up on standard error. Only --strict turns a clean exit into 3, and a
    // status of 2 is kept.
    if (log.Count() > 0) {
        std::fprintf(stderr, "vboard: %llu protocol violation(s)\n",
                     static_cast<unsigned long long>(log.Count()));
        if (options.strict && status == 0)
            status = kExitViolations;
    }
    return status;
}
