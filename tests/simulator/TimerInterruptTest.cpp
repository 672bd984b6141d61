// Timer 0 and its interrupt, SLEEP waiting for TargetStop from another
// thread, CLRWDT and RESET.
#include "tests/simulator/PemsimFixture.h"

#include <chrono>
#include <thread>

namespace pemsim_test {
namespace {

using TimerInterruptTest = PemsimTest;

TEST_F(TimerInterruptTest, EightBitOverflowEntersTheInterruptAfterTheFourthCycle) {
    SetData(kT0CON, 0xC0);
    SetData(kTMR0L, 0xF0);
    SetData(kINTCON, 0xA0);
    SetData(kWREG, 0x12);
    SetData(kBSR, 0x03);
    SetData(kSTATUS, kC);
    for (int step = 1; step <= 3; ++step) {
        Ops().TargetStep();
        EXPECT_EQ(Pc(), 2u * step);
        EXPECT_EQ(Data(kINTCON), 0xA0);
    }
    Ops().TargetStep();
    EXPECT_EQ(Pc(), 0x08u);
    EXPECT_EQ(Data(kINTCON), 0x24); // GIE and PEIE cleared, TMR0IE kept, TMR0IF set
    EXPECT_EQ(Data(kSTKPTR), 0x01);
    EXPECT_EQ(StackEntry(1), 0x08u);
    EXPECT_EQ(Data(kTMR0L), 0xF0);
    // RETFIE FAST restores what the entry saved and enables again.
    WriteWords(0x08, {0x0E99, 0x0F01, 0x0011}); // MOVLW 0x99; ADDLW 1; RETFIE FAST
    SetData(kBSR, 0x05);
    Ops().TargetStep();
    Ops().TargetStep();
    Ops().TargetStep();
    EXPECT_EQ(Pc(), 0x08u);
    EXPECT_EQ(Data(kWREG), 0x12);
    EXPECT_EQ(Data(kBSR), 0x03);
    EXPECT_EQ(Data(kSTATUS), kC);
    EXPECT_EQ(Data(kINTCON) & 0xC0, 0xC0);
}

TEST_F(TimerInterruptTest, SixteenBitOverflowAfter64Cycles) {
    SetData(kT0CON, 0x80);
    SetData(kTMR0H, 0xFF);
    SetData(kWREG, 0x00);
    WriteWords(0, {0x6ED6}); // MOVWF TMR0L: loads the high byte 0xFF
    Ops().TargetStep();
    SetData(kINTCON, 0xA0);
    for (int cycle = 2; cycle <= 63; ++cycle) {
        Ops().TargetStep();
    }
    EXPECT_EQ(Data(kINTCON), 0xA0);
    Ops().TargetStep();
    EXPECT_EQ(Data(kINTCON), 0x24);
    EXPECT_EQ(Pc(), 0x08u);
}

TEST_F(TimerInterruptTest, CountsRestartAfterEachInterrupt) {
    SetData(kT0CON, 0xC0);
    SetData(kTMR0L, 0xF0);
    WriteWords(0x08, {0x0011}); // RETFIE (no timer counts)
    SetPc(0x20);
    SetData(kINTCON, 0xA0);
    int entries = 0;
    int steps = 0;
    while (entries < 3 && steps < 100) {
        Ops().TargetStep();
        ++steps;
        if (Pc() == 0x08) {
            ++entries;
            EXPECT_EQ(steps, 4 + (entries - 1) * 5) << entries; // 4 NOPs, then RETFIE
        }
    }
    EXPECT_EQ(entries, 3);
}

TEST_F(TimerInterruptTest, PendingOverflowWaitsForGie) {
    SetData(kT0CON, 0xC0);
    SetData(kTMR0L, 0xFF);
    SetData(kINTCON, 0x20);                     // TMR0IE only
    WriteWords(0x20, {0x0000, 0x0000, 0x8EF2}); // NOP; NOP; BSF INTCON, GIE
    SetPc(0x20);
    Ops().TargetStep();
    Ops().TargetStep();
    EXPECT_EQ(Data(kINTCON), 0x20); // TMR0IF is never set while polling
    Ops().TargetStep();
    EXPECT_EQ(Pc(), 0x08u);
    EXPECT_EQ(StackEntry(1), 0x26u);
}

TEST_F(TimerInterruptTest, StoppedTimerCountsNothing) {
    SetData(kT0CON, 0x40);
    SetData(kTMR0L, 0xFF);
    SetData(kINTCON, 0xA0);
    for (int step = 0; step < 10; ++step) {
        Ops().TargetStep();
    }
    EXPECT_EQ(Pc(), 20u);
    EXPECT_EQ(Data(kTMR0L), 0xFF);
}

TEST_F(TimerInterruptTest, SleepingStepWaitsForTargetStop) {
    WriteWords(0, {0x0003}); // SLEEP
    SetData(kRCON, 0x1C);
    SetData(kWDTCON, 0x01);
    std::atomic<int> sawAsleep{0};
    std::atomic<int> sawRunning{0};
    std::thread stopper([&] {
        for (int i = 0; i < 500 && !Ops().TargetAsleep(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        sawAsleep = Ops().TargetAsleep();
        sawRunning = Ops().TargetIsRunning();
        Ops().TargetStop();
    });
    EXPECT_EQ(Ops().TargetStep(), 1);
    stopper.join();
    EXPECT_EQ(sawAsleep, 1);
    EXPECT_EQ(sawRunning, 1);
    EXPECT_EQ(Ops().TargetAsleep(), 0);
    EXPECT_EQ(Ops().TargetIsRunning(), 0);
    EXPECT_EQ(Pc(), 2u);
    EXPECT_EQ(Data(kRCON), 0x90);
    EXPECT_EQ(Data(kWDTCON), 0x00);
    // CLRWDT then RESET.
    WriteWords(2, {0x0004, 0x00FF});
    Ops().TargetStep();
    EXPECT_EQ(Data(kRCON), 0x9C);
    Ops().TargetStep();
    EXPECT_EQ(Data(kRCON), 0x8C);
    EXPECT_EQ(Pc(), 0u);
}

TEST_F(TimerInterruptTest, TargetStopEndsARunningAndASleepingRun) {
    WriteWords(0, {0xD7FF}); // BRA $
    std::atomic<int> sawRunning{0};
    std::thread stopper([&] {
        for (int i = 0; i < 500 && !Ops().TargetIsRunning(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sawRunning = Ops().TargetIsRunning();
        Ops().TargetStop();
    });
    EXPECT_EQ(Ops().TargetRun(), 1);
    stopper.join();
    EXPECT_EQ(sawRunning, 1);
    EXPECT_EQ(Pc(), 0u);
    EXPECT_EQ(Ops().TargetIsRunning(), 0);

    WriteWords(0, {0x0000, 0x0003, 0xD7FF}); // NOP; SLEEP; BRA $
    SetPc(0);
    std::thread waker([&] {
        for (int i = 0; i < 500 && !Ops().TargetAsleep(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Ops().TargetStop();
    });
    EXPECT_EQ(Ops().TargetRun(), 1);
    waker.join();
    EXPECT_EQ(Pc(), 4u);
    EXPECT_EQ(Ops().TargetAsleep(), 0);
}

TEST_F(TimerInterruptTest, ResetInstructionRemovesBreakpointsDuringARun) {
    // 0: INCF 0x20; 2: RESET. A breakpoint of count 2 at 2 would stop the
    // second arrival, but the RESET of the first lap removes it, so the run
    // goes on until this thread stops it.
    WriteWords(0, {0x2A20, 0x00FF});
    Ops().TargetSetBreakpoint(2, 2);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Ops().TargetStop();
    });
    Ops().TargetRun();
    stopper.join();
    EXPECT_GT(Data(0x20), 2);
    EXPECT_TRUE(Reports().empty());
}

} // namespace
} // namespace pemsim_test
