// The driver's bytes on the wire, compared with frames written from the
// protocol: each emulator command and special form, over the virtual USB
// link to boards of kind 1 and 2 and over the serial link, the
// configuration of an unconfigured board, the run loop's polls and samples,
// and the blocks of a download and of the OTP writer's blank check,
// programming (and its cancel between blocks) and verification. A recording
// tap sits between the driver and the strict virtual board, which also
// checks every frame itself.
#include "HardwareHarness.h"
#include "DirectDriver.h"
#include "WireTap.h"

#include "common/OutputColour.h"
#include "common/TextIds.h"
#include "debugdriver/CDebug.h"
#include "debugdriver/CDriverDialogs.h"
#include "debugdriver/DriverText.h"
#include "debugdriver/CEmuDebugCtrl.h"
#include "debugdriver/DriverSettings.h"
#include "debugdriver/interface/WindowMessage.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <thread>
#include <string>
#include <vector>

using namespace driver_test;

namespace {

// Runs during static initialisation, before any test, and turns every violation the strict board
// reports into a non-fatal gtest failure carrying its message. The comma expression only gives the
// call a value to initialise the otherwise unused constant.
[[maybe_unused]] const bool strictBoard =
    (SetBoardViolationHandler([](const std::string& message) { ADD_FAILURE() << message; }), true);

using Bytes = std::vector<uint8_t>;

// Concatenates the parts in the order given; an empty part adds nothing.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Calls part with 0 to count-1 and joins the results, so Repeat(f, 3) is f(0), f(1), f(2) back to
// back. A count of 0 gives no bytes.
Bytes Repeat(const std::function<Bytes(int)>& part, int count) {
    Bytes all;
    for (int i = 0; i < count; ++i) {
        const Bytes one = part(i);
        all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

// Each byte becomes two upper-case hex digits and a space; those three characters and the
// terminator fill digits. Comparing these strings makes a failing expectation print both streams
// readably.
std::string Hex(const Bytes& bytes) {
    std::string text;
    char digits[4];
    for (const uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", byte);
        text += digits;
    }
    return text;
}

enum class Wire { UsbKind2, UsbKind1, Serial };

// The driver's emulator control on a strict board of the chosen kind, with
// the tap between them. QX101's ADC result lies at 0x009; its segment map
// here watches 0xF80 and 0xF81 and one block of 4 bytes at 0x100.
class TappedBoard {
public:
    // Members are built in declaration order, so folder_ exists before BoardArguments reads its
    // path for board_, and the tap is given the endpoint of a board that has already started.
    // Reordering the members would break this.
    TappedBoard(Wire wire, const std::vector<std::string>& boardArguments = {})
        : board_(BoardArguments(wire, boardArguments)),
          tap_(wire == Wire::Serial ? WireTap::Link::Serial : WireTap::Link::Usb, board_.Endpoint(),
               folder_.Path()) {
        folder_.Write("Cfg/Register/QX101.sc", "; watched\r\n(F80H)\tA\r\n(F81H)\tB\r\n"
                                               "[100H]\t4\r\n");
        folder_.Write("Cfg/Fpga/ZELTExploit.cfg", "[QX101]\r\nMode = 01\r\nCFGFile = c.bin\r\n");
        folder_.Write("Cfg/Fpga/c.bin", "AB");
        // The driver is pointed at the tap's host end rather than at the board, which is how every
        // byte passes the recorder.
        if (wire == Wire::Serial)
            setenv("ZELTM16_COM1", tap_.HostEnd().c_str(), 1);
        else
            setenv("ZELTM16_USB_SOCKET", tap_.HostEnd().c_str(), 1);
        control_.SetChip("QX101", folder_.Path() + "/");
        driver::DriverSettings settings;
        // 0 for the serial link and 3 otherwise, matching the nPortType = 3 that TappedSession
        // gives for USB.
        settings.portType = wire == Wire::Serial ? 0 : 3;
        control_.SetLinkSettings(settings);
    }
    // Disconnects before the members go, in reverse order: control_, the tap, the board and then
    // the folder.
    ~TappedBoard() {
        control_.Disconnect();
        unsetenv("ZELTM16_COM1");
        unsetenv("ZELTM16_USB_SOCKET");
    }
    CEmuDebugCtrl& Control() { return control_; }
    WireTap& Tap() { return tap_; }
    bool Connect() {
        return control_.Connect(&OutputRecorder::Record, zelt::text::ConnectingToIde,
                                zelt::text::EmulatorConnectFailed, zelt::text::ConnectedToIde);
    }

private:
    // Test-specific arguments go after the defaults, so the unconfigured test's "--kind
    // unconfigured" follows the "--kind 2" added here.
    std::vector<std::string> BoardArguments(Wire wire, const std::vector<std::string>& extra) {
        std::vector<std::string> arguments = {"--chip", "QX101", "--fpga",
                                              folder_.Path() + "/Cfg/Fpga"};
        if (wire == Wire::Serial) {
            arguments.push_back("--serial");
        } else {
            arguments.insert(arguments.end(), {"--usb", folder_.Path() + "/u", "--kind",
                                               wire == Wire::UsbKind1 ? "1" : "2"});
        }
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }

    TempFolder folder_;
    BoardProcess board_;
    WireTap tap_;
    CEmuDebugCtrl control_;
};

// One command: what the driver must send on each wire (an empty serial or
// kind-1 form is the same as the USB kind-2 form).
struct Step {
    const char* name;
    // Returns true only when the command succeeds and, for reads, the value read matches what an
    // earlier step wrote.
    std::function<bool(CEmuDebugCtrl&)> call;
    // The bytes expected on USB kind 2; they are also used for the other wires when those forms
    // are empty.
    Bytes usb;
    Bytes usbKind1 = {};
    Bytes serial = {};
};

// The serial form of ReadProgramBlock at 0x200: three single-byte reads whose fourth byte counts
// 0, 1, 2. With i set to 1 it is the same frame that ReadProgramByte sends for 0x201.
const Bytes kReadProgramBytes200 = Repeat(
    [](int i) { return Bytes{0x21, 0x0D, 0x22, uint8_t(i), 0x23, 0x02, 0x24, 0x00, 0x20, 0x45}; },
    3);

// The steps run in this order on one board and depend on it: ReadPC expects the 0x10 from WritePC,
// ReadData the 0x77 from WriteData, and so on. The locals are captured by copy into mutable
// lambdas, so each step works on its own copy. kBlock is static so that a lambda without captures
// can use it.
std::vector<Step> Commands() {
    uint8_t byte = 0;
    uint8_t buffer[4] = {};
    uint32_t value = 0;
    int32_t pc = 0;
    static const uint8_t kBlock[] = {1, 2, 3};
    return {
        {"WritePC",
         [](CEmuDebugCtrl& c) { return c.WritePC(0x10); },
         {0x21, 0x06, 0x22, 0x10, 0x23, 0x00, 0x24, 0x00, 0x20, 0xE0}},
        {"ReadPC",
         [=](CEmuDebugCtrl& c) mutable { return c.ReadPC(pc) && pc == 0x10; },
         {0x21, 0x05, 0x20, 0x42, 0x43, 0x44, 0xE0}},
        {"Step", [](CEmuDebugCtrl& c) { return c.Step(); }, {0x21, 0x03, 0x20, 0xE0}},
        {"WriteData",
         [](CEmuDebugCtrl& c) { return c.WriteData(0x020, 0x77); },
         {0x21, 0x0C, 0x22, 0x20, 0x23, 0x00, 0x25, 0x77, 0x20, 0xE0}},
        {"ReadData",
         [=](CEmuDebugCtrl& c) mutable { return c.ReadData(0x020, byte) && byte == 0x77; },
         {0x21, 0x0B, 0x22, 0x20, 0x23, 0x00, 0x20, 0x45}},
        {"ReadData of BSR reads its saved copy",
         [=](CEmuDebugCtrl& c) mutable { return c.ReadData(0xFE0, byte); },
         {0x21, 0x0B, 0x22, 0x54, 0x23, 0x0F, 0x20, 0x45}},
        {"WriteSpecialRegister of WREG",
         [](CEmuDebugCtrl& c) { return c.WriteSpecialRegister(0xFE8, 0x12); },
         {0x21, 0x08, 0x22, 0xE8, 0x23, 0x0F, 0x25, 0x12, 0x20, 0xE0}},
        {"ReadSpecialRegister of WREG reads its saved copy",
         [=](CEmuDebugCtrl& c) mutable {
             // Passes only if the read returns the 0x12 written by the step before.
             return c.ReadSpecialRegister(0xFE8, byte) && byte == 0x12;
         },
         {0x21, 0x07, 0x55, 0x0F, 0x01},
         {0x21, 0x07, 0x55, 0x0F, 0x20},
         {0x21, 0x07, 0x22, 0x55, 0x23, 0x0F, 0x20, 0x45}},
        {"WriteProgramByte",
         [](CEmuDebugCtrl& c) { return c.WriteProgramByte(0x201, 0x99); },
         {0x21, 0x0E, 0x22, 0x01, 0x23, 0x02, 0x24, 0x00, 0x25, 0x99, 0x26, 0x00, 0x20, 0x45}},
        {"ReadProgramByte",
         [=](CEmuDebugCtrl& c) mutable { return c.ReadProgramByte(0x201, byte) && byte == 0x99; },
         {0x21, 0x0D, 0x22, 0x01, 0x23, 0x02, 0x24, 0x00, 0x20, 0x45}},
        {"WriteProgramBlock",
         [](CEmuDebugCtrl& c) { return c.WriteProgramBlock(0x200, kBlock, 3); },
         {0x21, 0x10, 0x22, 0x00, 0x23, 0x02, 0x24, 0x00, 0x25, 0x03, 0x20,
          0x25, 0x01, 0x20, 0x25, 0x02, 0x20, 0x25, 0x03, 0x20, 0xE0}},
        {"ReadProgramBlock",
         [=](CEmuDebugCtrl& c) mutable {
             // The third byte of kBlock, written at 0x200 by the step before.
             return c.ReadProgramBlock(0x200, buffer, 3) && buffer[2] == 3;
         },
         {0x21, 0x11, 0x22, 0x00, 0x23, 0x02, 0x24, 0x00, 0x25, 0x03, 0x20, 0xE0},
         {},
         kReadProgramBytes200},
        {"ReadDataBlock",
         [=](CEmuDebugCtrl& c) mutable {
             // The byte WriteData left at 0x020. On serial the block goes out as two single reads,
             // at 0x020 and 0x021.
             return c.ReadDataBlock(0x020, buffer, 2) && buffer[0] == 0x77;
         },
         {0x21, 0x12, 0x22, 0x20, 0x23, 0x00, 0x25, 0x02, 0x20, 0xE0},
         {},
         {0x21, 0x0B, 0x22, 0x20, 0x23, 0x00, 0x20, 0x45, 0x21, 0x0B, 0x22, 0x21, 0x23, 0x00, 0x20,
          0x45}},
        {"SetHardwareBreakpoint 9 on channel 1",
         [](CEmuDebugCtrl& c) { return c.SetHardwareBreakpoint(9, 0x123); },
         {0x21, 0x09, 0x22, 0x23, 0x23, 0x01, 0x24, 0x00, 0x25, 0x01, 0x20, 0xE0}},
        {"ClearHardwareBreakpoint 9",
         [](CEmuDebugCtrl& c) { return c.ClearHardwareBreakpoint(9); },
         {0x21, 0x0A, 0x25, 0x01, 0x20, 0xE0}},
        {"ClearAllBreakpoints", [](CEmuDebugCtrl& c) { return c.ClearAllBreakpoints(); },
         Repeat([](int i) { return Bytes{0x21, 0x0A, 0x25, uint8_t(i), 0x20, 0xE0}; }, 8)},
        {"ReadStatus",
         [=](CEmuDebugCtrl& c) mutable { return c.ReadStatus(byte) && (byte & 1); },
         {0x21, 0x07, 0x0A, 0x0E, 0x01},
         {0x21, 0x07, 0x0A, 0x0E, 0x20},
         {0x48}},
        {"ReadAdcValue",
         [=](CEmuDebugCtrl& c) mutable { return c.ReadAdcValue(1, value); },
         {0x21, 0x07, 0x09, 0x00, 0x03},
         {0x21, 0x07, 0x09, 0x00, 0x20, 0x21, 0x07, 0x0A, 0x00, 0x20, 0x21, 0x07, 0x0B, 0x00, 0x20},
         Repeat(
             [](int i) { return Bytes{0x21, 0x07, 0x22, uint8_t(9 + i), 0x23, 0x00, 0x20, 0x45}; },
             3)},
        {"ResetTarget", [](CEmuDebugCtrl& c) { return c.ResetTarget(); }, {0x21, 0x02, 0x20}},
        {"Run", [](CEmuDebugCtrl& c) { return c.Run(); }, {0x21, 0x04, 0x20}},
        {"Halt", [](CEmuDebugCtrl& c) { return c.Halt(); }, {0x21, 0x01, 0x20, 0xE0}},
    };
}

// Clearing the recorder first keeps Joined limited to this test's output.
class WireFramesTest : public ::testing::TestWithParam<Wire> {
protected:
    void SetUp() override { OutputRecorder::Clear(); }
};

// Takes the connect bytes first, so each step's take starts at that step's own frames. A step that
// sends extra or missing bytes also shifts every later comparison.
TEST_P(WireFramesTest, EachCommandSendsTheProtocolsFrame) {
    TappedBoard board(GetParam());
    ASSERT_TRUE(board.Connect()) << OutputRecorder::Joined();
    // USB: the link's probe, then the identification; serial: the identification.
    const Bytes connect = GetParam() == Wire::Serial ? Bytes{0xE0} : Bytes{0xE0, 0xE0};
    EXPECT_EQ(Hex(board.Tap().Take(connect.size())), Hex(connect));
    for (const Step& step : Commands()) {
        SCOPED_TRACE(step.name);
        // Uses the serial form on serial and the kind-1 form on kind 1 when they are given, and
        // the kind-2 form otherwise. ReadStatus on serial, for example, expects only 0x48.
        const Bytes& expected = GetParam() == Wire::Serial && !step.serial.empty() ? step.serial
                                : GetParam() == Wire::UsbKind1 && !step.usbKind1.empty()
                                    ? step.usbKind1
                                    : step.usb;
        EXPECT_TRUE(step.call(board.Control())) << board.Control().LastError();
        EXPECT_EQ(Hex(board.Tap().Take(expected.size())), Hex(expected));
    }
}

// Kind 2 sends one frame and counts 4, the size of the map's block at 0x100. Kind 1 reads the two
// single registers F80 and F81 and counts 2. Serial sends nothing and counts 0.
TEST_P(WireFramesTest, TheDisplaySamplesAreReadAsTheSegmentMapSays) {
    TappedBoard board(GetParam());
    ASSERT_TRUE(board.Connect()) << OutputRecorder::Joined();
    // Drops the connect bytes: one on serial, and the probe and the identification on USB.
    board.Tap().Take(GetParam() == Wire::Serial ? 1 : 2);
    const size_t count = board.Control().SampleRegisters();
    const Bytes expected = GetParam() == Wire::UsbKind2 ? Bytes{0x21, 0x07, 0x00, 0x01, 0x04}
                           : GetParam() == Wire::UsbKind1
                               ? Bytes{0x21, 0x07, 0x80, 0x0F, 0x20, 0x21, 0x07, 0x81, 0x0F, 0x20}
                               : Bytes{}; // the serial link samples nothing
    EXPECT_EQ(count, GetParam() == Wire::UsbKind2 ? 4u : GetParam() == Wire::UsbKind1 ? 2u : 0u);
    // A read that follows shows that nothing else went out.
    uint8_t byte = 0;
    ASSERT_TRUE(board.Control().ReadData(0x020, byte));
    // The sample frames must be followed directly by the 8-byte ReadData frame.
    EXPECT_EQ(Hex(board.Tap().Take(expected.size() + 8)),
              Hex(Cat({expected, {0x21, 0x0B, 0x22, 0x20, 0x23, 0x00, 0x20, 0x45}})));
}

// Names each instance after its wire, so every result shows which link failed.
INSTANTIATE_TEST_SUITE_P(Wires, WireFramesTest,
                         ::testing::Values(Wire::UsbKind2, Wire::UsbKind1, Wire::Serial),
                         [](const ::testing::TestParamInfo<Wire>& info) {
                             return std::string(info.param == Wire::UsbKind2   ? "UsbKind2"
                                                : info.param == Wire::UsbKind1 ? "UsbKind1"
                                                                               : "Serial");
                         });

// The extra --kind follows the kind-2 default. After configuration, one identification byte goes
// out with no probe, and the identification read back is checked.
TEST(WireFrames, AnUnconfiguredBoardGetsTheConfigurationFrames) {
    OutputRecorder::Clear();
    TappedBoard board(Wire::UsbKind2, {"--kind", "unconfigured"});
    ASSERT_TRUE(board.Connect()) << OutputRecorder::Joined();
    board.Tap().Take(2);
    ASSERT_TRUE(board.Control().NeedsConfiguration());
    ASSERT_TRUE(board.Control().ConfigureBoard()) << board.Control().LastError();
    // Begin, the data ("AB"), the mode (01, "c.bin") and finish, each with
    // its CRC-16/MODBUS, low byte first.
    const Bytes expected = {0xA7, 0x67, 0x3A, 0x6A,                                     //
                            0xA7, 0x64, 0x00, 0x00, 0x00, 0x02, 0x41, 0x42, 0x3F, 0xF2, //
                            0xA7, 0x65, 0x06, 0x01, 0x63, 0x2E, 0x62, 0x69, 0x6E, 0xB6,
                            0x43, 0xA7, 0x66, 0xFB, 0xAA};
    EXPECT_EQ(Hex(board.Tap().Take(expected.size())), Hex(expected));
    board.Control().WaitUntilConfigured();
    EXPECT_EQ(Hex(board.Tap().Take(1)), Hex({0xE0}));
    EXPECT_EQ(board.Control().LastIdentification(), 0xF5);
}

// Frames of block transfers, from the protocol's table.
Bytes ReadBlockFrame(uint32_t address, size_t count) {
    // The address goes in three bytes, low byte first, and the count in one byte, so a count above
    // 255 would be truncated; Blocks never yields more than 255. The second block of a download,
    // at 255, gives FF 00 00.
    return {0x21, 0x11,
            0x22, uint8_t(address),
            0x23, uint8_t(address >> 8),
            0x24, uint8_t(address >> 16),
            0x25, uint8_t(count),
            0x20, 0xE0};
}

// The same head as a block read but with its own command byte and no closing 0xE0. NextWriteBlock
// expects the data triples and the 0xE0 after it.
Bytes WriteBlockHead(uint32_t address, size_t count) {
    return {0x21, 0x10,
            0x22, uint8_t(address),
            0x23, uint8_t(address >> 8),
            0x24, uint8_t(address >> 16),
            0x25, uint8_t(count),
            0x20};
}

// Reads the recorded stream frame by frame; every byte must belong to an
// expected frame.
class WireReader {
public:
    explicit WireReader(Bytes bytes) : bytes_(std::move(bytes)) {}
    bool AtEnd() const { return at_ >= bytes_.size(); }
    // Shows up to 40 bytes from the current position, for failure messages.
    std::string Rest() const {
        return Hex(
            Bytes(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                  bytes_.begin() + static_cast<std::ptrdiff_t>(std::min(bytes_.size(), at_ + 40))));
    }
    // The literal frame comes next: true and past it, or false and unmoved.
    bool Next(const Bytes& frame) {
        // The size test comes first so std::equal never runs past the end. at_ never exceeds the
        // size, since it only moves by lengths already checked, so the subtraction cannot wrap.
        if (bytes_.size() - at_ < frame.size() ||
            !std::equal(frame.begin(), frame.end(),
                        bytes_.begin() + static_cast<std::ptrdiff_t>(at_)))
            return false;
        at_ += frame.size();
        return true;
    }
    // A program block write of `count` bytes at `address`: its head, one
    // 25 byte 20 per byte, and the identification.
    bool NextWriteBlock(uint32_t address, size_t count) {
        // Kept so that a partial match rewinds, which makes this all-or-nothing like Next.
        const size_t start = at_;
        if (!Next(WriteBlockHead(address, count)))
            return false;
        for (size_t i = 0; i < count; ++i) {
            // Only the framing bytes around each data byte are checked, not the data, so the test
            // does not depend on the downloaded contents.
            if (bytes_.size() - at_ < 3 || bytes_[at_] != 0x25 || bytes_[at_ + 2] != 0x20) {
                at_ = start;
                return false;
            }
            at_ += 3;
        }
        if (Next({0xE0}))
            return true;
        at_ = start;
        return false;
    }
    // The frame of `vocabulary` that comes next; -1 when none does.
    int NextOf(const std::vector<Bytes>& vocabulary) {
        // The first match in vocabulary order wins. Empty entries are skipped because an empty
        // frame would match without moving, and callers loop until the end.
        for (size_t i = 0; i < vocabulary.size(); ++i)
            if (!vocabulary[i].empty() && Next(vocabulary[i]))
                return static_cast<int>(i);
        return -1;
    }

private:
    Bytes bytes_;
    size_t at_ = 0;
};

// The blocks of at most 255 bytes that cover `length` bytes from `start`.
std::vector<std::pair<uint32_t, size_t>> Blocks(uint32_t start, size_t length) {
    // Blocks(0, 0x4000) gives 64 blocks of 255, covering 16320 bytes, and one block of 64.
    // Blocks(0, 0x18) gives one block of 24, and a length of 0 gives none.
    std::vector<std::pair<uint32_t, size_t>> blocks;
    for (size_t done = 0; done < length; done += 255)
        blocks.emplace_back(start + static_cast<uint32_t>(done),
                            std::min<size_t>(255, length - done));
    return blocks;
}

// The driver object on a strict board behind the tap, over the virtual USB
// link, with the settings given.
class TappedSession {
public:
    // Members are built in declaration order, so folder_ exists before Arguments reads it. The
    // application object is created only when none exists, with static argc and argv that outlive
    // it. The ADC and display windows in the create info are the recorders, so the driver's
    // messages land there.
    TappedSession(const std::string& settings, const std::vector<std::string>& boardArguments)
        : board_(Arguments(boardArguments)),
          tap_(WireTap::Link::Usb, board_.Endpoint(), folder_.Path()) {
        static int argc = 1;
        static char name[] = "wire_test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        setenv("ZELTM16_USB_SOCKET", tap_.HostEnd().c_str(), 1);
        folder_.Write("Cfg/Register/QX101.sc", "(F80H)\tA\r\n[100H]\t4\r\n");
        info_.chipName = "QX101";
        info_.adcWindow1 = HandleOf(&adc_);
        info_.lcdWindow = HandleOf(&display_);
        // The USB port type is put in front of the caller's settings.
        PrepareDirectDriver(debug_, info_, folder_, "nPortType = 3\r\n" + settings, frame_);
    }
    ~TappedSession() {
        // Closes only when still open; a cancelled open leaves the driver closed.
        if (debug_.IsOpen())
            debug_.Close(-1);
        unsetenv("ZELTM16_USB_SOCKET");
    }
    CDebug& Debug() { return debug_; }
    WireTap& Tap() { return tap_; }
    WindowRecorder& Adc() { return adc_; }
    WindowRecorder& Display() { return display_; }
    TempFolder& Folder() { return folder_; }

private:
    std::vector<std::string> Arguments(const std::vector<std::string>& extra) {
        std::vector<std::string> arguments = {"--usb", folder_.Path() + "/u", "--chip", "QX101"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }

    TempFolder folder_;
    BoardProcess board_;
    WireTap tap_;
    WindowRecorder frame_, adc_, display_;
    DEBUG_CREATE_INFO info_{};
    CDebug debug_;
};

const Bytes kReset = {0x21, 0x02, 0x20};

TEST(WireFrames, ASessionDownloadsVerifiesAndRunsInTheProtocolsFrames) {
    OutputRecorder::Clear();
    TappedSession session("Target = 0\r\nVerify = 1\r\n",
                          {"--signal", "offset=0x123", "--rate", "500"});
    CDebug& debug = session.Debug();
    ASSERT_EQ(debug.Open(0), 1) << OutputRecorder::Joined();
    // The connect, a reset (which reads the PC), then QX101's 16 KiB: 64
    // blocks of 255 bytes and one of 64, written, then read back; a reset again.
    const Bytes readPc = {0x21, 0x05, 0x20, 0x42, 0x43, 0x44, 0xE0};
    WireReader open(session.Tap().Take(2));
    EXPECT_TRUE(open.Next({0xE0, 0xE0})) << open.Rest();
    EXPECT_TRUE(open.Next(kReset)) << open.Rest();
    // The result is not checked, so the stream passes whether or not the reset's PC read is there.
    open.Next(readPc);
    const auto blocks = Blocks(0, 0x4000);
    ASSERT_EQ(blocks.size(), 65u);
    for (const auto& [address, count] : blocks)
        ASSERT_TRUE(open.NextWriteBlock(address, count)) << address << ": " << open.Rest();
    // The read-back begins only after every block is written, and goes in the same block order.
    for (const auto& [address, count] : blocks)
        ASSERT_TRUE(open.Next(ReadBlockFrame(address, count))) << address << ": " << open.Rest();
    EXPECT_TRUE(open.Next(kReset)) << open.Rest();
    // Whatever the session does next is one of the protocol's frames.
    std::vector<Bytes> afterwards = {readPc};
    for (int channel = 0; channel < 8; ++channel)
        afterwards.push_back({0x21, 0x0A, 0x25, uint8_t(channel), 0x20, 0xE0});
    while (!open.AtEnd())
        ASSERT_GE(open.NextOf(afterwards), 0) << open.Rest();

    // A run that samples the ADC and the display until it is halted.
    std::atomic<bool> done{false};
    // Run goes on a worker and done is set when it returns. Meanwhile this thread pumps events so
    // that the recorders get the messages, and it calls Halt.
    std::thread worker([&] {
        debug.Run(0);
        done = true;
    });
    const bool sampled = PumpUntil([&] {
        return session.Adc().Messages(kWindowMessageBase + 1400).size() >= 3 &&
               session.Display().Messages(kWindowMessageBase + 1600).size() >= 3;
    });
    // Called whether or not sampling succeeded, so that the worker's Run can return; sampled is
    // checked only after the join.
    debug.Halt(0);
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_TRUE(sampled) << OutputRecorder::Joined();
    // Before the run the breakpoint channels are cleared; then the run, the
    // polls with their ADC and display reads, the halt, and the PC and the
    // channels again.
    enum { kRun, kPoll, kAdc, kSample, kHalt, kReadPc, kClear };
    std::vector<Bytes> vocabulary = {{0x21, 0x04, 0x20},
                                     {0x21, 0x07, 0x0A, 0x0E, 0x01},
                                     {0x21, 0x07, 0x09, 0x00, 0x03},
                                     {0x21, 0x07, 0x00, 0x01, 0x04},
                                     {0x21, 0x01, 0x20, 0xE0},
                                     readPc};
    for (int channel = 0; channel < 8; ++channel)
        vocabulary.push_back({0x21, 0x0A, 0x25, uint8_t(channel), 0x20, 0xE0});
    WireReader run(session.Tap().Take(0));
    std::map<int, int> seen;
    while (!run.AtEnd()) {
        const int frame = std::min<int>(run.NextOf(vocabulary), kClear);
        ASSERT_GE(frame, 0) << run.Rest();
        // A clear is allowed before the run and after the halt, but never between them.
        EXPECT_FALSE(frame == kClear && seen[kRun] > 0 && seen[kHalt] == 0)
            << "a channel cleared while running";
        EXPECT_FALSE(frame == kReadPc && seen[kHalt] == 0) << "the PC read while running";
        ++seen[frame];
    }
    // Expects at least the eight channels cleared before the run, one run, one halt, and at least
    // three of each sample kind, matching the three messages waited for.
    EXPECT_GE(seen[kClear], 8);
    EXPECT_EQ(seen[kRun], 1);
    EXPECT_GE(seen[kPoll], 3);
    EXPECT_GE(seen[kAdc], 3);
    EXPECT_GE(seen[kSample], 3);
    EXPECT_EQ(seen[kHalt], 1);
    EXPECT_GE(seen[kReadPc], 1);
}

TEST(WireFrames, TheOtpWriterChecksProgramsAndVerifiesInBlocks) {
    // writes is true only for the case whose frames include block writes.
    struct Case {
        const char* name;
        const char* settings;
        bool writes;
    };
    for (const Case c : {Case{"blank check", "OnlyBlank = 1\r\n", false},
                         Case{"programming", "Verify = 1\r\n", true},
                         Case{"verification", "OnlyCheck = 1\r\n", false}}) {
        SCOPED_TRACE(c.name);
        OutputRecorder::Clear();
        TempFolder part;
        // Each case gets a fresh blank part of 16 KiB of 0xFF.
        part.Write("part.bin", std::string(0x4000, '\xFF'));
        TappedSession session(std::string("Target = 1\r\n") + c.settings,
                              {"--otp", part.Path() + "/part.bin"});
        session.Debug().Open(0);
        WireReader wire(session.Tap().Take(2));
        EXPECT_TRUE(wire.Next({0xE0, 0xE0})) << wire.Rest();
        // board.hex holds code from address 0 up to its last word.
        const size_t length = std::string(c.name) == "blank check" ? 0x3FFE : 0x18;
        const auto blocks = Blocks(0, length);
        // An empty vector of the same type makes the write loop do nothing when the case writes
        // nothing.
        for (const auto& [address, count] : c.writes ? blocks : decltype(blocks){})
            ASSERT_TRUE(wire.NextWriteBlock(address, count)) << address << ": " << wire.Rest();
        for (const auto& [address, count] : blocks)
            ASSERT_TRUE(wire.Next(ReadBlockFrame(address, count)))
                << address << ": " << wire.Rest();
        // Nothing may follow the reads.
        EXPECT_TRUE(wire.AtEnd()) << wire.Rest();
    }
}

// The user: accepts the download settings and presses Cancel in the progress
// dialog once it shows `cancelAt` bytes done; keeps the bytes it was shown.
class CancellingUser : public CDriverDialogs {
public:
    explicit CancellingUser(uint64_t cancelAt) : cancelAt_(cancelAt) {}
    bool ConfirmDownloadSettings(WindowHandle) override { return true; }
    bool ConfirmStopWhileSleeping(WindowHandle) override { return true; }
    // The sink refers back to this user, which must outlive it.
    std::unique_ptr<CProgressSink> OpenProgress(WindowHandle) override {
        return std::make_unique<Sink>(*this);
    }
    std::vector<uint64_t> shown; // the bytes done, each time they were shown
    uint64_t total = 0;

private:
    class Sink : public CProgressSink {
    public:
        explicit Sink(CancellingUser& user) : user_(user) {}
        void SetRange(int, int) override {}
        void SetStep(int) override {}
        void SetPos(int) override {}
        void StepIt() override {}
        void SetText(const std::string&) override {}
        // Only the byte counts are kept; the other progress calls are ignored.
        void SetBytes(uint64_t done, uint64_t total) override {
            user_.shown.push_back(done);
            user_.total = total;
        }
        // False before any bytes are shown. With cancelAt 765 it turns true once 765 bytes, three
        // blocks of 255, are shown done.
        bool IsCancelled() override {
            return !user_.shown.empty() && user_.shown.back() >= user_.cancelAt_;
        }

    private:
        CancellingUser& user_;
    };
    uint64_t cancelAt_;
};

// Cancel during programming: the write ends at the next block boundary, the
// board gets no block after it (and no read-back), the operation fails and
// says that the part may be partly programmed, and the part holds exactly
// the blocks written.
TEST(WireFrames, CancelDuringOtpProgrammingStopsAtABlockBoundary) {
    OutputRecorder::Clear();
    constexpr size_t kBlocksBeforeCancel = 3;
    CancellingUser user(kBlocksBeforeCancel * 255);
    // Installed before the open so that its dialogs answer, and removed right after the open,
    // before user goes out of scope.
    CDriverDialogs::Install(&user);
    TempFolder part;
    part.Write("part.bin", std::string(0x4000, '\xFF'));
    // big.hex fills the part from address 0 up to 0x3FF6: 65 blocks.
    const std::string code = FixturePath("big.hex");
    // Points the session's file setting at big.hex, the longer fixture.
    TappedSession session("Target = 1\r\nVerify = 1\r\nbSelectFile = 1\r\nstrSelectFile = " + code +
                              "\r\n",
                          {"--otp", part.Path() + "/part.bin"});
    // 0 from Open reports the cancelled download, and the driver stays closed.
    EXPECT_EQ(session.Debug().Open(0), 0);
    CDriverDialogs::Install(nullptr);
    EXPECT_FALSE(session.Debug().IsOpen());

    WireReader wire(session.Tap().Take(2));
    EXPECT_TRUE(wire.Next({0xE0, 0xE0})) << wire.Rest();
    // The first three blocks are at 0, 255 and 510, each 255 bytes long.
    const auto blocks = Blocks(0, 0x3FF6);
    for (size_t i = 0; i < kBlocksBeforeCancel; ++i)
        ASSERT_TRUE(wire.NextWriteBlock(blocks[i].first, blocks[i].second)) << wire.Rest();
    // No fourth block and no read-back follow the third block.
    EXPECT_TRUE(wire.AtEnd()) << "after the cancel: " << wire.Rest();

    // 0 is shown before the first block, then once after each block; 765 reaches cancelAt.
    const std::vector<uint64_t> shown = {0, 255, 510, 765};
    EXPECT_EQ(user.shown, shown);
    EXPECT_EQ(user.total, 0x3FF6u);
    const std::string bytes = part.Read("part.bin");
    ASSERT_EQ(bytes.size(), 0x4000u);
    // Byte 764 is the last byte of the third block, 510 + 254; from 765 on the part must still be
    // blank.
    EXPECT_NE(static_cast<uint8_t>(bytes[764]), 0xFF) << "the last block written";
    EXPECT_EQ(bytes.find_first_not_of('\xFF', 765), std::string::npos) << "a block past the cancel";

    const std::string joined = OutputRecorder::Joined();
    using driver::TextOf;
    EXPECT_TRUE(OutputRecorder::Contains(TextOf(zelt::text::DownloadCancelled),
                                         zelt::OutputColour::kNotice))
        << joined;
    // The warning carries the bytes done and the total.
    EXPECT_TRUE(OutputRecorder::Contains(TextOf(zelt::text::OtpProgrammingCancelled, 765u, 0x3FF6u),
                                         zelt::OutputColour::kWarning))
        << joined;
    // Neither the success message nor a check result may appear after a cancel.
    EXPECT_EQ(joined.find("OTP操作成功"), std::string::npos) << joined;
    EXPECT_EQ(joined.find(TextOf(zelt::text::CheckPassed)), std::string::npos) << joined;
}

} // namespace
