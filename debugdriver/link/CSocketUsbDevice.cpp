/*
 * Implements the device interface over a connected local stream socket. It uses non-blocking send
 * and recv and waits with poll, so each Read and Write is bounded by its own timeout from
 * SetTimeouts. A stalled transfer returns kOk with the partial count in moved, which leaves the
 * shortfall for the USB layer to judge. A closed peer or a socket error gives kIoError. Close,
 * Read, Write, Purge and SetTimeouts return kInvalidHandle on a closed device.
 */
#include "debugdriver/link/CSocketUsbDevice.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until the socket is ready for `events`; false on time-out or error.
bool WaitReady(int socket, short events, Clock::time_point deadline) {
    while (true) {
        pollfd entry{socket, events, 0};
        const int ready = poll(&entry, 1, RemainingMs(deadline));
        if (ready > 0)
            return true;
        // A time-out (0), or any error other than EINTR, ends the wait. EINTR polls again with the
        // time that is left.
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

uint32_t CSocketUsbDevice::Open(int index) {
    // Only index 0 can be found, so opening indexes 1 and up fails at once.
    if (index != 0)
        return kDeviceNotFound;
    Close();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path and its terminating zero must fit in sun_path; a longer path is reported as not
    // found.
    if (path_.size() >= sizeof address.sun_path)
        return kDeviceNotFound;
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return kDeviceNotOpened;
    // A missing or refused socket reports not found, like an absent device.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return kDeviceNotFound;
    }
    socket_ = fd;
    return kOk;
}

uint32_t CSocketUsbDevice::Close() {
    if (socket_ < 0)
        return kInvalidHandle;
    ::close(socket_);
    socket_ = -1;
    return kOk;
}

uint32_t CSocketUsbDevice::Read(uint8_t* buffer, size_t count, size_t& moved) {
    // moved is reset first, so a caller sees 0 on every early return.
    moved = 0;
    if (socket_ < 0)
        return kInvalidHandle;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(readTimeoutMs_);
    while (moved < count) {
        // MSG_DONTWAIT makes recv return at once; waiting happens only in WaitReady, against the
        // deadline computed above.
        const ssize_t got = recv(socket_, buffer + moved, count - moved, MSG_DONTWAIT);
        if (got > 0) {
            moved += static_cast<size_t>(got);
            continue;
        }
        if (got == 0)
            return kIoError; // the board went away
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return kIoError;
        // A time-out is no error: the count tells the caller what came.
        if (!WaitReady(socket_, POLLIN, deadline))
            return kOk;
    }
    return kOk;
}

uint32_t CSocketUsbDevice::Write(const uint8_t* bytes, size_t count, size_t& moved) {
    moved = 0;
    if (socket_ < 0)
        return kInvalidHandle;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(writeTimeoutMs_);
    while (moved < count) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE, which would
        // end the process by default.
        const ssize_t sent =
            send(socket_, bytes + moved, count - moved, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) {
            moved += static_cast<size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return kIoError;
        if (!WaitReady(socket_, POLLOUT, deadline))
            return kOk;
    }
    return kOk;
}

uint32_t CSocketUsbDevice::Purge(uint32_t mask) {
    if (socket_ < 0)
        return kInvalidHandle;
    // Only received data is dropped. A transmit purge does nothing here and still returns kOk.
    if (mask & kPurgeRx) {
        uint8_t discard[512];
        // Reads 512 bytes at a time until nothing is waiting; data that arrives afterwards is
        // kept.
        while (recv(socket_, discard, sizeof discard, MSG_DONTWAIT) > 0) {
        }
    }
    return kOk;
}

// The new timeouts apply to later transfers only, because each transfer computes its deadline when
// it starts.
uint32_t CSocketUsbDevice::SetTimeouts(int readMs, int writeMs) {
    if (socket_ < 0)
        return kInvalidHandle;
    readTimeoutMs_ = readMs;
    writeTimeoutMs_ = writeMs;
    return kOk;
}
