// The virtual board on its own: the signal it feeds, its command line, the
// strict protocol (what it executes and what it reports as a violation), the
// OTP writer's one-way bits, the chip list, and the program's --help,
// refusals and exit status as a user sees them.
#include "tools/vboard/BoardWire.h"
#include "tools/vboard/CBoardProtocol.h"
#include "tools/vboard/CChipList.h"
#include "tools/vboard/CSignalSource.h"
#include "tools/vboard/CVirtualBoard.h"
#include "tools/vboard/VboardOptions.h"

#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <csignal>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>
#include <vector>

// Declared so that posix_spawn in BoardOnSocket can hand this process's own environment to the
// spawned board unchanged.
extern char** environ;

namespace {

// Parses the description, then fixes seed and rate, then draws count samples in order. A parse
// failure is only a non-fatal expectation, so the draws still happen on whatever the source holds.
// The default rate is 10 samples per second.
std::vector<int32_t> Samples(const std::string& description, uint32_t seed, int count,
                             double rate = 10) {
    CSignalSource source;
    std::string error;
    EXPECT_TRUE(source.Parse(description, error)) << error;
    source.SetSeed(seed);
    source.SetRate(rate);
    std::vector<int32_t> samples;
    for (int i = 0; i < count; ++i)
        samples.push_back(source.Next());
    return samples;
}

// The drift case shows drift counted per second: 10 per second at 10 samples per second adds 1 to
// each sample, so the samples run -5, -4, -3 on top of the offset.
TEST(Signal, ComponentsAddUpPerSample) {
    EXPECT_EQ(Samples("offset=1000", 1, 3), (std::vector<int32_t>{1000, 1000, 1000}));
    EXPECT_EQ(Samples("drift=10,offset=-5", 1, 3), (std::vector<int32_t>{-5, -4, -3}));
    // A 1 Hz sine at 4 samples per second: peak, zero, trough.
    EXPECT_EQ(Samples("sine=100@1", 1, 4, 4), (std::vector<int32_t>{0, 100, 0, -100}));
    // Codes stay within 24 bits.
    EXPECT_EQ(Samples("offset=9000000", 1, 1)[0], CSignalSource::kMaximumCode);
    // An offset below the 24-bit range is held at the lowest code, just as the one above it is
    // held at the highest.
    EXPECT_EQ(Samples("offset=-9000000", 1, 1)[0], CSignalSource::kMinimumCode);
}

// Equal seeds must give equal sequences and a neighbouring seed a different one. The spread check
// then asks that noise=50 has a standard deviation near 50; the 30 to 70 band is wide because only
// 100 samples are drawn.
TEST(Signal, NoiseIsReproducibleFromItsSeed) {
    const std::vector<int32_t> first = Samples("noise=50", 7, 100);
    EXPECT_EQ(first, Samples("noise=50", 7, 100));
    EXPECT_NE(first, Samples("noise=50", 8, 100));
    double sum = 0, squares = 0;
    for (const int32_t sample : first) {
        sum += sample;
        squares += double(sample) * sample;
    }
    const double mean = sum / first.size();
    // Population standard deviation from the mean of squares minus the square of the mean.
    const double sigma = std::sqrt(squares / first.size() - mean * mean);
    EXPECT_GT(sigma, 30);
    EXPECT_LT(sigma, 70);
}

// The file's numbers are read across lines and spaces alike, and the source starts over after the
// last one. Three numbers drawn five times give 1, 2, 3, 1, 2.
TEST(Signal, SamplesComeFromAFileInTurn) {
    const std::string path = std::filesystem::temp_directory_path() / "vboard_signal_XXXXXX";
    // mkstemp rewrites its argument in place, so it needs a writable, null-terminated copy of the
    // template rather than the string's own buffer.
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    ASSERT_GE(fd, 0);
    close(fd);
    // The temporary file is closed and written again through a stream, so its contents are exactly
    // these two lines.
    std::ofstream(name.data()) << "1 2\n3\n";
    EXPECT_EQ(Samples(std::string("file=") + name.data(), 1, 5),
              (std::vector<int32_t>{1, 2, 3, 1, 2}));
    std::filesystem::remove(name.data());
}

// The cases are a component with no value, a sine with no @frequency, a non-numeric amplitude, a
// negative noise, an unknown component, trailing characters after a number and an unreadable file.
// Each must fail and also leave a reason in error.
TEST(Signal, BadSignalDescriptionsAreRefusedWithTheirReason) {
    for (const char* bad : {"offset", "sine=5", "sine=a@1", "noise=-1", "hum=3", "offset=1x",
                            "file=/nonexistent/samples"}) {
        SCOPED_TRACE(bad);
        CSignalSource source;
        std::string error;
        EXPECT_FALSE(source.Parse(bad, error));
        EXPECT_FALSE(error.empty());
    }
}

// Each case is prefixed with the program name as argv[0]. ok means ParseOptions returns true and
// leaves error empty, and every refusal must explain itself. --help alone is accepted with no
// link, while no words at all or both links are refused.
TEST(Options, TheCommandLineIsCheckedWhole) {
    struct Case {
        std::vector<std::string> words;
        bool ok;
    };
    const Case cases[] = {
        {{"--serial"}, true},
        {{"--usb", "/tmp/x", "--chip", "QX101", "--signal", "offset=1", "--rate", "50", "--seed",
          "3", "--fail", "drop:5", "--kind", "unconfigured", "--no-extended", "--no-strict",
          "--fpga", "/tmp"},
         true},
        {{"--help"}, true},
        {{}, false},
        {{"--serial", "--usb", "/tmp/x"}, false},
        {{"--usb"}, false},
        {{"--serial", "--kind", "3"}, false},
        {{"--serial", "--rate", "0"}, false},
        {{"--serial", "--fail", "explode"}, false},
        {{"--serial", "--fail", "drop:x"}, false},
        {{"--serial", "--seed", "-1"}, false},
        {{"--serial", "--bogus"}, false},
        {{"--serial", "--fpga"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {"vboard"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        // argv points into the strings of words, so words must outlive the call. No null
        // terminator is added because the count is passed explicitly.
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        vboard::Options options;
        std::string error;
        // Labels the case by its first option, or "(none)" for the empty command line.
        SCOPED_TRACE(words.size() > 1 ? words[1] : "(none)");
        EXPECT_EQ(vboard::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error),
                  c.ok)
            << error;
        EXPECT_EQ(error.empty(), c.ok);
    }
}

using Bytes = std::vector<uint8_t>;
using Link = CBoardProtocol::Link;
using Identity = CBoardProtocol::Identity;

// A board behind the strict protocol, fed directly; violations are counted
// quietly.
class ProtocolBench {
public:
    // The members are built in declaration order: log_, then board_, then loader_, then protocol_.
    // That order matters because loader_ and protocol_ keep references to log_, and protocol_ also
    // refers to board_ and loader_. The board is started here; a failure is reported but the bench
    // is still returned.
    ProtocolBench(Link link, Identity identity, CVirtualBoard::Setup setup = {},
                  const std::string& fpga = "", const std::string& chip = "")
        : board_(std::move(setup)), loader_(log_, fpga, chip),
          protocol_(board_, link, identity, loader_, log_) {
        std::string error;
        started_ = board_.Start(error);
        EXPECT_TRUE(started_) << error;
    }
    // Whatever the protocol answers to these bytes is collected into a fresh buffer, so each call
    // returns only its own replies.
    Bytes Feed(const Bytes& bytes) {
        Bytes output;
        protocol_.Feed(bytes.data(), bytes.size(), output);
        return output;
    }
    uint64_t Violations() const { return log_.Count(); }
    CVirtualBoard& Board() { return board_; }
    CBoardProtocol& Protocol() { return protocol_; }

private:
    // Built with nullptr, so violations are only counted and never written anywhere. It is
    // declared first because the members below depend on it.
    CViolationLog log_{nullptr};
    CVirtualBoard board_;
    CBoardLoader loader_;
    CBoardProtocol protocol_;
    // Records whether Start succeeded; the constructor only checks it through the expectation.
    bool started_ = false;
};

// Joins the parts in the order given, for feeding several frames as one buffer.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Register frames written from the protocol's table.
const Bytes kWriteData10 = {0x21, 0x0C, 0x22, 0x10, 0x23, 0x00, 0x25, 0xAB, 0x20};
// Reads the same register 0x10 that kWriteData10 writes. It ends without E0, and the board answers
// with the register's byte alone.
const Bytes kReadData10 = {0x21, 0x0B, 0x22, 0x10, 0x23, 0x00, 0x20, 0x45};

// Builds a function-16 frame. The address goes out low byte first through 22, 23 and 24, and the
// count goes in 25. Each data byte then follows as its own 25 and 20 pair, and E0 closes the
// frame. For example, address 0x100 gives 22 00, 23 01, 24 00.
Bytes WriteBlockFrame(uint32_t address, const Bytes& bytes) {
    Bytes frame = {0x21, 16,
                   0x22, uint8_t(address),
                   0x23, uint8_t(address >> 8),
                   0x24, uint8_t(address >> 16),
                   0x25, uint8_t(bytes.size()),
                   0x20};
    for (const uint8_t byte : bytes)
        frame.insert(frame.end(), {0x25, byte, 0x20});
    frame.push_back(0xE0);
    return frame;
}

// Same address and count layout as WriteBlockFrame but function 17 and no data pairs. The board
// answers count bytes and then F5 for the closing E0.
Bytes ReadBlockFrame(uint32_t address, uint8_t count) {
    return {0x21, 17,
            0x22, uint8_t(address),
            0x23, uint8_t(address >> 8),
            0x24, uint8_t(address >> 16),
            0x25, count,
            0x20, 0xE0};
}

TEST(StrictProtocol, SoundCommandsAreExecutedAndAnswered) {
    ProtocolBench usb(Link::Usb, Identity::Kind2);
    // On USB the E0 byte alone is answered with F5; the serial case below answers it with 5F.
    EXPECT_EQ(usb.Feed({0xE0}), Bytes{0xF5});
    EXPECT_EQ(usb.Feed(Cat({kWriteData10, {0xE0}})), Bytes{0xF5});
    EXPECT_EQ(usb.Feed(kReadData10), Bytes{0xAB});
    // The same register through the kind-2 special read, and a block of it.
    EXPECT_EQ(usb.Feed({0x21, 0x07, 0x10, 0x00, 0x01}), Bytes{0xAB});
    // A 2-byte block from 0x0F gives 00 for 0x0F, then AB written to 0x10 above, then F5 for the
    // E0.
    EXPECT_EQ(usb.Feed({0x21, 0x12, 0x22, 0x0F, 0x23, 0x00, 0x25, 0x02, 0x20, 0xE0}),
              (Bytes{0x00, 0xAB, 0xF5}));
    EXPECT_EQ(usb.Feed(WriteBlockFrame(0x100, {1, 2, 3})), Bytes{0xF5});
    // Five bytes from 0xFF: 0xFF is still 0, 0x100 to 0x102 hold the 1, 2, 3 just written, 0x103
    // is 0, and F5 answers the E0.
    EXPECT_EQ(usb.Feed(ReadBlockFrame(0xFF, 5)), (Bytes{0x00, 1, 2, 3, 0x00, 0xF5}));
    EXPECT_EQ(usb.Feed({0x21, 0x06, 0x22, 0x34, 0x23, 0x12, 0x24, 0x00, 0x20, 0xE0}), Bytes{0xF5});
    // Function 5 followed by the three result reads 42, 43 and 44 returns, low byte first, the
    // 0x001234 that function 6 set through 22, 23 and 24 just before.
    EXPECT_EQ(usb.Feed({0x21, 0x05, 0x20, 0x42, 0x43, 0x44, 0xE0}),
              (Bytes{0x34, 0x12, 0x00, 0xF5}));
    EXPECT_EQ(usb.Violations(), 0u);

    ProtocolBench serial(Link::Serial, Identity::Kind1);
    EXPECT_EQ(serial.Feed(Cat({kWriteData10, {0xE0}})), Bytes{0x5F});
    EXPECT_EQ(serial.Feed({0x21, 0x07, 0x22, 0x10, 0x23, 0x00, 0x20, 0x45}), Bytes{0xAB});
    // 0x48 is answered on the serial link, whereas the same byte over USB is a violation (see the
    // next test).
    EXPECT_EQ(serial.Feed({0x48}), Bytes{0x01}); // halted
    EXPECT_EQ(serial.Violations(), 0u);
}

// Each case runs on a fresh bench and must give exactly the listed answer and at least one
// violation. The answer is usually nothing; result reads and E0 are still answered.
TEST(StrictProtocol, ACommandAgainstTheProtocolIsCountedAndNotExecuted) {
    struct Case {
        const char* name;
        Link link;
        Identity identity;
        Bytes bytes;
        Bytes answer;
    };
    const Case cases[] = {
        {"registers out of order",
         Link::Usb,
         Identity::Kind2,
         {0x21, 0x0C, 0x23, 0x00, 0x22, 0x10, 0x25, 0xAB, 0x20},
         {}},
        {"a register twice",
         Link::Usb,
         Identity::Kind2,
         {0x21, 0x0C, 0x22, 0x10, 0x22, 0x10, 0x23, 0x00, 0x25, 0xAB, 0x20},
         {}},
        {"a stale 24 on a data address",
         Link::Usb,
         Identity::Kind2,
         {0x21, 0x0C, 0x22, 0x10, 0x23, 0x00, 0x24, 0x00, 0x25, 0xAB, 0x20},
         {}},
        {"a missing value",
         Link::Usb,
         Identity::Kind2,
         {0x21, 0x0C, 0x22, 0x10, 0x23, 0x00, 0x20},
         {}},
        {"an unknown function", Link::Usb, Identity::Kind2, {0x21, 0x0F, 0x20}, {}},
        {"a stray byte in a command",
         Link::Usb,
         Identity::Kind2,
         {0x21, 0x0C, 0x22, 0x10, 0x30},
         {}},
        {"a count on a kind-1 special read",
         Link::Usb,
         Identity::Kind1,
         {0x21, 0x07, 0x10, 0x00, 0x01},
         {}},
        {"a special block of 0 bytes",
         Link::Usb,
         Identity::Kind2,
         {0x21, 0x07, 0x10, 0x00, 0x00},
         {}},
        {"the status register over USB", Link::Usb, Identity::Kind2, {0x48}, {}},
        {"26 not 0 in a program byte write",
         Link::Usb,
         Identity::Kind2,
         {0x21, 0x0E, 0x22, 0x00, 0x23, 0x00, 0x24, 0x00, 0x25, 0x12, 0x26, 0x01, 0x20},
         {}},
        {"breakpoint channel 8",
         Link::Usb,
         Identity::Kind2,
         {0x21, 0x09, 0x22, 0x00, 0x23, 0x00, 0x24, 0x00, 0x25, 0x08, 0x20},
         {}},
        {"beyond the program memory",
         Link::Usb,
         Identity::Kind2,
         {0x21, 0x0D, 0x22, 0x00, 0x23, 0x40, 0x24, 0x00, 0x20},
         {}},
        {"a block read on the serial link",
         Link::Serial,
         Identity::Kind2,
         {0x21, 0x11, 0x22, 0x00, 0x23, 0x00, 0x24, 0x00, 0x25, 0x01, 0x20},
         {}},
        {"a result register without ReadPC", Link::Usb, Identity::Kind2, {0x42}, {0x00}},
        {"ReadPC not followed by its result reads",
         Link::Usb,
         Identity::Kind2,
         {0x21, 0x05, 0x20, 0xE0},
         {0xF5}},
        {"a program block cut short",
         Link::Usb,
         Identity::Kind2,
         {0x21, 0x10, 0x22, 0x00, 0x23, 0x00, 0x24, 0x00, 0x25, 0x02, 0x20, 0x25, 0x11, 0x20, 0xE0},
         {0xF5}},
        {"a frame to a configured board", Link::Usb, Identity::Kind2, {0xA7}, {}},
        {"a command to an unconfigured board",
         Link::Usb,
         Identity::Unconfigured,
         {0x21, 0x04, 0x20},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProtocolBench bench(c.link, c.identity);
        EXPECT_EQ(bench.Feed(c.bytes), c.answer);
        EXPECT_GE(bench.Violations(), 1u);
        // Nothing was written and the board still answers sound commands.
        const Bytes read = c.link == Link::Usb && c.identity == Identity::Kind2
                               ? bench.Feed({0x21, 0x0B, 0x22, 0x10, 0x23, 0x00, 0x20, 0x45})
                               : Bytes{0};
        EXPECT_EQ(read, Bytes{0});
    }
}

// Violations accumulate on the one bench. A write frame cut after its first register adds one.
// ReadPC followed by only the first of its three result reads, then the end of the link, adds a
// second.
TEST(StrictProtocol, TheLinkEndingInsideACommandIsAViolation) {
    ProtocolBench bench(Link::Usb, Identity::Kind2);
    bench.Feed({0x21, 0x0C, 0x22});
    bench.Protocol().EndOfLink();
    EXPECT_EQ(bench.Violations(), 1u);
    bench.Feed({0x21, 0x05, 0x20, 0x42});
    bench.Protocol().EndOfLink();
    EXPECT_EQ(bench.Violations(), 2u);
}

// OTP bytes are ANDed with what is written. F0 0F AA and then FF FF 55 leave F0, 0F and 00, and
// the unwritten neighbours at 0x0F and 0x13 read FF.
TEST(OtpWriter, BitsOnlyGoFromOneToZeroAndLiveInTheFile) {
    const zelt::test::TempFolder folder;
    const std::string file = folder.Path("part.bin");
    {
        CVirtualBoard::Setup setup;
        setup.otpFile = file;
        ProtocolBench bench(Link::Usb, Identity::Kind2, std::move(setup));
        EXPECT_EQ(bench.Feed(WriteBlockFrame(0x10, {0xF0, 0x0F, 0xAA})), Bytes{0xF5});
        // Writing again can only clear more bits.
        bench.Feed(WriteBlockFrame(0x10, {0xFF, 0xFF, 0x55}));
        EXPECT_EQ(bench.Feed(ReadBlockFrame(0x0F, 5)), (Bytes{0xFF, 0xF0, 0x0F, 0x00, 0xFF, 0xF5}));
        EXPECT_EQ(bench.Violations(), 0u);
    }
    const std::string bytes = zelt::test::ReadFile(file);
    // The file always holds the whole OTP area, not just the bytes written.
    ASSERT_EQ(bytes.size(), CVirtualBoard::kOtpBytes);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0x10]), 0xF0);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0x12]), 0x00);
}

// A configuration frame with its CRC, written from the protocol's text.
Bytes Frame(Bytes bytes, uint16_t crcFlip = 0) {
    // CRC-16/MODBUS over the frame, appended low byte first. crcFlip is XORed in to make a
    // deliberately wrong CRC; 1 flips the lowest bit of the low byte.
    const uint16_t crc = vboard::wire::Crc16Modbus(bytes.data(), bytes.size()) ^ crcFlip;
    bytes.push_back(uint8_t(crc));
    bytes.push_back(uint8_t(crc >> 8));
    return bytes;
}

TEST(Configuration, TheLoaderTakesTheFramesInOrderAndChecksTheirContents) {
    // The CRC as the protocol defines it, on its check value.
    const std::string check = "123456789";
    // 0x4B37 is the published CRC-16/MODBUS check value for "123456789", so this pins the variant
    // used.
    EXPECT_EQ(vboard::wire::Crc16Modbus(reinterpret_cast<const uint8_t*>(check.data()), 9), 0x4B37);
    const zelt::test::TempFolder fpga;
    // The config uses CRLF lines and ';' comments. The section is written [qx101] while the bench
    // names the chip QX101, and b.bin holds the two bytes that the data frame must carry.
    fpga.Write("ZELTExploit.cfg", "; boards\r\n[qx101]\r\nMode = 0A ; lcd\r\nCFGFile = b.bin\r\n");
    fpga.Write("b.bin", "\x11\x22");
    const Bytes begin = Frame({0xA7, 0x67}), finish = Frame({0xA7, 0x66});
    // The four-byte field before the payload carries its length. The "other data" case changes it
    // to 1 together with a single byte 11, and that is refused as other data.
    const Bytes data = Frame({0xA7, 0x64, 0, 0, 0, 2, 0x11, 0x22});
    const auto mode = [](uint8_t byte, const std::string& name) {
        // The length byte counts the mode byte plus the name, so "b.bin" gives 6.
        Bytes frame = {0xA7, 0x65, uint8_t(name.size() + 1), byte};
        frame.insert(frame.end(), name.begin(), name.end());
        return Frame(frame);
    };
    struct Case {
        const char* name;
        std::vector<Bytes> frames;
        bool configured;
    };
    // Only begin, data, mode and finish in that order configure the board. Content is compared
    // against the config: the mode byte must be 0A and the file name must match exactly, so
    // "B.bin" is refused.
    const Case cases[] = {
        {"in order", {begin, data, mode(0x0A, "b.bin"), finish}, true},
        {"a wrong CRC", {Frame({0xA7, 0x67}, 1)}, false},
        {"data before begin", {data}, false},
        {"finish before mode", {begin, data, finish}, false},
        {"another mode byte", {begin, data, mode(0x01, "b.bin"), finish}, false},
        {"another file name", {begin, data, mode(0x0A, "B.bin"), finish}, false},
        {"other data", {begin, Frame({0xA7, 0x64, 0, 0, 0, 1, 0x11}), mode(0x0A, "b.bin")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProtocolBench bench(Link::Usb, Identity::Unconfigured, {}, fpga.Path(), "QX101");
        // An unconfigured board answers E0 with 50. After a successful load the same byte gets F5,
        // which is checked after the frames.
        EXPECT_EQ(bench.Feed({0xE0}), Bytes{0x50});
        for (const Bytes& frame : c.frames) {
            const Bytes reply = bench.Feed(frame);
            if (c.configured) {
                // A normal reply: address, function, CRC.
                EXPECT_EQ(reply, Frame({0xA7, frame[1]}));
            }
        }
        // The load succeeds exactly when no violation was counted.
        EXPECT_EQ(bench.Violations() == 0, c.configured);
        EXPECT_EQ(bench.Feed({0xE0}), Bytes{uint8_t(c.configured ? 0xF5 : 0x50)});
    }
}

// Begin stands in for the A7 address byte, so Feed starts at the function byte. The first attempt
// is refused with the exception form of function 67 (E7, with the high bit set) and code 06. The
// repeated attempt is answered normally, and neither attempt counts as a violation.
TEST(Configuration, ABusyBeginIsAnsweredWithTheBusyException) {
    CViolationLog log(nullptr);
    CBoardLoader loader(log, "", "");
    loader.SetBusyOnce(true);
    const Bytes begin = Frame({0xA7, 0x67});
    Bytes reply;
    for (int attempt = 0; attempt < 2; ++attempt) {
        loader.Begin();
        for (size_t i = 1; i < begin.size(); ++i)
            loader.Feed(begin[i], reply);
    }
    EXPECT_EQ(reply, Cat({Frame({0xA7, 0xE7, 0x06}), Frame({0xA7, 0x67})}));
    EXPECT_EQ(log.Count(), 0u);
}

TEST(ChipList, TheInstalledListGivesEachChipItsFamilyAndData) {
    CChipList chips;
    std::string error;
    // Reads the chip table installed with the program rather than a test copy.
    ASSERT_TRUE(chips.Load(std::string(ZELT_DIST_DIR) + "/Cfg/chips.tsv", error)) << error;
    const std::optional<ChipRow> qx101 = chips.Find("QX101");
    ASSERT_TRUE(qx101);
    EXPECT_TRUE(qx101->Extended());
    EXPECT_EQ(qx101->programBytes, 0x4000u);
    EXPECT_EQ(qx101->adcAddress, 0x0009);
    const std::optional<ChipRow> qx123 = chips.Find("QX123");
    ASSERT_TRUE(qx123);
    EXPECT_EQ(qx123->adcChannels, 2);
    ASSERT_TRUE(chips.Find("QX107"));
    EXPECT_FALSE(chips.Find("QX107")->Extended());
    // Lookup is case-sensitive: the lowercase name is not found.
    EXPECT_FALSE(chips.Find("qx101"));

    const zelt::test::TempFolder folder;
    CChipList broken;
    EXPECT_FALSE(broken.Load(folder.Write("chips.tsv", "chip\tfamily\tprogram\tadc\tadc_channels\n"
                                                       "QX1\tZ\tlots\t0x9\t1\n"),
                             error));
    EXPECT_NE(error.find(":2:"), std::string::npos) << error;
    EXPECT_FALSE(broken.Load(folder.Path("absent.tsv"), error));
}

// Runs the installed vboard through the shell with standard error merged into the pipe, and
// appends everything it prints to output. The arguments are not quoted. Returns the exit code, or
// -1 if popen fails or the program did not exit normally.
int RunProgram(const std::string& arguments, std::string& output) {
    const std::string command = std::string(ZELT_DIST_DIR) + "/IDE/vboard " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Beyond every option, help must name both environment variables and an exit-status section. The
// refusals check the code and the message together: 1 for a bad command line, signal or chip, and
// 2 when the socket cannot be listened on.
TEST(Program, HelpNamesEveryOptionAndBadInputIsRefused) {
    std::string help;
    ASSERT_EQ(RunProgram("--help", help), 0);
    for (const char* option :
         {"--serial", "--usb PATH", "--chip NAME", "--kind", "--otp FILE", "--signal SPEC",
          "--rate HZ", "--seed N", "--fail MODE", "--extended", "--no-extended", "--strict",
          "--no-strict", "--fpga DIR", "ZELTM16_USB_SOCKET", "ZELTM16_COMn", "Exit status"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    struct Case {
        const char* arguments;
        int status;
        const char* says;
    };
    for (const Case c : {Case{"", 1, "give exactly one of --serial and --usb PATH"},
                         Case{"--serial --signal hum=1", 1, "bad signal component: hum=1"},
                         Case{"--serial --chip QX999", 1, "unknown chip QX999"},
                         Case{"--usb /nonexistent/dir/socket", 2, "cannot listen on"}}) {
        SCOPED_TRACE(c.arguments);
        std::string output;
        EXPECT_EQ(RunProgram(c.arguments, output), c.status);
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
    }
}

// Pointing --usb at a regular file must fail with status 2 and leave that file untouched; its 4
// bytes of data must survive.
TEST(Program, AnOrdinaryFileInTheSocketsPlaceIsKept) {
    const zelt::test::TempFolder folder;
    const std::string name = folder.Write("keep", "data");
    std::string output;
    EXPECT_EQ(RunProgram("--usb " + name, output), 2);
    EXPECT_NE(output.find("cannot listen on"), std::string::npos) << output;
    EXPECT_EQ(std::filesystem::file_size(name), 4u);
}

// The vboard program on a socket, its standard error in a file.
class BoardOnSocket {
public:
    // folder_ is declared before socket_ and errors_, so it exists when their paths are taken from
    // it. Standard output is discarded and standard error goes to a file. The socket only appears
    // once the board listens, so connect is retried every 5 ms for up to 30 seconds.
    explicit BoardOnSocket(const std::vector<std::string>& arguments)
        : socket_(folder_.Path("u")), errors_(folder_.Path("stderr")) {
        std::vector<std::string> words = {std::string(ZELT_DIST_DIR) + "/IDE/vboard", "--usb",
                                          socket_};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (fd_ < 0 && std::chrono::steady_clock::now() < deadline) {
            fd_ = Connect();
            if (fd_ < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_GE(fd_, 0) << "the board did not listen";
    }
    // Stop is skipped if a test already called it, since Stop leaves pid_ at -1.
    ~BoardOnSocket() {
        if (fd_ >= 0)
            close(fd_);
        if (pid_ > 0)
            Stop();
    }
    // Sends `bytes` and collects `answerBytes` bytes of answer.
    Bytes Exchange(const Bytes& bytes, size_t answerBytes) {
        // The whole request must go out in one write.
        EXPECT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        Bytes answer(answerBytes);
        size_t got = 0;
        // Collects until answerBytes arrive. A 30-second poll timeout or an end of stream stops
        // early and returns the shorter answer, so a missing reply shows up as a size mismatch in
        // the comparison.
        while (got < answerBytes) {
            pollfd entry{fd_, POLLIN, 0};
            if (poll(&entry, 1, 30000) <= 0)
                break;
            const ssize_t n = read(fd_, answer.data() + got, answerBytes - got);
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        answer.resize(got);
        return answer;
    }
    // Closes the link, stops the board and gives its exit status.
    int Stop() {
        // The link is closed before the signal so that the board sees the end of the link first.
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        // -1 when the board ended by a signal instead of exiting, so a board that does not handle
        // SIGTERM fails a status comparison.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Errors() const { return zelt::test::ReadFile(errors_); }

private:
    int Connect() const {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // snprintf keeps the path within sun_path and always terminates it.
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_.c_str());
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            return fd;
        close(fd);
        return -1;
    }

    zelt::test::TempFolder folder_;
    std::string socket_, errors_;
    pid_t pid_ = -1;
    int fd_ = -1;
};

// Both modes must keep answering after the bad frame and must log the violation with its frame
// bytes and a total. Only --strict turns it into exit status 3. A board run with no options and
// only sound traffic exits 0 and writes nothing to standard error.
TEST(Program, AViolationIsReportedWithItsBytesAndSetsTheExitStatusWhenStrict) {
    for (const bool strict : {true, false}) {
        SCOPED_TRACE(strict ? "strict" : "not strict");
        BoardOnSocket board({strict ? "--strict" : "--no-strict"});
        EXPECT_EQ(board.Exchange({0xE0}, 1), Bytes{0xF5});
        // Registers out of order, then a sound identification.
        EXPECT_EQ(board.Exchange({0x21, 0x0C, 0x23, 0x00, 0x22, 0x10, 0x25, 0xAB, 0x20, 0xE0}, 1),
                  Bytes{0xF5});
        EXPECT_EQ(board.Stop(), strict ? 3 : 0);
        EXPECT_NE(board.Errors().find("protocol violation: WriteData: register 22 after 23: [21 0C "
                                      "23 00 22 10 25 AB 20]"),
                  std::string::npos)
            << board.Errors();
        EXPECT_NE(board.Errors().find("1 protocol violation(s)"), std::string::npos);
    }
    BoardOnSocket sound({});
    EXPECT_EQ(sound.Exchange({0xE0}, 1), Bytes{0xF5});
    EXPECT_EQ(sound.Stop(), 0);
    EXPECT_EQ(sound.Errors(), "");
}

// MOVFF 0x010, 0x011 at address 0, then one step: the chip's family decides
// whether the board executes it, unless an option says otherwise.
TEST(Program, TheChipsFamilyDecidesTheInstructionSet) {
    struct Case {
        std::vector<std::string> arguments;
        bool moves;
    };
    const Case cases[] = {
        {{"--chip", "QX101"}, true},
        {{"--chip", "QX107"}, false},
        {{"--chip", "QX101", "--no-extended"}, false},
        {{"--chip", "QX107", "--extended"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[1] + (c.arguments.size() > 2 ? " " + c.arguments[2] : ""));
        BoardOnSocket board(c.arguments);
        // Puts the four bytes 10 C0 11 F0 at program address 0, which the comment above names as
        // the MOVFF.
        EXPECT_EQ(board.Exchange(WriteBlockFrame(0, {0x10, 0xC0, 0x11, 0xF0}), 1), Bytes{0xF5});
        EXPECT_EQ(board.Exchange({0x21, 0x0C, 0x22, 0x10, 0x23, 0x00, 0x25, 0x5A, 0x20, 0xE0}, 1),
                  Bytes{0xF5});
        // Function 3 is the single step. Register 0x11 then reads 5A only if the move was
        // executed.
        EXPECT_EQ(board.Exchange({0x21, 0x03, 0x20, 0xE0}, 1), Bytes{0xF5});
        const Bytes moved = board.Exchange({0x21, 0x0B, 0x22, 0x11, 0x23, 0x00, 0x20, 0x45}, 1);
        EXPECT_EQ(moved == Bytes{0x5A}, c.moves);
        EXPECT_EQ(board.Stop(), 0) << board.Errors();
    }
}

} // namespace

namespace {

// The three bytes of an ADC result, read as the driver reads them from a
// board of each kind: one special-register block, or three single reads.
uint32_t ReadAdcResult(ProtocolBench& bench, Identity identity, uint16_t address) {
    // A kind-2 board takes one special read with a count of 3. A kind-1 board refuses a count
    // there, so it gets three single reads ending in 20. The bytes combine first-most-significant,
    // so 0F 0F 0F gives 0x0F0F0F; anything but three bytes yields 0.
    Bytes output;
    if (identity == Identity::Kind2) {
        output = bench.Feed({0x21, 7, uint8_t(address), uint8_t(address >> 8), 3});
    } else {
        for (uint16_t at = address; at < address + 3; ++at) {
            const Bytes byte = bench.Feed({0x21, 7, uint8_t(at), uint8_t(at >> 8), 0x20});
            output.insert(output.end(), byte.begin(), byte.end());
        }
    }
    EXPECT_EQ(output.size(), 3u);
    return output.size() == 3 ? uint32_t(output[0]) << 16 | uint32_t(output[1]) << 8 | output[2]
                              : 0;
}

} // namespace

TEST(AdcFeed, AResultIsServedWholeOnBoardsOfEitherKind) {
    // Two results that differ in every byte, fed as fast as the board goes:
    // any mixture of their bytes is neither.
    constexpr uint32_t kFirst = 0x0F0F0F, kSecond = 0x707070;
    const zelt::test::TempFolder folder;
    const std::string samples =
        folder.Write("adc.txt", std::to_string(kFirst) + "\n" + std::to_string(kSecond) + "\n");
    // The file alternates the two values at 20000 samples per second, so many results change while
    // they are being read.
    for (const Identity identity : {Identity::Kind2, Identity::Kind1}) {
        SCOPED_TRACE(identity == Identity::Kind2 ? "kind 2" : "kind 1");
        CVirtualBoard::Setup setup;
        setup.adcAddress = 0x0F00;
        setup.adcChannels = 1;
        setup.hasSignal = true;
        std::string error;
        ASSERT_TRUE(setup.signal.Parse("file=" + samples, error)) << error;
        setup.rate = 20000;
        ProtocolBench bench(Link::Usb, identity, std::move(setup));
        // The board runs on its own while reads are fed from this thread, which is what exposes a
        // result changing between its bytes.
        bench.Board().Run();
        int first = 0, second = 0, mixed = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Reads until each value has been seen 1000 times or 30 seconds pass. A 0, whether from a
        // result not yet ready or from a short answer, counts as neither value and not as a
        // mixture.
        while ((first < 1000 || second < 1000) && std::chrono::steady_clock::now() < deadline) {
            const uint32_t value = ReadAdcResult(bench, identity, 0x0F00);
            first += value == kFirst;
            second += value == kSecond;
            mixed += value != kFirst && value != kSecond && value != 0;
        }
        // Halted before the checks so the board stops sampling once reading ends.
        bench.Board().Halt();
        EXPECT_GE(first, 1000);
        EXPECT_GE(second, 1000);
        EXPECT_EQ(mixed, 0);
        EXPECT_EQ(bench.Violations(), 0u);
    }
}
