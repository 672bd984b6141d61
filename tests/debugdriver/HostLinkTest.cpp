// The host link's transports on real endpoints: the serial port on a real
// pseudo-terminal, the virtual USB device on a real local socket, and the
// byte channel's behaviour for each port type.
#include "common/StringTable.h"
#include "debugdriver/link/CHostLink.h"
#include "debugdriver/link/CSerial.h"
#include "debugdriver/link/FtdiChannels.h"
#include "debugdriver/link/USB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// A pseudo-terminal whose slave stands for COM1 while the object lives.
class FakeComPort {
public:
    // Opens the pseudo-terminal in raw mode and points ZELTM16_COM1 at its slave, so
    // CSerial::DevicePathFor(0) names that slave for as long as this object lives; it throws if no
    // pseudo-terminal can be made.
    FakeComPort() {
        char name[256] = {};
        termios raw{};
        // Raw mode passes bytes such as 0xE0 through unchanged, with no echo or line editing that
        // would add or alter bytes seen on the master.
        cfmakeraw(&raw);
        if (openpty(&master_, &slave_, name, &raw, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        path_ = name;
        setenv("ZELTM16_COM1", path_.c_str(), 1);
    }
    // Unsets the variable before closing, so a later test that opens port 0 falls back to
    // /dev/ttyS0 instead of a closed pseudo-terminal.
    ~FakeComPort() {
        unsetenv("ZELTM16_COM1");
        close(slave_);
        close(master_);
    }
    // The test side reads what CSerial wrote and writes the board's replies through this
    // descriptor.
    int Master() const { return master_; }
    const std::string& Path() const { return path_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

// A one-connection local socket server that answers each byte it receives
// with `reply`, as a device on the virtual USB link would.
class FakeUsbDevice {
public:
    // Makes a private folder holding a socket named "u", starts a thread that serves one
    // connection, and points ZELTM16_USB_SOCKET at the socket; it throws if the folder or the
    // listener cannot be set up.
    explicit FakeUsbDevice(uint8_t reply) {
        // This must be a writable array because mkdtemp replaces the XXXXXX in place.
        char folder[] = "/tmp/zusbXXXXXX";
        if (!mkdtemp(folder))
            throw std::runtime_error("mkdtemp failed");
        folder_ = folder;
        path_ = folder_ + "/u";
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.c_str());
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 4) != 0)
            throw std::runtime_error("cannot listen");
        // The thread accepts only one client; once that connection ends, the thread exits and no
        // second client is served.
        thread_ = std::thread([this, reply] {
            const int client = accept(listener_, nullptr, nullptr);
            uint8_t byte = 0;
            // The loop ends when the client closes (read returns 0) or on error; if the destructor
            // shuts the listener before anyone connects, accept returns -1 and the loop is
            // skipped.
            while (client >= 0 && read(client, &byte, 1) == 1) {
                // Atomic because the server thread counts here while the test thread reads the
                // count through Received().
                ++received_;
                if (write(client, &reply, 1) != 1)
                    break;
            }
            if (client >= 0)
                close(client);
        });
        setenv("ZELTM16_USB_SOCKET", path_.c_str(), 1);
    }
    // shutdown wakes a thread still blocked in accept, so join cannot hang when nobody connected;
    // with a client, join waits until that client closes, which is why tests declare the USB
    // object after the device.
    ~FakeUsbDevice() {
        unsetenv("ZELTM16_USB_SOCKET");
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
        unlink(path_.c_str());
        rmdir(folder_.c_str());
    }
    int Received() const { return received_; }

private:
    std::string folder_, path_;
    int listener_ = -1;
    std::atomic<int> received_{0};
    std::thread thread_;
};

// Port index 0 is looked up as ZELTM16_COM1, which is the variable FakeComPort sets; parity is
// off.
SerialConfig Com1() {
    SerialConfig config;
    config.portIndex = 0;
    config.baudRate = 115200;
    config.parity = 0;
    config.parityCheck = 0;
    return config;
}

// Index n maps to /dev/ttySn unless the variable for COM(n+1) is set; the fake port overrides
// index 0 only, so index 2 keeps its default.
TEST(SerialPort, PortNumbersNameDevicesAndTheEnvironmentOverridesThem) {
    unsetenv("ZELTM16_COM1");
    unsetenv("ZELTM16_COM3");
    EXPECT_EQ(CSerial::DevicePathFor(0), "/dev/ttyS0");
    EXPECT_EQ(CSerial::DevicePathFor(2), "/dev/ttyS2");
    FakeComPort port;
    EXPECT_EQ(CSerial::DevicePathFor(0), port.Path());
    EXPECT_EQ(CSerial::DevicePathFor(2), "/dev/ttyS2");
}

TEST(SerialPort, MovesBytesBothWaysOverAPseudoTerminal) {
    FakeComPort port;
    CSerial serial;
    serial.SetConfig(Com1(), false);
    ASSERT_TRUE(serial.Open()) << serial.ErrorText();
    ASSERT_TRUE(serial.IsOpen());
    // read on the master blocks until CSerial's byte arrives.
    ASSERT_TRUE(serial.WriteByte(0xE0));
    uint8_t received = 0;
    ASSERT_EQ(read(port.Master(), &received, 1), 1);
    EXPECT_EQ(received, 0xE0);
    const uint8_t reply[] = {0x5F, 0x88};
    // Both reply bytes are written in one call, and serial.Read must return them together in
    // order.
    ASSERT_EQ(write(port.Master(), reply, 2), 2);
    uint8_t bytes[2] = {};
    ASSERT_TRUE(serial.Read(bytes, 2)) << serial.ErrorText();
    EXPECT_EQ(bytes[0], 0x5F);
    EXPECT_EQ(bytes[1], 0x88);
    serial.Close();
    EXPECT_FALSE(serial.IsOpen());
}

// Nothing is written to the master, so ReadByte can only finish by timing out; the byte written
// afterwards must be the next one read, with nothing left over from the failed read.
TEST(SerialPort, AReadWithoutAnswerTimesOutAndLeavesThePortPurged) {
    FakeComPort port;
    CSerial serial;
    serial.SetConfig(Com1(), false);
    ASSERT_TRUE(serial.Open()) << serial.ErrorText();
    uint8_t byte = 0;
    EXPECT_FALSE(serial.ReadByte(byte));
    EXPECT_EQ(serial.ErrorText(),
              "The time-out interval elapsed, and the object's state is nonsignaled.");
    // The port stays open, and the next transfer starts clean.
    EXPECT_TRUE(serial.IsOpen());
    const uint8_t reply = 0x42;
    ASSERT_EQ(write(port.Master(), &reply, 1), 1);
    ASSERT_TRUE(serial.ReadByte(byte)) << serial.ErrorText();
    EXPECT_EQ(byte, 0x42);
}

// One byte arrives where two are asked for; the error text gives both counts.
TEST(SerialPort, AShortAnswerNamesTheCounts) {
    FakeComPort port;
    CSerial serial;
    serial.SetConfig(Com1(), false);
    ASSERT_TRUE(serial.Open()) << serial.ErrorText();
    const uint8_t reply = 0x01;
    ASSERT_EQ(write(port.Master(), &reply, 1), 1);
    uint8_t bytes[2] = {};
    EXPECT_FALSE(serial.Read(bytes, 2));
    EXPECT_EQ(serial.ErrorText(), "Only 1 byte<s> received, but 2 requested.");
}

// The variable points at a path that does not exist, so opening fails with the system's ENOENT
// message; EXPECT does not abort, so the unsetenv at the end still runs.
TEST(SerialPort, AMissingDeviceFailsToOpenWithTheSystemsReason) {
    setenv("ZELTM16_COM1", "/nonexistent/tty", 1);
    CSerial serial;
    serial.SetConfig(Com1(), false);
    EXPECT_FALSE(serial.Open());
    EXPECT_EQ(serial.ErrorText(),
              "'OpenCom' failed with the following error: No such file or directory");
    unsetenv("ZELTM16_COM1");
}

// With the variable unset there is no socket to reach, so Connect reports UsbNotDetected and
// leaves the link closed.
TEST(UsbLink, WithoutAnyDeviceConnectTriesFiveIndexesAndFails) {
    unsetenv("ZELTM16_USB_SOCKET");
    USB usb;
    EXPECT_FALSE(usb.Connect());
    EXPECT_EQ(usb.ErrorText(), zelt::LoadText(zelt::text::UsbNotDetected));
    EXPECT_FALSE(usb.IsOpen());
}

// Replies 0x5F, 0xF5 and 0x50 are accepted and 0x12 is refused; each case gets a fresh device and
// link, and usb is destroyed first, which lets the device thread finish.
TEST(UsbLink, TheProbeAcceptsOnlyTheBoardsAnswers) {
    struct Case {
        uint8_t reply;
        bool connects;
    };
    for (const Case c : {Case{0x5F, true}, Case{0xF5, true}, Case{0x50, true}, Case{0x12, false}}) {
        SCOPED_TRACE(c.reply);
        FakeUsbDevice device(c.reply);
        USB usb;
        EXPECT_EQ(usb.Connect(), c.connects);
        EXPECT_EQ(usb.IsOpen(), c.connects);
        if (!c.connects) {
            // The device that answered wrongly is named with its answer and closed.
            EXPECT_EQ(usb.ErrorText(), "Can't and USB communcation, Return:0x12.");
            // Exactly one byte, the probe, reached the device before the link gave up on it.
            EXPECT_EQ(device.Received(), 1);
        }
    }
}

// Two FTDI cables and a board: D2XX numbers them across product ids and
// channels, by where they sit, whatever order the USB library lists them in.
TEST(FtdiChannels, OneNumberingAcrossProductsByBusPortAndChannel) {
    // Each site gives a product id, a bus, a port path and one more number; the expected order is
    // the FT2232's two channels (bus 1, port 1 then 3), the FT232R (bus 1, port 2), then the
    // FT232H (bus 2), and 0x1234 gets no channel.
    const std::vector<driver::FtdiDeviceSite> attached = {
        {0x6001, 1, {2}, 9},    // FT232R cable on bus 1, port 2
        {0x6014, 2, {1}, 3},    // FT232H board on bus 2
        {0x1234, 1, {1}, 4},    // a product of no board
        {0x6010, 1, {1, 3}, 7}, // FT2232 board behind a hub on bus 1, port 1
    };
    // Starting from the sorted order, next_permutation visits all 24 listing orders.
    std::vector<size_t> order = {0, 1, 2, 3};
    do {
        std::vector<driver::FtdiDeviceSite> listed;
        for (const size_t i : order)
            listed.push_back(attached[i]);
        std::vector<std::pair<uint16_t, int>> numbered;
        // channel.device indexes the list that was passed in, so the product is looked up in
        // listed, not attached.
        for (const driver::FtdiChannel& channel : driver::NumberFtdiChannels(listed))
            numbered.emplace_back(listed[channel.device].product, channel.channel);
        EXPECT_EQ(numbered, (std::vector<std::pair<uint16_t, int>>{
                                {0x6010, 0}, {0x6010, 1}, {0x6001, 0}, {0x6014, 0}}));
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_TRUE(driver::NumberFtdiChannels({}).empty());
    // Product 0x6011 yields four channels even with an empty port path.
    EXPECT_EQ(driver::NumberFtdiChannels({{0x6011, 3, {}, 1}}).size(), 4u);
}

// A device whose first `failedCloses` closes fail, as a device that is still
// busy does; it answers the board's identification with `reply`.
class StubbornDevice : public CUsbDevice {
public:
    // Open succeeds only for index 0; Close fails with kIoError for the first failedCloses calls
    // and leaves the device open; every read returns reply_.
    StubbornDevice(int failedCloses, uint8_t reply) : failedCloses_(failedCloses), reply_(reply) {}
    uint32_t Open(int index) override {
        open_ = index == 0;
        return open_ ? kOk : kDeviceNotFound;
    }
    uint32_t Close() override {
        if (!open_)
            return kInvalidHandle;
        // Post-decrement: with failedCloses 1, the first Close sees 1 and fails, leaving 0, so the
        // second Close succeeds.
        if (failedCloses_-- > 0)
            return kIoError;
        open_ = false;
        return kOk;
    }
    bool IsOpen() const override { return open_; }
    uint32_t Read(uint8_t* buffer, size_t count, size_t& moved) override {
        std::fill_n(buffer, count, reply_);
        moved = count;
        return kOk;
    }
    uint32_t Write(const uint8_t*, size_t count, size_t& moved) override {
        moved = count;
        return kOk;
    }
    uint32_t Purge(uint32_t) override { return kOk; }
    uint32_t SetTimeouts(int, int) override { return kOk; }
    uint32_t SetLatencyTimer(int) override { return kOk; }

private:
    int failedCloses_;
    uint8_t reply_;
    bool open_ = false;
};

// The factory replaces the real device; the first Close fails with UsbCloseFailed and keeps the
// handle open, and the second Close releases it.
TEST(UsbTransport, AHandleThatDidNotCloseIsKeptUntilItCloses) {
    USB usb([] { return std::make_unique<StubbornDevice>(1, 0xF5); });
    ASSERT_TRUE(usb.Connect());
    EXPECT_FALSE(usb.Close());
    EXPECT_EQ(usb.ErrorText(), zelt::LoadText(zelt::text::UsbCloseFailed));
    EXPECT_TRUE(usb.IsOpen());
    EXPECT_TRUE(usb.Close());
    EXPECT_FALSE(usb.IsOpen());
}

// The 0x12 answer is refused, but closing that device fails, so Connect reports the close failure,
// the device stays open, and a later Close still succeeds.
TEST(UsbTransport, AWrongDeviceThatDoesNotCloseEndsTheConnect) {
    USB usb([] { return std::make_unique<StubbornDevice>(1, 0x12); });
    EXPECT_FALSE(usb.Connect());
    EXPECT_EQ(usb.ErrorText(), zelt::LoadText(zelt::text::UsbCloseFailed));
    EXPECT_TRUE(usb.IsOpen());
    EXPECT_TRUE(usb.Close());
}

// Port types 1, 2, 4 and -1 are refused by every transfer with the same error text naming the
// type, yet LinkClose still returns true.
TEST(HostLink, OtherPortTypesAreRefusedByEveryOperation) {
    for (const int portType : {1, 2, 4, -1}) {
        CHostLink link;
        link.SetPort(portType, 0, 57600);
        EXPECT_FALSE(link.LinkConnect());
        EXPECT_FALSE(link.LinkIsOpen());
        EXPECT_FALSE(link.SendByte(0xE0));
        uint8_t byte = 0x77;
        EXPECT_FALSE(link.ReceiveByte(byte));
        const uint8_t frame[] = {0x21, 0x04, 0x20};
        EXPECT_FALSE(link.SendBlock(frame, sizeof frame));
        EXPECT_FALSE(link.ReceiveBlock(&byte, 1));
        EXPECT_EQ(link.LinkErrorText(), "Unknown port type " + std::to_string(portType) +
                                            " in the debug settings: the session was not opened.");
        EXPECT_TRUE(link.LinkClose());
    }
}

// The pacing is a floor between transfers, never a ceiling: each byte is
// followed by one interval before the next begins, and a pause adds one.
TEST(HostLink, TheSerialLinkPacesEveryByte) {
    FakeComPort port;
    CHostLink link;
    link.SetPort(CHostLink::kPortSerial, 0, 115200);
    ASSERT_TRUE(link.LinkConnect()) << link.LinkErrorText();
    const std::chrono::microseconds interval(CHostLink::kPacingMicroseconds);
    const uint8_t frame[] = {0x21, 0x04, 0x20};
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(link.SendBlock(frame, sizeof frame));
    ASSERT_TRUE(link.SendByte(0x48));
    // Three frame bytes and one more byte give four transfers, so at least three intervals pass
    // between the first and the last.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 3 * interval);

    start = std::chrono::steady_clock::now();
    ASSERT_TRUE(link.SendByte(0x21));
    link.Pause();
    ASSERT_TRUE(link.SendByte(0x05));
    // One interval follows 0x21 and the pause adds one more before 0x05 starts.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2 * interval);

    // Six bytes were sent in total: the frame 21 04 20, then 48, 21 and 05.
    uint8_t received[6] = {};
    size_t got = 0;
    // Reads are looped because the master may return fewer bytes than requested.
    while (got < sizeof received) {
        const ssize_t n = read(port.Master(), received + got, sizeof received - got);
        ASSERT_GT(n, 0);
        got += static_cast<size_t>(n);
    }
    EXPECT_EQ(received[1], 0x04);
    EXPECT_EQ(received[5], 0x05);
}

} // namespace
