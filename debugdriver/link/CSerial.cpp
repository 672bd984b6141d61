/*
 * Drives a serial port through a termios file descriptor that is opened non-blocking, and does
 * every wait with poll against a per-transfer deadline. Open resolves the device path, claims the
 * terminal exclusively, applies the settings stored by SetConfig and flushes both queues. Close
 * releases the claim and the descriptor. Read and Write move at most kQueueBytes per call while
 * holding the access mutex, and they store a text in errorText_ on failure. Failures of system
 * calls are reported with an operation name and the strerror text.
 */
#include "debugdriver/link/CSerial.h"

#include "common/TextUtil.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Maps only the listed rates. Any other rate gives B0, which ApplyLineSettings refuses with
// EINVAL.
speed_t SpeedFor(int baudRate) {
    switch (baudRate) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 921600:
        return B921600;
    default:
        return B0;
    }
}

// Clamps to 0 once the deadline has passed, so poll returns at once instead of receiving a
// negative timeout, which would mean waiting without limit.
int RemainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

std::string Plural(const char* format, size_t done, size_t requested) {
    return zelt::Format(format, static_cast<int>(done), static_cast<int>(requested));
}

} // namespace

CSerial::~CSerial() {
    // Closing in the destructor releases the exclusive claim along with the descriptor.
    Close();
}

std::string CSerial::DevicePathFor(int portIndex) {
    // COM numbering starts at 1 while portIndex starts at 0, so index 2 looks up the variable
    // ending in COM3.
    const std::string variable = zelt::Format("ZELTM16_COM%d", portIndex + 1);
    const char* path = std::getenv(variable.c_str());
    // An unset or empty variable falls back to the tty path, e.g. index 2 gives /dev/ttyS2.
    if (path && *path)
        return path;
    return zelt::Format("/dev/ttyS%d", portIndex);
}

// Always returns false, so callers can return its result directly.
bool CSerial::FailCall(const char* operation, int error) {
    errorText_ =
        zelt::Format("'%s' failed with the following error: %s", operation, std::strerror(error));
    return false;
}

bool CSerial::SetConfig(const SerialConfig& config, bool apply) {
    config_ = config;
    // On a closed port, or with apply false, the settings wait for the next Open and success is
    // reported.
    if (apply && IsOpen())
        return ApplyLineSettings();
    return true;
}

bool CSerial::ApplyLineSettings() {
    termios settings{};
    if (tcgetattr(fd_, &settings) != 0)
        return FailCall("SetCommState", errno);
    // Starts from the current attributes and makes the line raw: no echo, no line editing, no
    // character translation.
    cfmakeraw(&settings);
    const speed_t speed = SpeedFor(config_.baudRate);
    if (speed == B0)
        return FailCall("SetCommState", EINVAL);
    cfsetispeed(&settings, speed);
    cfsetospeed(&settings, speed);
    settings.c_cflag |= CLOCAL | CREAD;
    // Clears size, parity and stop bits before setting them, so bits from the previous attributes
    // cannot survive.
    settings.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
    // Any dataBits value other than 7 gives 8 bits.
    settings.c_cflag |= config_.dataBits == 7 ? CS7 : CS8;
    // Parity 1 gives odd, 2 gives even, and any other value leaves parity off.
    if (config_.parity == 1)
        settings.c_cflag |= PARENB | PARODD;
    else if (config_.parity == 2)
        settings.c_cflag |= PARENB;
    // Only stopBits 2 selects two stop bits; every other value gives one.
    if (config_.stopBits == 2)
        settings.c_cflag |= CSTOPB;
    if (config_.parityCheck)
        settings.c_iflag |= INPCK;
    // Reads are paced by poll(); the line itself never blocks.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (tcsetattr(fd_, TCSANOW, &settings) != 0)
        return FailCall("SetCommState", errno);
    return true;
}

bool CSerial::Open() {
    // Any descriptor still open is closed first, so opening again with a new configuration
    // switches ports.
    Close();
    const std::string path = DevicePathFor(config_.portIndex);
    // O_NOCTTY keeps the port from becoming the controlling terminal. O_NONBLOCK makes open, read
    // and write return instead of blocking, and all waiting is left to poll.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FailCall("OpenCom", errno);
    // Not shared: a second opener of the same port is refused.
    if (ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY) {
        // errno is saved before close, which may overwrite it. ENOTTY is let through above, so a
        // path without the claim is still used.
        const int error = errno;
        ::close(fd);
        return FailCall("OpenCom", error);
    }
    fd_ = fd;
    if (!ApplyLineSettings()) {
        const std::string reason = errorText_;
        // fd_ is already set at this point, so Close also releases the claim on the half-opened
        // port.
        Close();
        errorText_ = reason;
        return false;
    }
    // Drops anything that was queued before the settings took effect.
    tcflush(fd_, TCIOFLUSH);
    return true;
}

void CSerial::Close() {
    std::lock_guard<std::mutex> lock(access_);
    if (fd_ < 0)
        return;
    tcflush(fd_, TCIOFLUSH);
    // The exclusive claim would otherwise outlive us while another process
    // (a virtual board) keeps the terminal open, and refuse the next session.
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

void CSerial::PurgeAfterFailure() {
    tcflush(fd_, TCIOFLUSH);
}

bool CSerial::Read(uint8_t* buffer, size_t count) {
    if (fd_ < 0 || !buffer)
        return false;
    // Requests above kQueueBytes are cut to 1024 bytes, and success is then judged against the
    // shortened count.
    count = std::min<size_t>(count, kQueueBytes);
    std::lock_guard<std::mutex> lock(access_);
    size_t received = 0;
    // One deadline, transferWaitMs_ from now (2000 ms by default), bounds the whole read.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(transferWaitMs_);
    while (received < count) {
        // The whole transfer has its deadline; once bytes flow, a gap longer
        // than the read interval ends it with what came.
        const int wait = received == 0 ? RemainingMs(deadline)
                                       : std::min(RemainingMs(deadline), kReadIntervalMs);
        pollfd entry{fd_, POLLIN, 0};
        const int ready = poll(&entry, 1, wait);
        // After a signal, the wait starts again with only the time left until the deadline.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            FailCall("WaitForSingleObject", errno);
            PurgeAfterFailure();
            return false;
        }
        // A time-out before any byte arrives is a failure. After some bytes it only ends the loop,
        // and the short count is reported below.
        if (ready == 0) {
            if (received == 0) {
                errorText_ =
                    "The time-out interval elapsed, and the object's state is nonsignaled.";
                PurgeAfterFailure();
                return false;
            }
            break;
        }
        // A hang-up or error fails only when no data is readable; otherwise the data is read
        // first.
        if (entry.revents & (POLLHUP | POLLERR | POLLNVAL) && !(entry.revents & POLLIN)) {
            FailCall("ReadFile", EIO);
            PurgeAfterFailure();
            return false;
        }
        const ssize_t got = ::read(fd_, buffer + received, count - received);
        // EAGAIN after poll reported data sends the loop back to poll.
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // A read that returns zero bytes after poll reported data is reported as EIO.
        if (got <= 0) {
            FailCall("ReadFile", got < 0 ? errno : EIO);
            PurgeAfterFailure();
            return false;
        }
        received += static_cast<size_t>(got);
    }
    // e.g. 3 of 10 bytes and then a gap longer than 100 ms gives the text with 3 and 10. Unlike
    // the failures above, no flush follows.
    if (received < count) {
        errorText_ = Plural("Only %d byte<s> received, but %d requested.", received, count);
        return false;
    }
    return true;
}

bool CSerial::Write(const uint8_t* bytes, size_t count) {
    if (fd_ < 0 || !bytes)
        return false;
    count = std::min<size_t>(count, kQueueBytes);
    std::lock_guard<std::mutex> lock(access_);
    size_t written = 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(transferWaitMs_);
    while (written < count) {
        // Writes as much as the kernel queue takes, and a short write loops on with the rest
        // without waiting.
        const ssize_t sent = ::write(fd_, bytes + written, count - written);
        if (sent > 0) {
            written += static_cast<size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        // Only EAGAIN, or a write of zero bytes, goes on to the poll below.
        if (sent < 0 && errno != EAGAIN) {
            FailCall("WriteFile", errno);
            PurgeAfterFailure();
            return false;
        }
        pollfd entry{fd_, POLLOUT, 0};
        // Waits for room until the shared deadline. A time-out and a poll error both give the
        // time-out text.
        if (poll(&entry, 1, RemainingMs(deadline)) <= 0) {
            errorText_ = "The time-out interval elapsed, and the object's state is nonsignaled.";
            PurgeAfterFailure();
            return false;
        }
    }
    if (written < count) {
        errorText_ = Plural("Only %d byte<s> written, but %d requested.", written, count);
        return false;
    }
    return true;
}
