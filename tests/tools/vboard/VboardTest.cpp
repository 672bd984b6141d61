// The virtual board on its own: the signal it feeds, its command line, the
// OTP writer's one-way bits through the real protocol, and the program's
// --help and refusals as a user sees them.
#include "debugdriver/BoardFiles.h"
#include "tools/vboard/CBoardProtocol.h"
#include "tools/vboard/CSignalSource.h"
#include "tools/vboard/CVirtualBoard.h"
#include "tools/vboard/VboardOptions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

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

TEST(Signal, ComponentsAddUpPerSample) {
    EXPECT_EQ(Samples("offset=1000", 1, 3), (std::vector<int32_t>{1000, 1000, 1000}));
    EXPECT_EQ(Samples("drift=10,offset=-5", 1, 3), (std::vector<int32_t>{-5, -4, -3}));
    // A 1 Hz sine at 4 samples per second: peak, zero, trough.
    EXPECT_EQ(Samples("sine=100@1", 1, 4, 4), (std::vector<int32_t>{0, 100, 0, -100}));
    // Codes stay within 24 bits.
    EXPECT_EQ(Samples("offset=9000000", 1, 1)[0], CSignalSource::kMaximumCode);
    EXPECT_EQ(Samples("offset=-9000000", 1, 1)[0], CSignalSource::kMinimumCode);
}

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
    const double sigma = std::sqrt(squares / first.size() - mean * mean);
    EXPECT_GT(sigma, 30);
    EXPECT_LT(sigma, 70);
}

TEST(Signal, SamplesComeFromAFileInTurn) {
    const std::string path = std::filesystem::temp_directory_path() / "vboard_signal_XXXXXX";
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(name.data()) << "1 2\n3\n";
    EXPECT_EQ(Samples(std::string("file=") + name.data(), 1, 5),
              (std::vector<int32_t>{1, 2, 3, 1, 2}));
    std::filesystem::remove(name.data());
}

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

TEST(Options, TheCommandLineIsCheckedWhole) {
    struct Case {
        std::vector<std::string> words;
        bool ok;
    };
    const Case cases[] = {
        {{"--serial"}, true},
        {{"--usb", "/tmp/x", "--chip", "QX101", "--signal", "offset=1", "--rate", "50", "--seed",
          "3", "--fail", "drop:5", "--kind", "unconfigured"},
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
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {"vboard"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        vboard::Options options;
        std::string error;
        SCOPED_TRACE(words.size() > 1 ? words[1] : "(none)");
        EXPECT_EQ(vboard::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error),
                  c.ok)
            << error;
        EXPECT_EQ(error.empty(), c.ok);
    }
}

// Register frames as the driver sends them over USB.
std::vector<uint8_t> WriteBlockFrame(uint32_t address, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> frame = {0x21, 16,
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

std::vector<uint8_t> ReadBlockFrame(uint32_t address, uint8_t count) {
    return {0x21, 17,
            0x22, uint8_t(address),
            0x23, uint8_t(address >> 8),
            0x24, uint8_t(address >> 16),
            0x25, count,
            0x20};
}

TEST(OtpWriter, BitsOnlyGoFromOneToZeroAndLiveInTheFile) {
    const std::string file = std::filesystem::temp_directory_path() /
                             ("vboard_otp_" + std::to_string(getpid()) + ".bin");
    std::filesystem::remove(file);
    {
        CVirtualBoard::Setup setup;
        setup.otpFile = file;
        CVirtualBoard board(std::move(setup));
        std::string error;
        ASSERT_TRUE(board.Start(error)) << error;
        CBoardProtocol protocol(board, CBoardProtocol::Link::Usb, CBoardProtocol::Identity::Kind2);
        std::vector<uint8_t> output;
        const std::vector<uint8_t> first = WriteBlockFrame(0x10, {0xF0, 0x0F, 0xAA});
        protocol.Feed(first.data(), first.size(), output);
        EXPECT_EQ(output, std::vector<uint8_t>{0xF5}); // the identification after the block
        output.clear();
        // Writing again can only clear more bits.
        const std::vector<uint8_t> second = WriteBlockFrame(0x10, {0xFF, 0xFF, 0x55});
        protocol.Feed(second.data(), second.size(), output);
        output.clear();
        const std::vector<uint8_t> read = ReadBlockFrame(0x0F, 5);
        protocol.Feed(read.data(), read.size(), output);
        EXPECT_EQ(output, (std::vector<uint8_t>{0xFF, 0xF0, 0x0F, 0x00, 0xFF}));
    }
    std::ifstream part(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(part)), {});
    ASSERT_EQ(bytes.size(), CVirtualBoard::kOtpBytes);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0x10]), 0xF0);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0x12]), 0x00);
    std::filesystem::remove(file);
}

TEST(Configuration, AnUnconfiguredBoardChecksEachFramesCrc) {
    CVirtualBoard::Setup setup;
    CVirtualBoard board(std::move(setup));
    std::string error;
    ASSERT_TRUE(board.Start(error)) << error;
    CBoardProtocol protocol(board, CBoardProtocol::Link::Usb,
                            CBoardProtocol::Identity::Unconfigured);
    std::vector<uint8_t> output;
    const uint8_t identify = 0xE0;
    protocol.Feed(&identify, 1, output);
    EXPECT_EQ(output, std::vector<uint8_t>{0x50});

    const auto frame = [](std::vector<uint8_t> bytes, bool corrupt) {
        const uint16_t crc = driver::Crc16Modbus(bytes.data(), bytes.size()) ^ (corrupt ? 1 : 0);
        bytes.push_back(uint8_t(crc));
        bytes.push_back(uint8_t(crc >> 8));
        return bytes;
    };
    output.clear();
    const std::vector<uint8_t> bad = frame({0xA7, 0x67}, true);
    protocol.Feed(bad.data(), bad.size(), output);
    ASSERT_EQ(output.size(), 5u); // an exception reply
    EXPECT_EQ(output[1], 0xE7);
    for (const std::vector<uint8_t>& request :
         {frame({0xA7, 0x67}, false), frame({0xA7, 0x64, 0, 0, 0, 2, 0x11, 0x22}, false),
          frame({0xA7, 0x65, 2, 0x01, 'x'}, false), frame({0xA7, 0x66}, false)}) {
        output.clear();
        protocol.Feed(request.data(), request.size(), output);
        ASSERT_EQ(output.size(), 4u);
        EXPECT_EQ(output[1], request[1]);
        EXPECT_EQ(driver::Crc16Modbus(output.data(), 4), 0);
    }
    output.clear();
    protocol.Feed(&identify, 1, output);
    EXPECT_EQ(output, std::vector<uint8_t>{0xF5});
}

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

TEST(Program, HelpNamesEveryOptionAndBadInputIsRefused) {
    std::string help;
    ASSERT_EQ(RunProgram("--help", help), 0);
    for (const char* option : {"--serial", "--usb PATH", "--chip NAME", "--kind", "--otp FILE",
                               "--signal SPEC", "--rate HZ", "--seed N", "--fail MODE",
                               "--extended", "ZELTM16_USB_SOCKET", "ZELTM16_COMn", "Exit status"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    struct Case {
        const char* arguments;
        int status;
        const char* says;
    };
    for (const Case c : {Case{"", 1, "give exactly one of --serial and --usb PATH"},
                         Case{"--serial --signal hum=1", 1, "bad signal component: hum=1"},
                         Case{"--usb /nonexistent/dir/socket", 2, "cannot listen on"}}) {
        SCOPED_TRACE(c.arguments);
        std::string output;
        EXPECT_EQ(RunProgram(c.arguments, output), c.status);
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
    }
}

TEST(Program, AnOrdinaryFileInTheSocketsPlaceIsKept) {
    char name[] = "/tmp/vboard_keepXXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "data", 4), 4);
    close(fd);
    std::string output;
    EXPECT_EQ(RunProgram(std::string("--usb ") + name, output), 2);
    EXPECT_NE(output.find("cannot listen on"), std::string::npos) << output;
    EXPECT_EQ(std::filesystem::file_size(name), 4u);
    std::filesystem::remove(name);
}

} // namespace

namespace {

// Three bytes of data memory read with one special-register block frame.
uint32_t ReadAdcResult(CBoardProtocol& protocol, uint16_t address) {
    const std::vector<uint8_t> frame = {0x21, 7, uint8_t(address), uint8_t(address >> 8), 3};
    std::vector<uint8_t> output;
    protocol.Feed(frame.data(), frame.size(), output);
    EXPECT_EQ(output.size(), 3u);
    return output.size() == 3 ? uint32_t(output[0]) << 16 | uint32_t(output[1]) << 8 | output[2]
                              : 0;
}

} // namespace

TEST(AdcFeed, ABlockReadNeverMixesTwoResults) {
    // Two results that differ in every byte, fed as fast as the board goes:
    // any mixture of their bytes is neither.
    constexpr uint32_t kFirst = 0x0F0F0F, kSecond = 0x707070;
    const std::string samples = std::filesystem::temp_directory_path() /
                                ("vboard_adc_" + std::to_string(getpid()) + ".txt");
    std::ofstream(samples) << kFirst << "\n" << kSecond << "\n";
    CVirtualBoard::Setup setup;
    setup.adcAddress = 0x0F00;
    setup.hasSignal = true;
    std::string error;
    ASSERT_TRUE(setup.signal.Parse("file=" + samples, error)) << error;
    setup.rate = 20000;
    CVirtualBoard board(std::move(setup));
    ASSERT_TRUE(board.Start(error)) << error;
    CBoardProtocol protocol(board, CBoardProtocol::Link::Usb, CBoardProtocol::Identity::Kind2);
    board.Run();
    int first = 0, second = 0, mixed = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((first < 2000 || second < 2000) && std::chrono::steady_clock::now() < deadline) {
        const uint32_t value = ReadAdcResult(protocol, 0x0F00);
        first += value == kFirst;
        second += value == kSecond;
        mixed += value != kFirst && value != kSecond && value != 0;
    }
    board.Halt();
    std::filesystem::remove(samples);
    EXPECT_GE(first, 2000);
    EXPECT_GE(second, 2000);
    EXPECT_EQ(mixed, 0);
}
