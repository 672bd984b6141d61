// A recording peer between the driver and the virtual board: it relays every
// byte both ways over a real local socket (the virtual USB link) or a real
// pseudo-terminal (the serial link) and keeps what the driver sent, so that
// a test can compare the driver's bytes on the wire with frames written from
// the protocol.
//
// The relay runs on a thread of its own; Take is called by the test's thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace driver_test {

class WireTap {
public:
    enum class Link { Usb, Serial };

    // `boardEnd`: the board's socket path (USB) or pseudo-terminal (serial).
    // `folder`: where the USB tap puts its own socket.
    WireTap(Link link, const std::string& boardEnd, const std::string& folder);
    ~WireTap();
    WireTap(const WireTap&) = delete;
    WireTap& operator=(const WireTap&) = delete;

    // Where the driver connects: ZELTM16_USB_SOCKET or ZELTM16_COM1.
    const std::string& HostEnd() const { return hostEnd_; }

    // The bytes the driver sent since the last Take, once at least `count`
    // of them have passed (or after a generous deadline).
    std::vector<uint8_t> Take(size_t count);

private:
    void RelayUsb();
    void RelaySerial();
    // Moves bytes both ways until either side ends or the tap stops.
    void Relay(int host, int board);
    int ConnectBoard() const;

    Link link_;
    std::string boardEnd_;
    std::string hostEnd_;
    int listener_ = -1; // USB: where the driver connects
    int master_ = -1;   // serial: the driver's terminal, our side
    int keeper_ = -1;   // serial: holds the driver's terminal open and raw
    int wake_[2] = {-1, -1};
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<uint8_t> sent_;
    std::thread thread_;
};

} // namespace driver_test
