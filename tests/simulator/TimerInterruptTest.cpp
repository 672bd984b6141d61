// Timer 0 and its interrupt, SLEEP waiting for TargetStop from another
// thread, CLRWDT and RESET.
#include "tests/WaitUntil.h"
#include "tests/simulator/PemsimFixture.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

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

// TargetRun brings the timer up to date in batches; a change of its settings
// in the middle of a run must move the next overflow exactly as it would when
// stepping. The main program starts at 0x20 and runs into the NOPs of the
// zeroed program memory, one cycle each, so the return address the interrupt
// pushes tells after which cycle the overflow became pending.
TEST_F(TimerInterruptTest, SettingsChangedDuringARunMoveTheNextOverflow) {
    struct Case {
        const char* name;
        uint8_t t0con, tmr0l, tmr0h, intcon;
        std::vector<uint16_t> main;
        std::vector<uint16_t> interrupt; // at 0x08
        uint32_t arrival;                // stop on this arrival at 0x08
        uint32_t returnAddress;          // pushed by that arrival's entry
    };
    const Case cases[] = {
        // 8 counts at the write, 0xF0 + 16 passes 0xFF in cycle 4.
        {"TMR0L written", 0xC0, 0x00, 0, 0xA0, {0x0EF0, 0x6ED6}, {}, 1, 0x28},
        // MOVWF INDF0 with FSR0 at TMR0L: a raw write, same position.
        {"TMR0L written through INDF0", 0xC0, 0x00, 0, 0xA0, {0x0EF0, 0x6EEF}, {}, 1, 0x28},
        // 16-bit mode: the write loads the high byte 0xFF from TMR0H.
        {"16-bit high byte loaded", 0x80, 0x00, 0xFF, 0xA0, {0x0EF0, 0x6ED6}, {}, 1, 0x28},
        // 8 counts, stopped during cycles 3 and 4, 56 more from cycle 5.
        {"timer stopped and started",
         0xC0,
         0xC0,
         0,
         0xA0,
         {0x0E40, 0x6ED5, 0x0EC0, 0x6ED5},
         {},
         1,
         0x44},
        // Pending from cycle 16 until BSF INTCON, GIE at 0x5A; RETFIE counts
        // nothing, so the next overflow comes 16 NOPs after the entry.
        {"pending overflow taken late",
         0xC0,
         0xC0,
         0,
         0x20,
         {0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
          0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
          0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x8EF2},
         {0x0010},
         2,
         0x7C},
        // The routine writes TMR0L = 0xF0 after 8 counts; RETFIE counts
        // nothing, so the second NOP after the return passes the top.
        {"TMR0L written by the routine",
         0xC0,
         0xC0,
         0,
         0xA0,
         {},
         {0x0EF0, 0x6ED6, 0x0010},
         2,
         0x44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        SetData(kT0CON, c.t0con);
        SetData(kTMR0H, c.tmr0h);
        SetData(kTMR0L, c.tmr0l);
        SetData(kFSR0H, 0x0F);
        SetData(kFSR0L, 0xD6);
        SetData(kINTCON, c.intcon);
        for (size_t i = 0; i < c.main.size(); ++i) {
            WriteWords(0x20 + 2 * static_cast<uint32_t>(i), {c.main[i]});
        }
        for (size_t i = 0; i < c.interrupt.size(); ++i) {
            WriteWords(0x08 + 2 * static_cast<uint32_t>(i), {c.interrupt[i]});
        }
        SetPc(0x20);
        Ops().TargetSetBreakpoint(0x08, c.arrival);
        EXPECT_EQ(Ops().TargetRun(), 1);
        EXPECT_EQ(Pc(), 0x08u);
        EXPECT_EQ(Data(kSTKPTR), 0x01);
        EXPECT_EQ(StackEntry(1), c.returnAddress);
    }
}

// GIE set by a raw write through INDF0 while an overflow is pending: the
// interrupt is entered right after that write, in a run as in a step. The
// breakpoint at 0x40 ends the run if it never is.
TEST_F(TimerInterruptTest, GieSetThroughIndf0TakesThePendingOverflow) {
    SetData(kT0CON, 0xC0);
    SetData(kTMR0L, 0xFF);
    SetData(kINTCON, 0x20);
    SetData(kFSR0H, 0x0F);
    // MOVLW 0xF2; MOVWF FSR0L; MOVLW 0xA0; MOVWF INDF0 (INTCON = GIE | TMR0IE)
    WriteWords(0x20, {0x0EF2, 0x6EE9, 0x0EA0, 0x6EEF});
    SetPc(0x20);
    Ops().TargetSetBreakpoint(0x08, 1);
    Ops().TargetSetBreakpoint(0x40, 1);
    Ops().TargetRun();
    EXPECT_EQ(Pc(), 0x08u);
    EXPECT_EQ(StackEntry(1), 0x28u);
    EXPECT_EQ(Data(kINTCON), 0x24);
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
        zelt_test::WaitUntil([] { return Ops().TargetAsleep() == 1; });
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
        zelt_test::WaitUntil([] { return Ops().TargetIsRunning() == 1; });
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
    // A SLEEP that did not sleep would end at the BRA as well: the waker
    // must have seen the core asleep.
    std::atomic<bool> sawAsleep{false};
    std::thread waker([&] {
        sawAsleep = zelt_test::WaitUntil([] { return Ops().TargetAsleep() == 1; });
        Ops().TargetStop();
    });
    EXPECT_EQ(Ops().TargetRun(), 1);
    waker.join();
    EXPECT_TRUE(sawAsleep);
    EXPECT_EQ(Pc(), 4u);
    EXPECT_EQ(Ops().TargetAsleep(), 0);
}

TEST_F(TimerInterruptTest, ResetInstructionRemovesBreakpointsDuringARun) {
    // 0: INCF 0x20; 2: RESET. A breakpoint of count 2 at 2 would stop the
    // second arrival, but the RESET of the first lap removes it, so the run
    // goes on until this thread stops it.
    // The memory may be read only between runs, so the run is stopped as soon
    // as it is seen and continued until the counter has passed 2.
    WriteWords(0, {0x2A20, 0x00FF});
    Ops().TargetSetBreakpoint(2, 2);
    const auto deadline = std::chrono::steady_clock::now() + zelt_test::kGenerousDeadline;
    int runs = 0;
    while (Data(0x20) <= 2 && std::chrono::steady_clock::now() < deadline) {
        std::atomic<bool> returned{false};
        std::thread stopper([&] {
            zelt_test::WaitUntil([&] { return returned || Ops().TargetIsRunning() == 1; });
            Ops().TargetStop();
        });
        EXPECT_EQ(Ops().TargetRun(), 1);
        returned = true;
        stopper.join();
        ++runs;
    }
    EXPECT_GT(Data(0x20), 2) << "after " << runs << " runs";
    EXPECT_TRUE(Reports().empty());
}

} // namespace
} // namespace pemsim_test
