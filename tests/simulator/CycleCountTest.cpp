// The cycle counter the tools read through the library's PemsimCycleCount
// export, against the instruction set's cycle rules on known loops: one
// cycle per instruction, two for branches, calls and returns; a skip costs 1
// when it does not skip, 2 over a one-word and 3 over a two-word
// instruction; a conditional branch 2 when taken and 1 when not; entering an
// interrupt costs nothing and RETFIE 2.
#include "simulator/ToolExports.h"
#include "tests/simulator/PemsimFixture.h"

#include <dlfcn.h>

#include <string>

namespace pemsim_test {
namespace {

class CycleCountTest : public PemsimTest {
protected:
    void SetUp() override {
        PemsimTest::SetUp();
        // The fixture's library, already loaded: the same machine.
        const std::string path = std::string(ZELT_DIST_DIR) + "/IDE/libPemsim.so";
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(handle, nullptr) << dlerror();
        cycles_ = reinterpret_cast<CycleCountFn>(dlsym(handle, kCycleCountExport));
        memory_ = reinterpret_cast<DataMemoryFn>(dlsym(handle, kDataMemoryExport));
        dlclose(handle);
        ASSERT_NE(cycles_, nullptr);
        ASSERT_NE(memory_, nullptr);
        ASSERT_EQ(cycles_(), 0u);
    }
    // Steps `count` instructions; the cycles they were charged.
    uint64_t Steps(int count) {
        const uint64_t before = cycles_();
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(Ops().TargetStep(), 1) << "step " << i;
        }
        return cycles_() - before;
    }

    CycleCountFn cycles_ = nullptr;
    DataMemoryFn memory_ = nullptr;
};

TEST_F(CycleCountTest, DecrementAndSkipLoop) {
    // MOVLW 5; MOVWF 0x20; loop: DECFSZ 0x20, F; BRA loop; SLEEP
    WriteWords(0, {0x0E05, 0x6E20, 0x2E20, 0xD7FE, 0x0003});
    // 1 + 1, four passes of DECFSZ (1) and BRA (2), the last DECFSZ skips the BRA (2).
    EXPECT_EQ(Steps(11), 1u + 1 + 4 * (1 + 2) + 2);
    EXPECT_EQ(Pc(), 0x8u);
    // The same through a run to the SLEEP's address.
    Ops().TargetReset();
    WriteWords(0, {0x0E05, 0x6E20, 0x2E20, 0xD7FE, 0x0003});
    Ops().TargetSetBreakpoint(0x8, 1);
    Ops().TargetRun();
    EXPECT_EQ(Pc(), 0x8u);
    EXPECT_EQ(cycles_(), 16u);
}

TEST_F(CycleCountTest, SkipsOverOneAndTwoWords) {
    SetData(0x20, 0x01);
    WriteWords(0, {
                      0xA020,         // 0: BTFSS 0x20, 0: bit set, skips the GOTO: 3
                      0xEF00, 0xF000, // 2: GOTO 0
                      0xB020,         // 6: BTFSC 0x20, 0: bit set, no skip: 1
                      0x0000,         // 8: NOP: 1
                      0xB220,         // A: BTFSC 0x20, 1: bit clear, skips the NOP: 2
                      0x0000,         // C: NOP
                      0xB220,         // E: BTFSC 0x20, 1: skips an unknown word: 2
                      0x0001,         // 10: unknown
                      0x6620,         // 12: TSTFSZ 0x20: not zero, no skip: 1
                  });
    EXPECT_EQ(Steps(1), 3u);
    EXPECT_EQ(Pc(), 0x6u);
    EXPECT_EQ(Steps(1), 1u);
    EXPECT_EQ(Steps(1), 1u);
    EXPECT_EQ(Steps(1), 2u);
    EXPECT_EQ(Pc(), 0xEu);
    EXPECT_EQ(Steps(1), 2u);
    EXPECT_EQ(Steps(1), 1u);
    EXPECT_EQ(Pc(), 0x14u);
}

TEST_F(CycleCountTest, BranchesTakenAndNotAndCalls) {
    WriteWords(0, {
                      0x6A21,         // 0: CLRF 0x21 (Z = 1): 1
                      0xE000,         // 2: BZ +0, taken: 2
                      0x2A21,         // 4: INCF 0x21, F (Z = 0): 1
                      0xE010,         // 6: BZ +0x10, not taken: 1
                      0xE100,         // 8: BNZ +0, taken: 2
                      0xD801,         // A: RCALL 0x0E: 2
                      0xEF10, 0xF000, // C: GOTO 0x20: 2
                      0x0012,         // 10: RETURN: 2 (to 0x0C)
                  });
    WriteWords(0x0E, {0xD000});                 // E: BRA 0x10: 2
    WriteWords(0x20, {0xEC18, 0xF000, 0x0003}); // 20: CALL 0x30: 2; 24: SLEEP
    WriteWords(0x30, {0x0C05});                 // 30: RETLW 5: 2
    const uint64_t expected[] = {1, 2, 1, 1, 2, 2, 2, 2, 2, 2, 2};
    const uint32_t pcAfter[] = {0x2, 0x4, 0x6, 0x8, 0xA, 0xE, 0x10, 0xC, 0x20, 0x30, 0x24};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(Steps(1), expected[i]) << "instruction " << i;
        EXPECT_EQ(Pc(), pcAfter[i]) << "instruction " << i;
    }
    EXPECT_EQ(Data(kWREG), 5);
}

TEST_F(CycleCountTest, InterruptEntryIsFreeAndRetfieTakesTwo) {
    // Timer 0 in 8-bit mode from 0xF0 overflows after 16 counts (4 cycles);
    // the counts restart at every interrupt.
    SetData(kT0CON, 0xC0);
    SetData(kTMR0L, 0xF0);
    SetData(kINTCON, 0xA0);             // GIE, TMR0IE
    WriteWords(0, {0xEF10, 0xF000});    // 0: GOTO 0x20: 2
    WriteWords(0x08, {0x2A22, 0x0010}); // 8: INCF 0x22, F: 1; A: RETFIE: 2
    WriteWords(0x20, {0x0000, 0xD7FE}); // 20: NOP: 1; 22: BRA 0x20: 2
    // GOTO, NOP, BRA (4th cycle: the interrupt is entered after it, for
    // nothing), INCF, RETFIE, NOP, BRA (4 counted cycles again: INCF, NOP,
    // BRA; RETFIE does not count), INCF, RETFIE.
    EXPECT_EQ(Steps(3), 2u + 1 + 2);
    EXPECT_EQ(Pc(), 0x08u);
    EXPECT_EQ(Steps(6), 1u + 2 + 1 + 2 + 1 + 2);
    EXPECT_EQ(Pc(), 0x20u);
    EXPECT_EQ(Data(0x22), 2);
    // The data memory view shows the same cells as TargetReadDataByte.
    EXPECT_EQ(memory_()[0x22], 2);
    EXPECT_EQ(memory_()[kINTCON], Data(kINTCON));
}

TEST_F(CycleCountTest, ResetsClearTheCounter) {
    WriteWords(0, {0x0000, 0x0000, 0x00FF}); // NOP; NOP; RESET
    EXPECT_EQ(Steps(2), 2u);
    Ops().TargetStep();
    EXPECT_EQ(cycles_(), 0u);
    EXPECT_EQ(Steps(1), 1u);
    Ops().TargetReset();
    EXPECT_EQ(cycles_(), 0u);
}

} // namespace
} // namespace pemsim_test
