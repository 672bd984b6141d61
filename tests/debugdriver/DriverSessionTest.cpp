// Whole debugging sessions on the simulator through the real driver library.
#include "DriverHarness.h"
#include "tests/WaitUntil.h"

#include "common/OutputColour.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace driver_test;
namespace colour = zelt::OutputColour;

namespace {

// Data-memory addresses used as DATA_CELL.address for register reads and writes, each passed with
// the matching register name. FSR0L and INDF0 are used together to show that a register read is
// raw.
constexpr int32_t kWreg = 0xFE8;
constexpr int32_t kIndf0 = 0xFEF;
constexpr int32_t kFsr0L = 0xFE9;

// Fixture for every session test. The static member loads the driver library once for the whole
// program, and each test starts with an empty output record, so Contains and Lines see only that
// test's messages.
class DriverSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops the test at once if the driver library did not load, and prints the path it was
        // looked for at, because every later call goes through that library.
        ASSERT_TRUE(library.Loaded()) << DriverLibrary::DefaultPath();
        OutputRecorder::Clear();
    }

    // Static, so one loaded library serves all tests; LinkFreeRowsTest also calls its Create
    // directly.
    static DriverLibrary library;
};

DriverLibrary DriverSessionTest::library;

// Checks a session before and after Open: the user command table, the banner changing from its
// placeholder to the module banner, the load notes with no error or warning colour, one debug
// update to the receiver, and program memory holding the fixture's first instruction.
TEST_F(DriverSessionTest, OpenDownloadsVerifiesAndAnnouncesTheTarget) {
    SimulatorSession session("session", library);
    session.Folder().CopyDriver();
    ASSERT_NE(session.Driver(), nullptr);
    ASSERT_NE(session.Info().userCommands, nullptr);
    EXPECT_STREQ(session.Info().userCommands[0].menuText, "调试自定义命令测试(&T)");
    // Only the first command row is expected to carry a handler; the second row's handler is null.
    EXPECT_EQ(session.Info().userCommands[1].handler, nullptr);
    EXPECT_STREQ(session->GetBanner(), "No additional target information.");

    // Open returns 1 on success; on failure the joined output is printed to show the reason.
    ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
    // The banner has a text in each language, as every message does.
    EXPECT_STREQ(session->GetBanner(), "-- ZELT IDE debug module, version 1.0.0.");
    EXPECT_TRUE(OutputRecorder::Contains("Load Pemsim driver successfully.\r\n", colour::kNote));
    EXPECT_TRUE(OutputRecorder::Contains("Load debug file successfully.\r\n", colour::kNote));
    EXPECT_FALSE(OutputRecorder::AnyInColour(colour::kError)) << OutputRecorder::Joined();
    EXPECT_FALSE(OutputRecorder::AnyInColour(colour::kWarning)) << OutputRecorder::Joined();
    // A good Open sends exactly one debug update, with wParam 1; the failing opens later check for
    // none.
    EXPECT_EQ(session.Receiver().debugUpdates, 1);
    EXPECT_EQ(session.Receiver().lastWParam, 1u);

    EXPECT_EQ(session->IsOpen(), 1);
    EXPECT_TRUE(session->CanRun(0));
    EXPECT_TRUE(session->CanStep(0));
    EXPECT_FALSE(session->CanHalt());
    // 256 is the same limit that RunToLineWithAllRowsInUseIsCancelled fills and that its error
    // message quotes.
    EXPECT_EQ(session->MaxBreakpoints(), 256);
    EXPECT_EQ(session->GetMemoryAccess(0), 3);
    EXPECT_EQ(session->GetPC(), 0);

    // The code is in program memory as the file has it.
    uint8_t code[4] = {};
    // ReadMemory returns 0 on success. Bytes come back in address order: 0x05 at address 0, then
    // 0x0E at address 1.
    ASSERT_EQ(session->ReadMemory(kInternalProgram, 0, 4, code), 0);
    EXPECT_EQ(code[0], 0x05); // movlw 0x05
    EXPECT_EQ(code[1], 0x0E);
    EXPECT_TRUE(session->FileIsKnown(session.Source().c_str()));
    // The fixture source is known to the session and has file index 0.
    EXPECT_EQ(session->FindFileIndex(session.Source().c_str()), 0);
}

// Step blocks until the instruction is done and returns the new PC, moving from 0 to 2 to 4 here.
// The timing check shows that the first call waited at least 5 ms rather than returning at once.
TEST_F(DriverSessionTest, StepWaitsAndReturnsTheNextPc) {
    SimulatorSession session("session", library);
    ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(session->Step(0), 2);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5));
    EXPECT_EQ(session->Step(0), 4);
    // After the two steps, WREG holds 0x05 from the first instruction, so a register read shows
    // the effect of executed code.
    DATA_CELL w;
    w.name = "WREG";
    w.address = kWreg;
    ASSERT_EQ(session->ReadRegister(&w), 0);
    EXPECT_EQ(w.value, 0x05);
    EXPECT_FALSE(session->IsRunning());
}

// Breakpoint rows are given by position. Here the fourth field is 1 (enabled) and the sixth is 3
// (the hit count), so Run passes loop twice and stops on the third arrival, returning loop's
// address.
TEST_F(DriverSessionTest, RunStopsAtTheThirdArrivalOfABreakpointWithHitCount3) {
    SimulatorSession session("session", library);
    ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
    const int32_t loop = session.AddressOf("loop");
    ASSERT_GE(loop, 0);
    const int line = MarkerLine(session.Source(), "loop");
    ASSERT_GE(session->StoreBreakpoint({loop, line, 0, 1, 0, 3, 0}), 0);
    // Cleared after the setup, so the breakpoint-stop colour check sees only what Run wrote.
    OutputRecorder::Clear();

    EXPECT_EQ(session->Run(0), loop);
    EXPECT_TRUE(OutputRecorder::AnyInColour(colour::kBreakpointStop)) << OutputRecorder::Joined();
    // The loop's pass counter is the data byte at 0x21. ReadMemoryItem fills value from space and
    // address.
    MEM_CELL counter;
    counter.space = kInternalData;
    counter.address = 0x21;
    ASSERT_EQ(session->ReadMemoryItem(&counter), 0);
    EXPECT_EQ(counter.value, 2); // two passes counted before the third arrival stopped the run
    EXPECT_FALSE(session->IsRunning());
    EXPECT_TRUE(session->CanRun(0));
}

// Both rows are stored, but the row at loop has its fourth field 0. Run therefore passes loop and
// stops at after; if the disabled row reached the target, the run would stop at loop instead.
TEST_F(DriverSessionTest, ADisabledRowIsNotSentAndDoesNotStopTheRun) {
    SimulatorSession session("session", library);
    ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
    const int32_t loop = session.AddressOf("loop");
    const int32_t after = session.AddressOf("after");
    session->StoreBreakpoint({loop, 0, 0, 0, 0, 1, 0});
    session->StoreBreakpoint({after, 0, 0, 1, 0, 1, 0});
    EXPECT_EQ(session->Run(0), after);
}

// RunToLine sets a temporary breakpoint at the line's address, runs to it and returns that
// address. The row count afterwards is 0, so the temporary row was removed, not left in the table.
TEST_F(DriverSessionTest, RunToLineSetsAndRemovesATemporaryBreakpoint) {
    SimulatorSession session("session", library);
    ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
    const int line = MarkerLine(session.Source(), "after");
    OutputRecorder::Clear();
    EXPECT_EQ(session->RunToLine(session.Source().c_str(), line), session.AddressOf("after"));
    EXPECT_TRUE(OutputRecorder::Contains(": debug: Run to cursor...\r\n", colour::kNote));
    EXPECT_EQ(session->CountBreakpoints(), 0);

    // The temporary breakpoint is gone: a run from the start no longer stops at the line.
    ASSERT_EQ(session->JumpToLine(session.Source().c_str(), MarkerLine(session.Source(), "loop")),
              1);
    // The only stored row is at spin. A run from loop that returns spin rather than after shows
    // the earlier line no longer stops the run.
    const int32_t spin = session.AddressOf("spin");
    session->StoreBreakpoint({spin, 0, 0, 1, 0, 1, 0});
    EXPECT_EQ(session->Run(0), spin);
}

// A disabled row already sits at the target line. RunToLine does not stop there and runs on to the
// enabled row at spin.
TEST_F(DriverSessionTest, RunToALineWithADisabledRowDoesNotStopThere) {
    SimulatorSession session("session", library);
    ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
    const int32_t after = session.AddressOf("after");
    const int32_t spin = session.AddressOf("spin");
    session->StoreBreakpoint({after, 0, 0, 0, 0, 1, 0});
    session->StoreBreakpoint({spin, 0, 0, 1, 0, 1, 0});
    EXPECT_EQ(session->RunToLine(session.Source().c_str(), MarkerLine(session.Source(), "after")),
              spin);
}

// Spoils the first two program bytes, then Download(1) writes the object again. The read-back
// finds 0x05 0x0E, so the download rewrote memory rather than only checking it.
TEST_F(DriverSessionTest, DownloadFromTheMenuWritesTheCodeAgain) {
    SimulatorSession session("session", library);
    ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
    const uint8_t spoiled[2] = {0xFF, 0xFF};
    ASSERT_EQ(session->WriteMemory(kInternalProgram, 0, 2, spoiled), 0);
    ASSERT_TRUE(session->CanDownload());
    EXPECT_EQ(session->Download(1), 0) << OutputRecorder::Joined();
    uint8_t code[2] = {};
    ASSERT_EQ(session->ReadMemory(kInternalProgram, 0, 2, code), 0);
    EXPECT_EQ(code[0], 0x05);
    EXPECT_EQ(code[1], 0x0E);
}

// A line without code is refused: JumpToLine returns 0 with a warning, RunToLine returns -1 with
// an error, and a file the session does not know also gives -1.
TEST_F(DriverSessionTest, LinesWithoutCodeAreRefusedWithTheirMessages) {
    SimulatorSession session("session", library);
    ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
    const int noCode = MarkerLine(session.Source(), "nocode");
    OutputRecorder::Clear();
    EXPECT_EQ(session->JumpToLine(session.Source().c_str(), noCode), 0);
    // The warning gives the line counted from 1. For example, if MarkerLine returns 9, the text
    // reads "<source>:10: warning: ...".
    EXPECT_TRUE(OutputRecorder::Contains(
        session.Source() + ":" + std::to_string(noCode + 1) +
            ": warning: the cursor position has no valid line(address).\r\n",
        colour::kWarning));
    EXPECT_EQ(session->RunToLine(session.Source().c_str(), noCode), -1);
    EXPECT_TRUE(OutputRecorder::Contains(
        ": error: the cursor position has no valid line(address).\r\n", colour::kError));
    EXPECT_EQ(session->RunToLine("other.asm", 3), -1);
}

// Fills every row at distinct even addresses from 0x1000, and each StoreBreakpoint returns its row
// index. One more store gets -1. RunToLine needs a free row for its temporary breakpoint, so it
// reports the limit and cancels with -1.
TEST_F(DriverSessionTest, RunToLineWithAllRowsInUseIsCancelled) {
    SimulatorSession session("session", library);
    ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
    for (int i = 0; i < kBreakpointRows; ++i)
        ASSERT_EQ(session->StoreBreakpoint({0x1000 + 2 * i, i, 0, 1, 0, 1, 0}), i);
    EXPECT_EQ(session->StoreBreakpoint({0x3000, 0, 0, 1, 0, 1, 0}), -1);
    OutputRecorder::Clear();
    EXPECT_EQ(session->RunToLine(session.Source().c_str(), MarkerLine(session.Source(), "after")),
              -1);
    EXPECT_TRUE(OutputRecorder::Contains(
        "can't set a temp breakpoint. Only 256 breakpoints allowed.\r\n", colour::kError));
    EXPECT_TRUE(OutputRecorder::Contains("Run to cursor cancelled.\r\n", colour::kError));
}

// For a busy loop and for a sleep instruction, Run is started on a worker thread and Halt from
// this thread must end it. Run must return a PC of 0 or more, and afterwards the session is
// neither running nor sleeping.
TEST_F(DriverSessionTest, HaltEndsARunAndASleep) {
    SimulatorSession session("session", library);
    ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
    struct Case {
        const char* marker;
        bool sleeps;
    };
    for (const Case& c : {Case{"spin", false}, Case{"sleep", true}}) {
        SCOPED_TRACE(c.marker);
        ASSERT_EQ(
            session->JumpToLine(session.Source().c_str(), MarkerLine(session.Source(), c.marker)),
            1);
        // -2 means Run has not returned yet. Run's results checked here are -1 or a PC of 0 or
        // more, so -2 cannot be mistaken for one.
        std::atomic<int32_t> result{-2};
        std::thread worker([&] { result = session->Run(0); });
        // The worker must be joined whatever fails below, so a failed wait
        // ends the case through the halt instead of returning at once.
        const bool running = zelt_test::WaitUntil([&] { return session->IsRunning(); });
        EXPECT_TRUE(running) << "the run was never seen running";
        // Only the sleep case waits for IsSleeping; for spin, asleep is true as soon as running
        // is.
        const bool asleep =
            running && (!c.sleeps || zelt_test::WaitUntil([&] { return session->IsSleeping(); }));
        EXPECT_TRUE(!c.sleeps || asleep) << "the run never went to sleep";
        // CanHalt and CanRun are checked only once the state they describe has been seen, so a
        // failed wait does not add failures that follow from it.
        if (running && asleep) {
            EXPECT_TRUE(session->CanHalt());
            EXPECT_FALSE(session->CanRun(0));
        }
        EXPECT_EQ(session->Halt(0), 1);
        const bool ended = zelt_test::WaitUntil([&] { return result != -2; });
        EXPECT_TRUE(ended) << "the run went on after the halt";
        // Halt is sent again until Run returns, so worker.join cannot block. The loop ends only
        // when some Halt takes effect.
        while (result == -2) // rescue the join; the failure is recorded above
            session->Halt(0);
        worker.join();
        EXPECT_GE(result, 0);
        EXPECT_FALSE(session->IsRunning());
        EXPECT_FALSE(session->IsSleeping());
    }
}

// Register and memory calls act on the stored cells directly: no indirection through pointer
// registers, and one data memory seen through both data spaces.
TEST_F(DriverSessionTest, MemoryAndRegistersUseRawAccess) {
    SimulatorSession session("session", library);
    ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();

    DATA_CELL w;
    w.name = "WREG";
    w.address = kWreg;
    w.value = 0x5A;
    ASSERT_EQ(session->WriteRegister(&w), 0);
    w.value = 0;
    ASSERT_EQ(session->ReadRegister(&w), 0);
    EXPECT_EQ(w.value, 0x5A);
    EXPECT_EQ(w.previousValue, 0);

    // INDF0 reads its own cell, not the byte FSR0 points to.
    const uint8_t pointed = 0x77;
    // Puts 0x77 at data address 0x20 and points FSR0L at it. A read of INDF0 that went through the
    // pointer would return 0x77.
    ASSERT_EQ(session->WriteMemory(kInternalData, 0x020, 1, &pointed), 0);
    DATA_CELL fsr;
    fsr.name = "FSR0L";
    fsr.address = kFsr0L;
    fsr.value = 0x20;
    ASSERT_EQ(session->WriteRegister(&fsr), 0);
    DATA_CELL indf;
    indf.name = "INDF0";
    indf.address = kIndf0;
    ASSERT_EQ(session->ReadRegister(&indf), 0);
    EXPECT_NE(indf.value, pointed);

    // A data block read wraps at the end of data memory.
    const uint8_t low[2] = {0xA1, 0xA2};
    // Writes through kExternalData, then reads four bytes through kInternalData from 0xFFE. The
    // bytes come from 0xFFE, 0xFFF, 0x000 and 0x001, so elements 2 and 3 are the 0xA1 and 0xA2
    // just written.
    ASSERT_EQ(session->WriteMemory(kExternalData, 0x000, 2, low), 0);
    uint8_t wrapped[4] = {};
    ASSERT_EQ(session->ReadMemory(kInternalData, 0xFFE, 4, wrapped), 0);
    EXPECT_EQ(wrapped[2], 0xA1);
    EXPECT_EQ(wrapped[3], 0xA2);

    // A single-byte program-memory write at 0x100 through WriteMemoryItem, checked by reading the
    // same cell back.
    MEM_CELL cell;
    cell.space = kInternalProgram;
    cell.address = 0x100;
    cell.value = 0x3C;
    ASSERT_EQ(session->WriteMemoryItem(&cell), 0);
    cell.value = 0;
    ASSERT_EQ(session->ReadMemoryItem(&cell), 0);
    EXPECT_EQ(cell.value, 0x3C);
    EXPECT_FALSE(OutputRecorder::AnyInColour(colour::kError)) << OutputRecorder::Joined();

    // An unknown space gives the numbered message alone.
    OutputRecorder::Clear();
    uint8_t buffer[2];
    // Space 4 is refused: ReadMemory returns -1 and writes exactly two lines, an empty one and
    // then the error with type, hexadecimal address and size.
    EXPECT_EQ(session->ReadMemory(4, 0x10, 2, buffer), -1);
    const auto lines = OutputRecorder::Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "");
    EXPECT_EQ(lines[1].text, "Read memory error: Type=4,Address=0x10,Size=2.\r\n");
    EXPECT_EQ(lines[1].colour, colour::kError);
    // Space 7 fails the same way through WriteMemoryItem; its message has type and address but no
    // size.
    cell.space = 7;
    EXPECT_EQ(session->WriteMemoryItem(&cell), -1);
    EXPECT_TRUE(
        OutputRecorder::Contains("Write memory error: Type=7,Address=0x100.\r\n", colour::kError));
}

// With Open(0), the movff fixture's first step reaches 2. The second step returns -1, the last
// output line is the step-failed error, and the session is not left running.
TEST_F(DriverSessionTest, MovffWithoutExtendedInstructionsFailsTheStep) {
    SimulatorSession session("movff", library);
    ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
    EXPECT_EQ(session->Step(0), 2);
    OutputRecorder::Clear();
    EXPECT_EQ(session->Step(0), -1);
    const auto lines = OutputRecorder::Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back().text, "Pemsim Step failed.\r\n");
    EXPECT_EQ(lines.back().colour, colour::kError);
    EXPECT_FALSE(session->IsRunning());
}

// With Open(1), the same second step succeeds and moves the PC from 2 to 6, four bytes in one
// step.
TEST_F(DriverSessionTest, MovffRunsWithExtendedInstructions) {
    SimulatorSession session("movff", library);
    ASSERT_EQ(session->Open(1), 1) << OutputRecorder::Joined();
    EXPECT_EQ(session->Step(0), 2);
    EXPECT_EQ(session->Step(0), 6);
}

// Close(-1) writes exactly two notice-coloured lines: an empty one, then the closed notice.
// rfind(prefix, 0) == 0 checks that the notice begins with the fixed text, and ends_with checks
// its ending; the text in between is not checked.
TEST_F(DriverSessionTest, CloseWritesTheBlueClosingNotice) {
    SimulatorSession session("session", library);
    ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
    OutputRecorder::Clear();
    session->Close(-1);
    EXPECT_EQ(session->IsOpen(), 0);
    const auto lines = OutputRecorder::Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].colour, colour::kNotice);
    EXPECT_EQ(lines[0].text, "");
    EXPECT_EQ(lines[1].colour, colour::kNotice);
    EXPECT_EQ(lines[1].text.rfind("-- ZELTMicro SimDebug module closed.  ", 0), 0u)
        << lines[1].text;
    EXPECT_TRUE(lines[1].text.ends_with(".\r\n\r\n"));
    EXPECT_EQ(session->GetPC(), -1); // unbound: the table is empty again
}

// A copy of the driver library in a folder without the simulator library still loads. Open returns
// 0 with the load-failed error and no debug update, Close still writes its notice, and Step then
// returns -1.
TEST_F(DriverSessionTest, WithoutTheSimulatorLibraryOpenFailsCleanly) {
    ProgramFolder copy("");
    copy.CopyDriver();
    DriverLibrary lonely(copy.DriverPath());
    ASSERT_TRUE(lonely.Loaded());
    SimulatorSession session("session", lonely);
    EXPECT_EQ(session->Open(0), 0);
    EXPECT_TRUE(OutputRecorder::Contains("Load Pemsim.dll failed.\r\n", colour::kError));
    EXPECT_EQ(session.Receiver().debugUpdates, 0);
    OutputRecorder::Clear();
    session->Close(-1);
    EXPECT_TRUE(OutputRecorder::Contains("SimDebug module closed.", colour::kNotice));
    EXPECT_EQ(session->Step(0), -1);
}

// With a null output callback nothing reaches the recorder, yet open, step and close work as
// usual. A read of space 9 with a null buffer just returns -1.
TEST_F(DriverSessionTest, ANullOutputWritesNothingAndEverythingWorks) {
    SimulatorSession session("session", library, "", nullptr);
    ASSERT_EQ(session->Open(0), 1);
    EXPECT_EQ(session->Step(0), 2);
    EXPECT_EQ(session->ReadMemory(9, 0, 1, nullptr), -1);
    session->Close(-1);
    EXPECT_TRUE(OutputRecorder::Lines().empty());
}

// The selected file is judged by its ending. The .bin fixture is refused as not an object file.
// The .ASC text is loaded: "@20" sets address 0x20, the hex bytes 12 and 34 go to 0x20 and 0x21,
// and the text after // is ignored.
TEST_F(DriverSessionTest, SelectedFilesAreChosenByTheirEnding) {
    {
        SimulatorSession session("session", library,
                                 "bSelectFile = 1\r\nstrSelectFile = " + FixturePath("code.bin") +
                                     "\r\n");
        EXPECT_EQ(session->Open(0), 0);
        EXPECT_TRUE(OutputRecorder::Contains("Not a valid object file: ", colour::kError));
    }
    OutputRecorder::Clear();
    ProgramFolder asc("");
    const std::string ascPath = asc.Path() + "/code.ASC";
    std::ofstream(ascPath) << "@20\n12\n34 // comment\n";
    SimulatorSession session("session", library,
                             "bSelectFile = 1\r\nstrSelectFile = " + ascPath + "\r\n");
    ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
    uint8_t bytes[2] = {};
    ASSERT_EQ(session->ReadMemory(kInternalProgram, 0x20, 2, bytes), 0);
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[1], 0x34);
}

// The simulator drops bytes past its program memory; the read-back shows it.
TEST_F(DriverSessionTest, ADownloadPastProgramMemoryFailsItsVerification) {
    ProgramFolder far("");
    const std::string hex = far.Path() + "/far.hex";
    // One data record at 0x00100000, beyond the 256 KiB of program memory.
    std::ofstream(hex) << ":020000040010EA\n:020000000102FB\n:00000001FF\n";
    SimulatorSession session("session", library,
                             "bSelectFile = 1\r\nstrSelectFile = " + hex + "\r\n");
    // Open fails because the read-back at 0x100000 gives 0x00 where 0x01 was written. This is
    // reported as a mismatch warning, and no debug update is sent.
    EXPECT_EQ(session->Open(0), 0);
    EXPECT_TRUE(OutputRecorder::Contains("++ mismatched: Addr=0x100000, W=0x01, R=0x00\r\n",
                                         colour::kWarning))
        << OutputRecorder::Joined();
    EXPECT_EQ(session.Receiver().debugUpdates, 0);
}

TEST_F(DriverSessionTest, MessagesFollowAChineseLocale) {
    // A copy of the library reads the locale at its first text.
    ProgramFolder copy("");
    copy.CopyDriver();
    // The simulator library is copied beside the driver copy; without it, Open fails as in
    // WithoutTheSimulatorLibraryOpenFailsCleanly.
    std::filesystem::copy_file(std::string(ZELT_DIST_DIR) + "/IDE/libPemsim.so",
                               copy.Path() + "/libPemsim.so");
    // LC_ALL overrides LANG for the process. It is removed on every path: before the ASSERT if the
    // load fails, otherwise right after Open, so later tests keep the program's own locale.
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    DriverLibrary chinese(copy.DriverPath());
    if (!chinese.Loaded())
        unsetenv("LC_ALL"); // the test program's own setting: LANG alone
    ASSERT_TRUE(chinese.Loaded());
    {
        SimulatorSession session("session", chinese);
        const int32_t opened = session->Open(0);
        unsetenv("LC_ALL");
        ASSERT_EQ(opened, 1) << OutputRecorder::Joined();
        EXPECT_TRUE(OutputRecorder::Contains("下载调试文件成功.\r\n", colour::kNote))
            << OutputRecorder::Joined();
        uint8_t byte;
        // The same bad-space read as in the English test; its message comes out with the Chinese
        // field names.
        EXPECT_EQ(session->ReadMemory(4, 0x20, 1, &byte), -1);
        EXPECT_TRUE(
            OutputRecorder::Contains("读存储器错误: 类型=4,地址=0x20,长度=1.\r\n", colour::kError));
        OutputRecorder::Clear();
        session->Close(-1);
        EXPECT_TRUE(OutputRecorder::Contains("-- ZELTMicro 模拟调试模块 已关闭. ", colour::kNotice))
            << OutputRecorder::Joined();
    }
}

// One row of the link-free test: the target number written to the settings, and the breakpoint
// count and memory access value for space 2 that the target reports without any connection.
struct LinkFreeCase {
    int target;
    int maxBreakpoints;
    int access;
};

class LinkFreeRowsTest : public DriverSessionTest,
                         public ::testing::WithParamInterface<LinkFreeCase> {};

// Creates a driver straight from the library with only a settings file. Open returns 0 without a
// link. For target 1, Step fails silently, Run fails on setting breakpoints, GetPC is -1 and
// memory is not writable.
TEST_P(LinkFreeRowsTest, AnswerWithoutALink) {
    const LinkFreeCase c = GetParam();
    ProgramFolder folder("Target = " + std::to_string(c.target) + "\r\n");
    const std::string path = folder.DriverPath();
    DEBUG_CREATE_INFO info{};
    info.output = &OutputRecorder::Record;
    info.driverLibraryPath = path.c_str();
    ASSERT_EQ(library.Create(&info), 1);
    CDebugInterface* driver = info.driver;
    EXPECT_EQ(driver->MaxBreakpoints(), c.maxBreakpoints);
    EXPECT_EQ(driver->GetMemoryAccess(2), c.access);
    EXPECT_EQ(driver->Open(0), 0);
    EXPECT_EQ(driver->IsOpen(), 0);
    OutputRecorder::Clear();
    if (c.target == 1) {
        EXPECT_EQ(driver->Step(0), -1);
        EXPECT_TRUE(OutputRecorder::Lines().empty());
        EXPECT_EQ(driver->Run(0), -1);
        EXPECT_TRUE(OutputRecorder::Contains("Set breakpoint failed.\r\n", colour::kError));
        EXPECT_EQ(driver->GetPC(), -1);
        EXPECT_FALSE(driver->CanWriteMemory(0, 0));
    }
    driver->Close(-1);
}

// Target 5, which the driver does not know, reports -1 breakpoints.
INSTANTIATE_TEST_SUITE_P(Targets, LinkFreeRowsTest,
                         ::testing::Values(LinkFreeCase{0, 8, 3}, LinkFreeCase{1, 8, 0},
                                           LinkFreeCase{5, -1, 0}));

// Each settings text names a target or port type the driver does not know. Open returns 0, the
// error names the number and says the session was not opened, and no "successfully" line is
// written.
TEST_F(DriverSessionTest, AnUnknownTargetOrPortTypeRefusesOpenWithItsReason) {
    const std::pair<std::string, std::string> cases[] = {
        {"Target = 5\r\n",
         "Unknown target 5 in the debug settings: the session was not opened.\r\n"},
        {"Target = 0\r\nnPortType = 1\r\n",
         "Unknown port type 1 in the debug settings: the session was not opened.\r\n"},
        {"Target = 1\r\nnPortType = 7\r\n",
         "Unknown port type 7 in the debug settings: the session was not opened.\r\n"},
    };
    for (const auto& [settings, reason] : cases) {
        SCOPED_TRACE(settings);
        OutputRecorder::Clear();
        ProgramFolder folder(settings);
        const std::string path = folder.DriverPath();
        DEBUG_CREATE_INFO info{};
        info.output = &OutputRecorder::Record;
        info.driverLibraryPath = path.c_str();
        ASSERT_EQ(library.Create(&info), 1);
        EXPECT_EQ(info.driver->Open(0), 0);
        EXPECT_EQ(info.driver->IsOpen(), 0);
        EXPECT_TRUE(OutputRecorder::Contains(reason, colour::kError)) << OutputRecorder::Joined();
        EXPECT_EQ(OutputRecorder::Joined().find("successfully"), std::string::npos);
        info.driver->Close(-1);
    }
}

// A serial port always opens; only the board's answer shows that it is there.
TEST_F(DriverSessionTest, ASilentSerialBoardIsNotReportedConnected) {
    // openpty makes a raw-mode pseudo-terminal whose slave name goes into ZELTM16_COM1, with
    // settings nPortType 0 and nPort 0. Nothing answers on the master side, so the connection
    // fails even though the device opens. The environment and both descriptors are released at the
    // end.
    int master = -1, slave = -1;
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    ASSERT_EQ(openpty(&master, &slave, name, &raw, nullptr), 0);
    setenv("ZELTM16_COM1", name, 1);
    ProgramFolder folder("Target = 0\r\nnPortType = 0\r\nnPort = 0\r\n");
    const std::string path = folder.DriverPath();
    DEBUG_CREATE_INFO info{};
    info.output = &OutputRecorder::Record;
    info.driverLibraryPath = path.c_str();
    ASSERT_EQ(library.Create(&info), 1);
    EXPECT_EQ(info.driver->Open(0), 0);
    EXPECT_TRUE(OutputRecorder::Contains("Connecting to IDE ...\r\n", colour::kNote));
    EXPECT_TRUE(OutputRecorder::Contains("Failed to connect the emulator.\r\n", colour::kError));
    EXPECT_FALSE(OutputRecorder::Contains("Connect to IDE successfully.", colour::kNote))
        << OutputRecorder::Joined();
    info.driver->Close(-1);
    unsetenv("ZELTM16_COM1");
    close(slave);
    close(master);
}

// With an empty library path, the settings file is found by bare name in the working directory, so
// the test changes into the folder for Create only. Target 2 gives 256 breakpoints, FileName(0) is
// empty and LookupAddress returns -1.
TEST_F(DriverSessionTest, AnEmptyLibraryPathReadsTheSettingsFileByItsBareName) {
    ProgramFolder folder("Target = 2\r\n");
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    DEBUG_CREATE_INFO info{};
    info.driverLibraryPath = "";
    const int32_t created = library.Create(&info);
    // The working directory is restored before the result is asserted, so a failure cannot leave
    // later tests in the temporary folder.
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_EQ(created, 1);
    EXPECT_EQ(info.driver->MaxBreakpoints(), 256);
    EXPECT_STREQ(info.driver->FileName(0), "");
    EXPECT_EQ(info.driver->LookupAddress(0, nullptr), -1);
}

// Target 0 with the default port type: Open tries to connect and fails with no emulator answering,
// and Close writes the emulator module's notice rather than the simulator's.
TEST_F(DriverSessionTest, OpenOfTheEmulatorReportsTheMissingLink) {
    ProgramFolder folder("Target = 0\r\n");
    const std::string path = folder.DriverPath();
    DEBUG_CREATE_INFO info{};
    info.output = &OutputRecorder::Record;
    info.driverLibraryPath = path.c_str();
    ASSERT_EQ(library.Create(&info), 1);
    EXPECT_EQ(info.driver->Open(0), 0);
    EXPECT_TRUE(OutputRecorder::Contains("Connecting to IDE ...\r\n", colour::kNote));
    EXPECT_TRUE(OutputRecorder::Contains("Failed to connect the emulator.\r\n", colour::kError));
    OutputRecorder::Clear();
    info.driver->Close(-1);
    EXPECT_TRUE(OutputRecorder::Contains("EmuDebug module closed.", colour::kNotice));
}

} // namespace
