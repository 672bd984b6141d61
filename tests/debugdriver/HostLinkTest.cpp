// The host link's transports on real endpoints: the serial port on a real
// pseudo-terminal, the virtual USB device on a real local socket, and the
// byte channel's behaviour for each port type.
#include "common/StringTable.h"
#include "debugdriver/link/CHostLink.h"
#include "debugdriver/link/CSerial.h"
#include "debugdriver/link/USB.h"

#include <gtest/gtest.h>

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
    FakeComPort() {
        char name[256] = {};
        termios raw{};
        cfmakeraw(&raw);
        if (openpty(&master_, &slave_, name, &raw, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        path_ = name;
        setenv("ZELTM16_COM1", path_.c_str(), 1);
    }
    ~FakeComPort() {
        unsetenv("ZELTM16_COM1");
        close(slave_);
        close(master_);
    }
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
    explicit FakeUsbDevice(uint8_t reply) {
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
        thread_ = std::thread([this, reply] {
            const int client = accept(listener_, nullptr, nullptr);
            uint8_t byte = 0;
            while (client >= 0 && read(client, &byte, 1) == 1) {
                ++received_;
                if (write(client, &reply, 1) != 1)
                    break;
            }
            if (client >= 0)
                close(client);
        });
        setenv("ZELTM16_USB_SOCKET", path_.c_str(), 1);
    }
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

SerialConfig Com1() {
    SerialConfig config;
    config.portIndex = 0;
    config.baudRate = 115200;
    config.parity = 0;
    config.parityCheck = 0;
    return config;
}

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
    ASSERT_TRUE(serial.WriteByte(0xE0));
    uint8_t received = 0;
    ASSERT_EQ(read(port.Master(), &received, 1), 1);
    EXPECT_EQ(received, 0xE0);
    const uint8_t reply[] = {0x5F, 0x88};
    ASSERT_EQ(write(port.Master(), reply, 2), 2);
    uint8_t bytes[2] = {};
    ASSERT_TRUE(serial.Read(bytes, 2)) << serial.ErrorText();
    EXPECT_EQ(bytes[0], 0x5F);
    EXPECT_EQ(bytes[1], 0x88);
    serial.Close();
    EXPECT_FALSE(serial.IsOpen());
}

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

TEST(SerialPort, AMissingDeviceFailsToOpenWithTheSystemsReason) {
    setenv("ZELTM16_COM1", "/nonexistent/tty", 1);
    CSerial serial;
    serial.SetConfig(Com1(), false);
    EXPECT_FALSE(serial.Open());
    EXPECT_EQ(serial.ErrorText(),
              "'OpenCom' failed with the following error: No such file or directory");
    unsetenv("ZELTM16_COM1");
}

TEST(UsbLink, WithoutAnyDeviceConnectTriesFiveIndexesAndFails) {
    unsetenv("ZELTM16_USB_SOCKET");
    USB usb;
    EXPECT_FALSE(usb.Connect());
    EXPECT_EQ(usb.ErrorText(), zelt::LoadText(zelt::text::UsbNotDetected));
    EXPECT_FALSE(usb.IsOpen());
}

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
            EXPECT_EQ(device.Received(), 1);
        }
    }
}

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

TEST(HostLink, TheSerialLinkPacesEveryByte) {
    FakeComPort port;
    CHostLink link;
    link.SetPort(CHostLink::kPortSerial, 0, 115200);
    ASSERT_TRUE(link.LinkConnect()) << link.LinkErrorText();
    const uint8_t frame[] = {0x21, 0x04, 0x20};
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(link.SendBlock(frame, sizeof frame));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The pause is a floor, never a ceiling: three bytes take at least 1.2 ms.
    EXPECT_GE(elapsed, std::chrono::microseconds(3 * CHostLink::kPacingMicroseconds));
    uint8_t received[3] = {};
    ASSERT_EQ(read(port.Master(), received, 3), 3);
    EXPECT_EQ(received[1], 0x04);
}

} // namespace
