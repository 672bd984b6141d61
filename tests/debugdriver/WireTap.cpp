/*
 * Sits between the driver and a virtual board, copying bytes both ways on a background thread and
 * recording what the driver sends so a test can inspect it. For the USB link, the constructor
 * binds a Unix socket in the given folder. The thread then accepts driver connections one after
 * another and opens a fresh board connection for each. For the serial link, the constructor opens
 * a pseudo-terminal whose slave name becomes the host end, and the thread relays a single session.
 * Both paths share Relay, which appends driver bytes to sent_ under mutex_ and signals arrived_
 * for Take. A pipe written by the destructor is polled in every loop, so the thread can be woken
 * and joined.
 */
#include "WireTap.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

namespace driver_test {

namespace {

// snprintf cuts a path longer than sun_path and still ends it with a NUL, so an over-long path
// binds or connects to a shortened name.
sockaddr_un SocketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    return address;
}

// Raw mode turns off echo, line buffering and character translation so protocol bytes pass
// unchanged; on a descriptor that is not a terminal, tcgetattr fails and nothing is changed.
void MakeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) == 0) {
        cfmakeraw(&settings);
        tcsetattr(fd, TCSANOW, &settings);
    }
}

// Loops because write may send fewer bytes than asked; EINTR retries the same range, and any other
// error or a zero-byte write reports failure.
bool WriteAll(int fd, const uint8_t* bytes, size_t count) {
    while (count > 0) {
        const ssize_t sent = write(fd, bytes, count);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        count -= static_cast<size_t>(sent);
    }
    return true;
}

} // namespace

WireTap::WireTap(Link link, const std::string& boardEnd, const std::string& folder)
    : link_(link), boardEnd_(boardEnd) {
    // Both relay loops poll the read end of this pipe, and one byte written to it is how the
    // destructor stops the thread.
    if (pipe(wake_) != 0)
        throw std::runtime_error("pipe failed");
    if (link == Link::Usb) {
        hostEnd_ = folder + "/tap";
        const sockaddr_un address = SocketAddress(hostEnd_);
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A backlog of one matches the relay, which serves a single driver connection at a time.
        if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 1) != 0)
            throw std::runtime_error("the tap cannot listen on " + hostEnd_);
        thread_ = std::thread([this] { RelayUsb(); });
        return;
    }
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 || !ptsname(master_))
        throw std::runtime_error("the tap has no pseudo-terminal");
    hostEnd_ = ptsname(master_);
    // Keeping the slave side open keeps the terminal raw and held open while no driver has it
    // open.
    keeper_ = open(hostEnd_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    MakeRaw(keeper_);
    thread_ = std::thread([this] { RelaySerial(); });
}

// The stop byte must be written before join, since the thread blocks in poll with no timeout;
// descriptors are closed only once the thread no longer uses them.
WireTap::~WireTap() {
    const char stop = 's';
    if (write(wake_[1], &stop, 1) != 1)
        std::perror("wake the tap");
    thread_.join();
    for (const int fd : {listener_, master_, keeper_, wake_[0], wake_[1]})
        if (fd >= 0)
            close(fd);
    if (link_ == Link::Usb)
        unlink(hostEnd_.c_str());
}

std::vector<uint8_t> WireTap::Take(size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits up to thirty seconds for at least count bytes, then returns whatever has arrived, even
    // if fewer, and empties the buffer so the next Take sees only newer bytes.
    arrived_.wait_for(lock, std::chrono::seconds(30), [&] { return sent_.size() >= count; });
    std::vector<uint8_t> taken;
    taken.swap(sent_);
    return taken;
}

int WireTap::ConnectBoard() const {
    if (link_ == Link::Serial) {
        const int fd = open(boardEnd_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        MakeRaw(fd);
        return fd;
    }
    const sockaddr_un address = SocketAddress(boardEnd_);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void WireTap::RelayUsb() {
    while (true) {
        pollfd entries[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(entries, 2, -1) < 0 && errno == EINTR)
            continue;
        // A stop is checked before accept, so a pending stop wins over a waiting connection.
        if (entries[1].revents)
            return;
        const int host = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (host < 0)
            continue;
        // If the board cannot be reached, the driver connection is closed and the loop waits for
        // the next one.
        const int board = ConnectBoard();
        if (board >= 0) {
            Relay(host, board);
            close(board);
        }
        close(host);
    }
}

void WireTap::RelaySerial() {
    // The serial link relays one session; once either side ends, the thread exits.
    const int board = ConnectBoard();
    if (board < 0)
        return;
    Relay(master_, board);
    close(board);
}

void WireTap::Relay(int host, int board) {
    uint8_t buffer[4096];
    while (true) {
        pollfd entries[3] = {{host, POLLIN, 0}, {board, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(entries, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (entries[2].revents)
            return;
        if (entries[0].revents) {
            const ssize_t got = read(host, buffer, sizeof buffer);
            if (got <= 0)
                return;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Bytes are recorded before they are forwarded, so a woken Take sees them even if
                // the write to the board then fails.
                sent_.insert(sent_.end(), buffer, buffer + got);
            }
            arrived_.notify_all();
            if (!WriteAll(board, buffer, static_cast<size_t>(got)))
                return;
        }
        // Bytes from the board are forwarded to the driver but not recorded.
        if (entries[1].revents) {
            const ssize_t got = read(board, buffer, sizeof buffer);
            if (got <= 0 || !WriteAll(host, buffer, static_cast<size_t>(got)))
                return;
        }
    }
}

} // namespace driver_test
