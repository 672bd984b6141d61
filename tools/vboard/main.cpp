// vboard: a virtual emulator board and OTP writer on a pseudo-terminal or a
// local socket, for the debug driver's hardware paths without hardware.
#include "debugdriver/ChipTable.h"
#include "tools/vboard/CBoardProtocol.h"
#include "tools/vboard/CVirtualBoard.h"
#include "tools/vboard/VboardOptions.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

namespace {

using vboard::FailMode;

// The session on one connection: bytes in, answers out, and the fault mode.
class CConnection {
public:
    CConnection(int fd, CBoardProtocol& protocol, const vboard::Options& options)
        : fd_(fd), protocol_(protocol), options_(options), random_(options.seed) {}

    // Serves until the peer goes away (false) or the fault drops the link (true).
    bool Serve(bool serialLink) {
        std::vector<uint8_t> input(4096);
        std::vector<uint8_t> output;
        while (true) {
            pollfd entry{fd_, POLLIN, 0};
            const int timeout = Faulty() && options_.fail == FailMode::Garbage ? 5 : 200;
            const int ready = poll(&entry, 1, timeout);
            if (ready < 0 && errno == EINTR)
                continue;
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
                // A pseudo-terminal whose other side closed: wait for the next opener.
                if (serialLink && (got == 0 || errno == EIO)) {
                    usleep(10000);
                    continue;
                }
                return false;
            }
            output.clear();
            protocol_.Feed(input.data(), static_cast<size_t>(got), output);
            if (Faulty()) {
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
    }

private:
    bool Faulty() const {
        return options_.fail != FailMode::None && options_.fail != FailMode::Busy &&
               protocol_.RunningStatusReads() >= options_.failAfter;
    }

    void Babble() {
        std::vector<uint8_t> noise(1 + random_() % 16);
        for (uint8_t& byte : noise)
            byte = static_cast<uint8_t>(random_());
        WriteAll(noise);
    }

    bool WriteAll(const std::vector<uint8_t>& bytes) {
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
    if (kind == "1")
        return CBoardProtocol::Identity::Kind1;
    if (kind == "unconfigured")
        return CBoardProtocol::Identity::Unconfigured;
    return CBoardProtocol::Identity::Kind2;
}

int ServeSerial(CVirtualBoard& board, const vboard::Options& options) {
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
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);
    CBoardProtocol protocol(board, CBoardProtocol::Link::Serial, IdentityOf(options.kind));
    protocol.SetBusyOnce(options.fail == FailMode::Busy);
    CConnection connection(master, protocol, options);
    connection.Serve(true);
    close(keeper);
    close(master);
    return 0;
}

int ServeUsb(CVirtualBoard& board, const vboard::Options& options) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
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
    CBoardProtocol protocol(board, CBoardProtocol::Link::Usb, IdentityOf(options.kind));
    protocol.SetBusyOnce(options.fail == FailMode::Busy);
    vboard::Options current = options;
    while (true) {
        const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        CConnection connection(client, protocol, current);
        const bool dropped = connection.Serve(false);
        close(client);
        // A dropped link comes back healthy for the next connection.
        if (dropped)
            current.fail = FailMode::None;
    }
    close(listener);
    unlink(options.usbPath.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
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
    const driver::ChipInfo chip = driver::LookupChip(options.chip);
    setup.programSize = chip.programSize;
    setup.adcAddress = chip.adcAddress;
    setup.secondAdc = driver::HasSecondAdcChannel(options.chip);
    setup.extendedInstructions = options.extended;
    setup.otpFile = options.otpFile;
    setup.rate = options.rate;
    if (!options.signal.empty()) {
        if (!setup.signal.Parse(options.signal, error)) {
            std::fprintf(stderr, "vboard: %s\n", error.c_str());
            return 1;
        }
        setup.hasSignal = true;
    }
    setup.signal.SetSeed(options.seed);
    setup.signal.SetRate(options.rate);
    CVirtualBoard board(std::move(setup));
    if (!board.Start(error)) {
        std::fprintf(stderr, "vboard: %s\n", error.c_str());
        return 2;
    }
    return options.serial ? ServeSerial(board, options) : ServeUsb(board, options);
}
