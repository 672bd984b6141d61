// Breakpoints with hit counts and the run loop.
#include "tests/WaitUntil.h"
#include "tests/simulator/PemsimFixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace pemsim_test {
namespace {

class RunControlTest : public PemsimTest {
protected:
    // 0x00: INCF 0x20; 0x02..0x0E: NOPs; 0x10: INCF 0x21; 0x12: BRA 0x00
    void WriteLoop() {
        WriteWords(0x00, {0x2A20});
        WriteWords(0x10, {0x2A21, 0xD7F6});
    }
};

const char* const kStopAt0x10Count1 = "** Stopped at breakpoint address 0x10. TotalHits = 1.\r\n";

TEST_F(RunControlTest, StopsBeforeTheInstructionAtTheBreakpoint) {
    WriteLoop();
    Ops().TargetSetBreakpoint(0x10, 1);
    EXPECT_EQ(Ops().TargetRun(), 1);
    EXPECT_EQ(Pc(), 0x10u);
    EXPECT_EQ(Data(0x21), 0);
    ASSERT_EQ(ReportTexts(), std::vector<std::string>{kStopAt0x10Count1});
    EXPECT_EQ(Reports()[0].colour, kStopNotice);
    // Continuing executes the instruction at the breakpoint and stops there
    // again on the next arrival.
    Ops().TargetRun();
    EXPECT_EQ(Pc(), 0x10u);
    EXPECT_EQ(Data(0x21), 1);
    EXPECT_EQ(Data(0x20), 2);
}

// The run loop keeps each executed word decoded; a breakpoint filed later at
// such a word must still stop the run there.
TEST_F(RunControlTest, BreakpointOnAnAlreadyExecutedWordStops) {
    WriteLoop();
    Ops().TargetSetBreakpoint(0x10, 1);
    Ops().TargetRun();
    Ops().TargetSetBreakpoint(0x00, 1);
    Ops().TargetRun();
    EXPECT_EQ(Pc(), 0x00u);
    EXPECT_EQ(Data(0x20), 1);
    EXPECT_EQ(Data(0x21), 1);
}

TEST_F(RunControlTest, CountStopsOnThatArrivalAndStartsOver) {
    WriteLoop();
    Ops().TargetSetBreakpoint(0x10, 3);
    Ops().TargetRun();
    EXPECT_EQ(Data(0x20), 3);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{
                                 "** Stopped at breakpoint address 0x10. TotalHits = 3.\r\n"});
    Ops().TargetRun();
    EXPECT_EQ(Data(0x20), 6);
    EXPECT_EQ(Pc(), 0x10u);
}

TEST_F(RunControlTest, CountZeroStopsOnTheFirstArrival) {
    WriteLoop();
    Ops().TargetSetBreakpoint(0x10, 0);
    Ops().TargetRun();
    EXPECT_EQ(Data(0x20), 1);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{
                                 "** Stopped at breakpoint address 0x10. TotalHits = 0.\r\n"});
}

TEST_F(RunControlTest, SettingAgainReplacesTheRecordAndItsHits) {
    WriteLoop();
    Ops().TargetSetBreakpoint(0x10, 3);
    Ops().TargetSetBreakpoint(0x00, 2);
    Ops().TargetRun(); // stops at 0x00 on its 2nd counted arrival: 0x10 has 2 hits
    EXPECT_EQ(Pc(), 0x00u);
    EXPECT_EQ(Data(0x20), 2);
    EXPECT_EQ(Data(0x21), 2);
    Ops().TargetSetBreakpoint(0x10, 2); // replaced: hits back to 0
    Ops().TargetClearBreakpoint(0x00);
    Ops().TargetRun();
    EXPECT_EQ(Pc(), 0x10u);
    EXPECT_EQ(Data(0x21), 3);
}

TEST_F(RunControlTest, ClearedBreakpointsNoLongerStop) {
    WriteLoop();
    WriteWords(0x12, {0x0014});
    Ops().TargetSetBreakpoint(0x10, 1);
    Ops().TargetSetBreakpoint(0x10 + 0x10000, 1); // same low bits, another address
    Ops().TargetClearBreakpoint(0x10);
    Ops().TargetRun();
    EXPECT_EQ(Pc(), 0x12u);
    Ops().TargetSetBreakpoint(0x10, 1);
    Ops().TargetClearAllBreakpoints();
    SetPc(0);
    Reports().clear();
    Ops().TargetRun();
    EXPECT_EQ(ReportTexts(),
              std::vector<std::string>{"Unknown instruction code: 0x14 (PC=0x12).\r\n"});
}

TEST_F(RunControlTest, StepIgnoresBreakpoints) {
    WriteLoop();
    Ops().TargetSetBreakpoint(0x00, 1);
    EXPECT_EQ(Ops().TargetStep(), 1);
    EXPECT_EQ(Pc(), 0x02u);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(RunControlTest, StopBeforeRunIsLost) {
    WriteLoop();
    Ops().TargetSetBreakpoint(0x10, 1);
    Ops().TargetStop();
    Ops().TargetRun();
    EXPECT_EQ(Pc(), 0x10u);
}

// A stop made while the target answers "running" must end that run, however
// close it comes to the run's start. The stopper fires the moment it sees the
// run, which is where a stop could slip in before the run clears old requests.
// A lost stop is rescued by stopping again, so the test fails instead of hanging.
TEST_F(RunControlTest, StopSeenRunningAlwaysEndsTheRunRacedAgainstRunStarts) {
    WriteWords(0, {0xD7FF});   // BRA $
    constexpr int kRuns = 300; // each costs two thread hand-overs on a loaded machine
    std::atomic<int> runsEnded{0};
    std::thread runner([&] {
        for (int run = 0; run < kRuns; ++run) {
            Ops().TargetRun();
            runsEnded.store(run + 1);
        }
    });
    // Spins rather than polls: a poll's pause would always stop well after the start.
    const auto spinUntil = [](auto condition, std::chrono::milliseconds deadline) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= end) {
                return false;
            }
            std::this_thread::yield();
        }
        return true;
    };
    int lostStops = 0;
    for (int run = 0; run < kRuns && lostStops == 0; ++run) {
        if (!spinUntil([] { return Ops().TargetIsRunning() == 1; }, zelt_test::kGenerousDeadline)) {
            ADD_FAILURE() << "run " << run << " was never seen running";
            break;
        }
        Ops().TargetStop();
        if (!spinUntil([&] { return runsEnded.load() > run; }, std::chrono::milliseconds(10000))) {
            ++lostStops;
            ADD_FAILURE() << "run " << run << " went on after a stop made while it was running";
        }
    }
    // Whatever happened above, the runner thread must end before the join.
    while (runsEnded.load() < kRuns) {
        Ops().TargetStop();
        std::this_thread::yield();
    }
    runner.join();
    EXPECT_EQ(lostStops, 0);
    EXPECT_EQ(Ops().TargetIsRunning(), 0);
    EXPECT_EQ(Pc(), 0u);
}

TEST_F(RunControlTest, UnknownWordEndsTheRunOnThatWord) {
    WriteWords(0, {0x0000, 0x0000, 0xE800});
    EXPECT_EQ(Ops().TargetRun(), 1);
    EXPECT_EQ(Pc(), 4u);
    EXPECT_EQ(ReportTexts(),
              std::vector<std::string>{"Unknown instruction code: 0xe800 (PC=0x4).\r\n"});
    Ops().TargetRun();
    EXPECT_EQ(Pc(), 4u);
    EXPECT_EQ(Reports().size(), 2u);
}

TEST_F(RunControlTest, BreakpointsAtOddAndFarAddressesWork) {
    Open(1, 64);
    WriteWords(0, {0xEF00, 0xF100}); // GOTO 0x20000, beyond program memory
    Ops().TargetSetBreakpoint(0x20010, 1);
    Ops().TargetRun();
    EXPECT_EQ(Pc(), 0x20010u);
    SetPc(0x21);
    Ops().TargetSetBreakpoint(0x25, 1);
    Ops().TargetRun();
    EXPECT_EQ(Pc(), 0x25u);
}

TEST_F(RunControlTest, ProgramWrittenBetweenRunsIsExecutedAsWritten) {
    WriteWords(0, {0x0E11, 0x0014}); // MOVLW 0x11; unknown
    Ops().TargetRun();
    EXPECT_EQ(Data(kWREG), 0x11);
    WriteWords(0, {0x0E22});
    SetPc(0);
    Ops().TargetRun();
    EXPECT_EQ(Data(kWREG), 0x22);
    // TBLWT rewriting the next instruction takes effect at once.
    Open();
    WriteWords(0, {0x000C, 0x0E33, 0x0014}); // TBLWT*; MOVLW 0x33
    SetData(kTBLPTRL, 0x02);
    SetData(kTABLAT, 0x44);
    Ops().TargetRun();
    EXPECT_EQ(Data(kWREG), 0x44);
}

} // namespace
} // namespace pemsim_test
