// Whole sessions on the emulator board and the OTP writer, through the real
// driver library, against the virtual board running as its own process on a
// real local socket (the virtual USB link) or a real pseudo-terminal.
#include "HardwareHarness.h"

#include "common/OutputColour.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

using namespace driver_test;
namespace colour = zelt::OutputColour;
using Clock = std::chrono::steady_clock;

namespace {

// A board that saw the driver break the protocol fails the test that used it.
[[maybe_unused]] const bool strictBoard =
    (SetBoardViolationHandler([](const std::string& message) { ADD_FAILURE() << message; }), true);

// Data addresses the register tests use: kWreg for WREG, kCounter for the fixture's counter, which
// its first instruction clears.
constexpr int32_t kWreg = 0xFE8;
constexpr int32_t kCounter = 0x30;

std::string WithPath(std::string text, const std::string& path) {
    // Only the first %s is replaced; text without one comes back unchanged, for example "Check sum
    // error: L1\r\n".
    const size_t at = text.find("%s");
    return at == std::string::npos ? text : text.replace(at, 2, path);
}

int CountLines(const std::string& prefix) {
    int count = 0;
    for (const OutputLine& line : OutputRecorder::Lines())
        count += line.text.rfind(prefix, 0) == 0;
    return count;
}

// Error lines other than the INHX32 reader's note that the program starts at
// its first word, which the reader writes in red for every such program.
int UnexpectedErrors() {
    int count = 0;
    for (const OutputLine& line : OutputRecorder::Lines())
        count += line.colour == colour::kError && !line.text.empty() &&
                 line.text != "(write protect).\r\n";
    return count;
}

class HardwareSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(library.Loaded()) << DriverLibrary::DefaultPath();
        OutputRecorder::Clear();
    }
    // Static so the library is loaded once and shared by this fixture and every parameterised
    // suite derived from it; SetUp fails each test while it is not loaded.
    static DriverLibrary library;
};

DriverLibrary HardwareSessionTest::library;

struct LinkCase {
    const char* name;
    Link link;
    // Passed to the board as --kind; settings are appended to the session's settings file.
    const char* kind;
    const char* chip;
    const char* settings;
};

class ConnectTest : public HardwareSessionTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(ConnectTest, OpensDownloadsVerifiesStepsAndCloses) {
    const LinkCase& c = GetParam();
    HardwareSession session(library, {c.link, c.chip, {"--kind", c.kind}, c.settings});
    ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
    EXPECT_TRUE(OutputRecorder::Contains("Connecting to IDE ...\r\n", colour::kNote));
    EXPECT_TRUE(OutputRecorder::Contains("Connect to IDE successfully.\r\n", colour::kNote));
    EXPECT_EQ(UnexpectedErrors(), 0) << OutputRecorder::Joined();
    EXPECT_FALSE(OutputRecorder::AnyInColour(colour::kWarning)) << OutputRecorder::Joined();
    // Open posts exactly one update to the frame; the run-end tests rely on this when they wait
    // for a second one.
    EXPECT_EQ(session.Frame().Messages(WM_DEBUG_UPDATE).size(), 1u);
    EXPECT_EQ(session->IsOpen(), 1);
    EXPECT_EQ(session->MaxBreakpoints(), 8);
    EXPECT_EQ(session->GetMemoryAccess(0), 3);
    EXPECT_EQ(session->GetPC(), 0);

    // The code is on the board as the file has it: clrf 0x30 is 0x6A30.
    uint8_t code[2] = {};
    // Bytes are read low first, so the word 0x6A30 arrives as 0x30 then 0x6A.
    ASSERT_EQ(session->ReadMemory(kInternalProgram, 0, 2, code), 0) << OutputRecorder::Joined();
    EXPECT_EQ(code[0], 0x30);
    EXPECT_EQ(code[1], 0x6A);

    // Each step moves the PC by one two-byte word: 0 to 2, then 2 to 4, after which the counter
    // reads 1.
    EXPECT_EQ(session->Step(0), 2);
    EXPECT_EQ(session->Step(0), 4);
    DATA_CELL counter;
    counter.name = "COUNT";
    counter.address = kCounter;
    ASSERT_EQ(session->ReadRegister(&counter), 0) << OutputRecorder::Joined();
    EXPECT_EQ(counter.value, 1);

    // WREG is read from the board's saved copy and written to itself.
    DATA_CELL w;
    w.name = "WREG";
    w.address = kWreg;
    w.value = 0x5A;
    ASSERT_EQ(session->WriteRegister(&w), 0) << OutputRecorder::Joined();
    w.value = 0;
    ASSERT_EQ(session->ReadRegister(&w), 0);
    EXPECT_EQ(w.value, 0x5A);

    // Closing makes IsOpen 0 and writes the module's closing line to the output.
    session->Close(-1);
    EXPECT_EQ(session->IsOpen(), 0);
    EXPECT_NE(OutputRecorder::Joined().find("-- ZELTMicro EmuDebug module closed."),
              std::string::npos);
}

// The third element of each case is the board kind; the name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(
    Links, ConnectTest,
    ::testing::Values(LinkCase{"UsbBoardKind1", Link::Usb, "1", "QX101", ""},
                      LinkCase{"UsbBoardKind2", Link::Usb, "2", "QX101", ""},
                      // The serial link paces every byte: a small chip, no read-back.
                      LinkCase{"SerialBoardKind2", Link::Serial, "2", "QX145", "Verify = 0\r\n"}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// A board that reads back another byte than it was sent: the session does not
// come up, and the output names the byte instead of announcing success.
TEST_F(HardwareSessionTest, AVerifyMismatchAfterTheDownloadFailsTheOpen) {
    // Address 1 holds 0x6A, the high byte of the fixture's first word (clrf 0x30).
    HardwareSession session(library,
                            {Link::Usb, "QX101", {"--corrupt-read", "1"}, "Verify = 1\r\n"});
    // The board returns a different byte at address 1 than it was sent, so verification fails,
    // exactly one mismatch line appears, and no update is posted because the session never comes
    // up.
    EXPECT_EQ(session->Open(0), 0) << OutputRecorder::Joined();
    EXPECT_TRUE(OutputRecorder::Contains("++ mismatched: Addr=0x0001, W=0x6a, R=0x95\r\n",
                                         colour::kWarning))
        << OutputRecorder::Joined();
    EXPECT_EQ(CountLines("++ mismatched:"), 1) << OutputRecorder::Joined();
    EXPECT_EQ(session->IsOpen(), 0);
    EXPECT_TRUE(session.Frame().Messages(WM_DEBUG_UPDATE).empty());
}

TEST_F(HardwareSessionTest, ASelectedAscFileIsLaidIntoTheBoardsImage) {
    TempFolder code;
    // An ASC file that places 0x12 and 0x34 at 0x100 and 0x101 and nothing else.
    code.Write("code.ASC", "@100\n12\n34\n");
    HardwareSession session(
        library, {Link::Usb,
                  "QX101",
                  {},
                  "bSelectFile = 1\r\nstrSelectFile = " + code.Path() + "/code.ASC\r\n"});
    ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
    uint8_t bytes[2] = {};
    ASSERT_EQ(session->ReadMemory(kInternalProgram, 0x100, 2, bytes), 0);
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[1], 0x34);
    // Where the file has nothing the image is blank, not the earlier program.
    ASSERT_EQ(session->ReadMemory(kInternalProgram, 0, 2, bytes), 0);
    // 0xFF at address 0 shows the fixture's first word (0x6A30) was not downloaded alongside the
    // file.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
}

TEST_F(HardwareSessionTest, AnUnconfiguredBoardIsConfiguredBeforeUse) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        bool withFiles;
        bool opens;
    };
    // Each case starts a board of the unconfigured kind; the second also makes its first begin
    // answer busy, the third gets no configuration files.
    const Case cases[] = {
        {"Configures", {"--kind", "unconfigured"}, true, true},
        {"RepeatsABusyBegin", {"--kind", "unconfigured", "--fail", "busy"}, true, true},
        {"FailsWithoutItsFiles", {"--kind", "unconfigured"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutputRecorder::Clear();
        HardwareSession session(library, {Link::Usb, "QX101", c.arguments, "Verify = 0\r\n"});
        if (c.withFiles) {
            // Written into the session's Cfg/Fpga, the folder the board was given with --fpga,
            // before Open needs them; the image is 5000 bytes of 0x5A.
            session.Folder().Write("Cfg/Fpga/ZELTExploit.cfg",
                                   "[QX101]\r\nMode = 3\r\nCFGFile = qx101.bin\r\n");
            session.Folder().Write("Cfg/Fpga/qx101.bin", std::string(5000, '\x5A'));
        }
        EXPECT_EQ(session->Open(0), c.opens ? 1 : 0) << OutputRecorder::Joined();
        EXPECT_EQ(OutputRecorder::Contains("Development board configuration successful\r\n",
                                           colour::kNote),
                  c.opens);
        // Exactly one of the success and failure lines is expected, matching whether the open
        // succeeds.
        EXPECT_EQ(
            OutputRecorder::Contains("Development board configuration failed\r\n", colour::kError),
            !c.opens);
        EXPECT_EQ(session->IsOpen(), c.opens ? 1 : 0);
    }
}

TEST_F(HardwareSessionTest, ARunStopsAtAHardwareBreakpointOnItsCount) {
    HardwareSession session(library, {Link::Usb, "QX101", {}, "Verify = 0\r\n"});
    ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
    // A hit count of 3 lets the first two arrivals at count pass, each logging a hit line, and
    // stops the run on the third.
    session.SetBreakpoint("count", 3);
    int32_t pc = -2;
    // Run blocks, so it goes to a worker while this thread pumps the events the run loop posts; -2
    // shows whether Run returned at all.
    ASSERT_TRUE(session.OnWorker([&] { pc = session->Run(0); }));
    EXPECT_EQ(pc, session.AddressOf("count")) << OutputRecorder::Joined();
    EXPECT_EQ(CountLines("Breakpoint hit: Address="), 2);
    EXPECT_TRUE(OutputRecorder::Contains("** Stopped at breakpoint address 0x2. TotalHits = 3.\r\n",
                                         colour::kWarning));
    // Three arrivals at the increment: two executed it, the third stopped before it.
    uint8_t counter = 0;
    // The counter is 2, not 3: the stop comes before the third increment executes.
    ASSERT_EQ(session->ReadMemory(kInternalData, kCounter, 1, &counter), 0);
    EXPECT_EQ(counter, 2);
    EXPECT_FALSE(session->IsRunning());
    EXPECT_TRUE(session->CanRun(0));
}

TEST_F(HardwareSessionTest, HaltEndsARunOverBothLinks) {
    for (const Link link : {Link::Usb, Link::Serial}) {
        SCOPED_TRACE(link == Link::Usb ? "usb" : "serial");
        // One session per link, each with its own board; QX145 is small enough for the paced
        // serial link.
        HardwareSession session(library, {link, "QX145", {}, "Verify = 0\r\n"});
        ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
        ASSERT_EQ(session->SetPC(session.AddressOf("spin")), 1);
        int32_t pc = -2;
        // The halter waits until the driver reports running, up to 30 s, then asks for the halt;
        // the run then returns the spin address.
        std::thread halter([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!session->IsRunning() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            session->Halt(0);
        });
        ASSERT_TRUE(session.OnWorker([&] { pc = session->Run(0); }));
        halter.join();
        EXPECT_EQ(pc, session.AddressOf("spin")) << OutputRecorder::Joined();
        EXPECT_FALSE(session->IsRunning());
        EXPECT_FALSE(session->IsSleeping());
    }
}

// The IDE hears why each run ended: on a breakpoint, on request, or by
// itself on an instruction the chip cannot execute (no breakpoint there).
TEST_F(HardwareSessionTest, EveryRunEndTellsTheIdeItsCauseAndPc) {
    struct Case {
        const char* name;
        const char* start;      // the marker the run starts at
        const char* breakpoint; // marker of a breakpoint, or null
        bool halt;
        StopCause cause;
        const char* stop; // the marker where it stops
    };
    // Each case sets the PC at its start marker; only the halt case uses the halter, which
    // otherwise returns at once because the loop condition is false.
    for (const Case c :
         {Case{"breakpoint", "count", "display", false, StopCause::Breakpoint, "display"},
          Case{"halt", "spin", nullptr, true, StopCause::Halted, "spin"},
          Case{"unknown instruction", "unknown", nullptr, false, StopCause::EndedByItself,
               "unknown"}}) {
        SCOPED_TRACE(c.name);
        HardwareSession session(library, {Link::Usb, "QX101", {}, "Verify = 0\r\n"});
        ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
        ASSERT_EQ(session->SetPC(session.AddressOf(c.start)), 1);
        if (c.breakpoint)
            session.SetBreakpoint(c.breakpoint, 1);
        std::thread halter([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (c.halt && !session->IsRunning() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (c.halt)
                session->Halt(0);
        });
        int32_t pc = -2;
        ASSERT_TRUE(session.OnWorker([&] { pc = session->Run(0); }));
        halter.join();
        // Two updates means the one from Open plus the one from the run's end; back() is the stop,
        // carrying cause and PC.
        ASSERT_TRUE(
            PumpUntil([&] { return session.Frame().Messages(WM_DEBUG_UPDATE).size() >= 2; }));
        const PostedMessage stop = session.Frame().Messages(WM_DEBUG_UPDATE).back();
        EXPECT_EQ(static_cast<int>(stop.cause), static_cast<int>(c.cause))
            << OutputRecorder::Joined();
        EXPECT_EQ(stop.pc, session.AddressOf(c.stop));
        EXPECT_EQ(pc, session.AddressOf(c.stop));
    }
}

TEST_F(HardwareSessionTest, ASleepingChipIsReportedAndHalted) {
    HardwareSession session(library, {Link::Usb, "QX101", {}, "Verify = 0\r\n"});
    ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
    ASSERT_EQ(session->SetPC(session.AddressOf("sleep")), 1);
    int32_t pc = -2;
    // This halter waits for IsSleeping instead of IsRunning, and checks that a sleeping chip can
    // still be halted.
    std::thread halter([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!session->IsSleeping() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(session->IsSleeping());
        EXPECT_TRUE(session->CanHalt());
        session->Halt(0);
    });
    ASSERT_TRUE(session.OnWorker([&] { pc = session->Run(0); }));
    halter.join();
    // A non-negative PC is a run that ended by the halt, not the -1 of a failed link.
    EXPECT_GE(pc, 0) << OutputRecorder::Joined();
    EXPECT_FALSE(session->IsSleeping());
    EXPECT_FALSE(session->IsRunning());
}

TEST_F(HardwareSessionTest, AdcAndDisplaySamplesArePostedWhileRunning) {
    // A board of kind 1 samples the single registers of the segment map, one
    // of kind 2 its register blocks; either way the pane gets one byte per data
    // row, the count it lights rows by.
    struct Case {
        const char* kind;
        const char* map;
        intptr_t sampled;
    };
    for (const Case c : {Case{"1", "(40H)\tDIGIT0\r\n[41H]\t2\r\n", 1},
                         Case{"2", "(41H)\tDIGIT1\r\n(40H)\tDIGIT0\r\n[3FH]\t2\r\n", 2}}) {
        SCOPED_TRACE(c.kind);
        OutputRecorder::Clear();
        // The signal offset makes every ADC sample carry 1000 in lParam; the segment map is
        // written before Open so the session picks it up.
        HardwareSession session(library,
                                {Link::Usb,
                                 "QX101",
                                 {"--kind", c.kind, "--signal", "offset=1000", "--rate", "50"},
                                 "Verify = 0\r\n"});
        session.Folder().Write("Cfg/Register/QX101.sc", std::string("; display RAM\r\n") + c.map);
        ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
        int32_t pc = -2;
        std::thread worker([&] { pc = session->Run(0); });
        // Waits for at least three samples on each pane, so adc[1] and a changing display can be
        // checked.
        const bool sampled = PumpUntil([&] {
            return session.Adc().Messages(WM_ADC_SAMPLE).size() >= 3 &&
                   session.Display().Messages(WM_LCD_DATA).size() >= 3;
        });
        // The halt and join come before the assertion: leaving with the worker still joinable
        // would end the program.
        session->Halt(0);
        PumpUntil([&] { return !session->IsRunning(); });
        worker.join();
        ASSERT_TRUE(sampled) << OutputRecorder::Joined();
        EXPECT_GE(pc, 0);

        const std::vector<PostedMessage> adc = session.Adc().Messages(WM_ADC_SAMPLE);
        // The first sample has no earlier one to measure an interval from, so its wParam is 0; the
        // second's is positive.
        EXPECT_EQ(adc[0].wParam, 0u); // the first sample has no interval
        for (const PostedMessage& sample : adc)
            EXPECT_EQ(sample.lParam, 1000);
        EXPECT_GT(adc[1].wParam, 0u);
        EXPECT_FALSE(session.Frame().Messages(WM_ADC1_CODE).empty());
        // The program keeps a copy of its counter in 0x40: the samples see it count.
        const std::vector<PostedMessage> display = session.Display().Messages(WM_LCD_DATA);
        // lParam is the count of data rows the map declares: 1 for kind 1, 2 for kind 2, matching
        // the bytes the sample carries.
        EXPECT_EQ(display.back().lParam, c.sampled);
        ASSERT_EQ(display.back().bytes.size(), static_cast<size_t>(c.sampled));
        // A queued sample carries its bytes: nothing points into the driver.
        for (const PostedMessage& sample : display)
            ASSERT_TRUE(sample.ownBytes);
        // At least one sample must differ from the first, showing the counter copy changing during
        // the run.
        bool changed = false;
        for (const PostedMessage& sample : display)
            changed |= sample.bytes != display.front().bytes;
        EXPECT_TRUE(changed);
    }
}

// The OTP writer's one operation per session, on a part kept in a file.
struct OtpCase {
    const char* name;
    std::string settings;
    // A count of 12 gives 12 zero bytes from 0x100 on a part otherwise 0xFF.
    int programmedBytes; // bytes of the part already programmed (0x00) from address 0x100
    bool succeeds;
    std::vector<std::string> expected; // lines that must appear
    int mismatches;
};

class OtpTest : public HardwareSessionTest, public ::testing::WithParamInterface<OtpCase> {};

TEST_P(OtpTest, RunsItsOperationAndEndsTheSession) {
    const OtpCase& c = GetParam();
    TempFolder part;
    // A 16 KiB blank part of 0xFF bytes, with programmedBytes zeroed from 0x100.
    std::string image(0x4000, '\xFF');
    for (int i = 0; i < c.programmedBytes; ++i)
        image[0x100 + i] = '\0';
    part.Write("part.bin", image);
    HardwareSession session(
        library, {Link::Usb, "QX101", {"--otp", part.Path() + "/part.bin"}, c.settings, 1});
    // The OTP session runs its one operation inside Open and still returns 0, success or not;
    // success is read from the output line.
    EXPECT_EQ(session->Open(0), 0);
    EXPECT_EQ(session->IsOpen(), 0);
    for (const std::string& line : c.expected)
        EXPECT_NE(OutputRecorder::Joined().find(line), std::string::npos)
            << line << "\n"
            << OutputRecorder::Joined();
    EXPECT_EQ(OutputRecorder::Contains("-- OTP操作成功 --.\r\n", colour::kNotice), c.succeeds)
        << OutputRecorder::Joined();
    EXPECT_EQ(CountLines("++ mismatched:"), c.mismatches);
    // Only the programming case checks the part, whose first two bytes must match the fixture's
    // first word, 0x6A30, low byte first.
    if (c.name == std::string("ProgramsABlankPart")) {
        // The part now holds the program's bytes where the file has them.
        const std::string hex = part.Read("part.bin");
        EXPECT_EQ(static_cast<uint8_t>(hex[0]), 0x30);
        EXPECT_EQ(static_cast<uint8_t>(hex[1]), 0x6A);
    }
    session->Close(-1);
    EXPECT_NE(OutputRecorder::Joined().find("OTPWriter module closed."), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, OtpTest,
    ::testing::Values(
        OtpCase{"BlankCheckOnABlankPart",
                "OnlyBlank = 1\r\n",
                0,
                true,
                {"Connect to OTPWriter successfully.", "Checking empty success."},
                0},
        OtpCase{"BlankCheckOnAUsedPart",
                "OnlyBlank = 1\r\n",
                12,
                false,
                {"More than 10 bytes not is empty"},
                10},
        OtpCase{"ProgramsABlankPart", "Verify = 1\r\n", 0, true, {"Check success."}, 0},
        // The program's first bytes cannot be raised from 0 back to 1.
        OtpCase{"VerificationFindsMismatches", "OnlyCheck = 1\r\n", 0, false, {}, 10}),
    [](const ::testing::TestParamInfo<OtpCase>& info) { return info.param.name; });

// A one-time part is never touched by a code file that is not whole, and an
// operation that writes or checks nothing never reports success.
struct OtpFileCase {
    const char* name;
    const char* file;     // in the test's folder; "" for the project's own missing code file
    std::string text;     // what the file holds
    std::string settings; // beyond the selected file
    std::string expected; // %s is the code file's path
};

class OtpCodeFileTest : public HardwareSessionTest,
                        public ::testing::WithParamInterface<OtpFileCase> {};

TEST_P(OtpCodeFileTest, RefusesBeforeThePartIsTouched) {
    const OtpFileCase& c = GetParam();
    TempFolder files;
    const std::string blank(0x4000, '\xFF');
    // The part starts blank and must be byte-for-byte blank at the end, proving nothing was
    // written.
    files.Write("part.bin", blank);
    // A path that is never written; it names the code file the MissingProjectCode case expects in
    // its message.
    std::string code = files.Path() + "/gone.hex";
    BoardSetup setup{Link::Usb, "QX101", {"--otp", files.Path() + "/part.bin"}, c.settings, 1};
    // An empty file name picks the project's own code file, pointed at the absent gone.hex through
    // setup.program.
    if (*c.file) {
        code = files.Path() + "/" + c.file;
        files.Write(c.file, c.text);
        setup.settings += "bSelectFile = 1\r\nstrSelectFile = " + code + "\r\n";
    } else {
        setup.program = files.Path() + "/gone";
    }
    HardwareSession session(library, setup);
    EXPECT_EQ(session->Open(0), 0);
    const std::string expected = WithPath(c.expected, code);
    EXPECT_TRUE(OutputRecorder::Contains(expected, colour::kError)) << expected << "\n"
                                                                    << OutputRecorder::Joined();
    // The refusal comes from the code file alone; no line mentions the debug file.
    EXPECT_EQ(OutputRecorder::Joined().find(".cod"), std::string::npos) << OutputRecorder::Joined();
    EXPECT_EQ(OutputRecorder::Joined().find("OTP操作成功"), std::string::npos);
    EXPECT_EQ(OutputRecorder::Joined().find("Check success"), std::string::npos);
    EXPECT_EQ(files.Read("part.bin"), blank);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OtpCodeFileTest,
    ::testing::Values(OtpFileCase{"TwoLinesOfText", "notes.hex", "first line\nsecond line\n",
                                  "Verify = 1\r\n", "Bad or unsupported record: L1\r\n"},
                      OtpFileCase{"BadChecksum", "code.hex", ":020000000A0BE8\n:00000001FF\n",
                                  "Verify = 1\r\n", "Check sum error: L1\r\n"},
                      OtpFileCase{"NoBytes", "empty.hex", ":00000001FF\n", "Verify = 1\r\n",
                                  "No code to write in %s: the OTP operation was not started.\r\n"},
                      OtpFileCase{"NoBytesToCheck", "empty.asc", "// nothing\n",
                                  "OnlyCheck = 1\r\n",
                                  "No code to write in %s: the OTP operation was not started.\r\n"},
                      OtpFileCase{"AscGarbage", "code.asc", "@0\n0A\nzz\n", "Verify = 1\r\n",
                                  "Load ASC file failed: %s.\r\n"},
                      OtpFileCase{"PastThePart", "big.hex", ":024000000000BE\n:00000001FF\n",
                                  "Verify = 1\r\n",
                                  "Code beyond the OTP part's last address 0x3fff in %s"
                                  ": the OTP operation was not started.\r\n"},
                      OtpFileCase{"MissingProjectCode", "", "", "Verify = 1\r\n",
                                  "Load INHX32 file failed: %s.\r\n"}),
    [](const ::testing::TestParamInfo<OtpFileCase>& info) { return info.param.name; });

// Checking a blank part against three bytes gives three mismatch lines and a failure summary that
// counts them, never the success line.
TEST_F(HardwareSessionTest, OtpVerifyWithFewMismatchesSaysItFailed) {
    TempFolder files;
    files.Write("part.bin", std::string(0x4000, '\xFF'));
    // Three bytes the blank part does not hold.
    files.Write("three.hex", ":03010000010203F6\n:00000001FF\n");
    const std::string code = files.Path() + "/three.hex";
    HardwareSession session(library,
                            {Link::Usb,
                             "QX101",
                             {"--otp", files.Path() + "/part.bin"},
                             "OnlyCheck = 1\r\nbSelectFile = 1\r\nstrSelectFile = " + code + "\r\n",
                             1});
    EXPECT_EQ(session->Open(0), 0);
    EXPECT_EQ(CountLines("++ mismatched:"), 3);
    EXPECT_TRUE(OutputRecorder::Contains("Check failed: 3 bytes differ.\r\n", colour::kError))
        << OutputRecorder::Joined();
    EXPECT_EQ(OutputRecorder::Joined().find("OTP操作成功"), std::string::npos);
}

struct FaultCase {
    const char* name;
    Link link;
    // kill is handled by the test itself; any other mode goes to the board as --fail.
    const char* mode;
};

class BoardFaultTest : public HardwareSessionTest,
                       public ::testing::WithParamInterface<FaultCase> {};

TEST_P(BoardFaultTest, ARunEndsWithTheLinksErrorAndANewSessionWorks) {
    const FaultCase& c = GetParam();
    const bool killed = c.mode == std::string("kill");
    {
        std::vector<std::string> arguments;
        if (!killed)
            arguments = {"--fail", c.mode};
        HardwareSession session(library, {c.link, "QX145", arguments, "Verify = 0\r\n"});
        ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
        ASSERT_EQ(session->SetPC(session.AddressOf("spin")), 1);
        // Cleared after the open so the search for the link's reason sees only what the run wrote.
        OutputRecorder::Clear();
        int32_t pc = 0;
        std::atomic<bool> ran{false};
        Clock::time_point faultAt{};
        std::thread killer;
        if (killed)
            killer = std::thread([&] {
                const auto deadline = Clock::now() + std::chrono::seconds(30);
                while (!session->IsRunning() && Clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                faultAt = Clock::now();
                session.Board().Kill();
            });
        const auto start = Clock::now();
        // False when the run did not return within OnWorker's 30 s.
        ran = session.OnWorker([&] { pc = session->Run(0); });
        if (killer.joinable())
            killer.join();
        ASSERT_TRUE(ran) << "the run did not end: " << OutputRecorder::Joined();
        const auto end = Clock::now();
        // Kill cases are timed from the kill, the others from the start of the run; the figure is
        // printed, not asserted.
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - (killed ? faultAt : start));
        std::printf("[ figure ] %s: the run ended %lld ms after %s\n", c.name,
                    static_cast<long long>(elapsed.count()),
                    killed ? "the board was killed" : "it began");
        // A run ended by a link fault returns -1.
        EXPECT_EQ(pc, -1);
        // The link's own reason is shown, not only that the run failed.
        bool linkReason = false;
        // Any error-coloured line with one of these texts counts as the link's reason.
        for (const OutputLine& line : OutputRecorder::Lines())
            linkReason |= line.colour == colour::kError &&
                          (line.text.find("USB") != std::string::npos ||
                           line.text.find("failed with the following error") != std::string::npos ||
                           line.text.find("time-out") != std::string::npos ||
                           line.text.find("与设备通信失败") != std::string::npos);
        EXPECT_TRUE(linkReason) << OutputRecorder::Joined();
        EXPECT_FALSE(session->IsRunning());
        EXPECT_TRUE(session->CanRun(0));
        session->Close(-1);
        EXPECT_EQ(session->IsOpen(), 0);
    }
    OutputRecorder::Clear();
    // A fresh board on the same link must open again after the fault.
    HardwareSession healthy(library, {c.link, "QX145", {}, "Verify = 0\r\n"});
    EXPECT_EQ(healthy->Open(0), 1) << OutputRecorder::Joined();
}

// Each of the four faults, drop, garbage, silence and a killed board, over each link.
INSTANTIATE_TEST_SUITE_P(Faults, BoardFaultTest,
                         ::testing::Values(FaultCase{"UsbDrops", Link::Usb, "drop"},
                                           FaultCase{"UsbBabbles", Link::Usb, "garbage"},
                                           FaultCase{"UsbFallsSilent", Link::Usb, "silent"},
                                           FaultCase{"UsbBoardKilled", Link::Usb, "kill"},
                                           FaultCase{"SerialDrops", Link::Serial, "drop"},
                                           FaultCase{"SerialBabbles", Link::Serial, "garbage"},
                                           FaultCase{"SerialFallsSilent", Link::Serial, "silent"},
                                           FaultCase{"SerialBoardKilled", Link::Serial, "kill"}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             // The case name becomes the test's name.
                             return info.param.name;
                         });

} // namespace
