// The machine behind the operation table: opening and resets, raw access,
// the PC and PCL, indirect registers, the access bank, the return stack with
// its faults, program memory bounds and reporting without an Output.
#include "tests/simulator/PemsimFixture.h"

namespace pemsim_test {
namespace {

using MachineStateTest = PemsimTest;

TEST_F(MachineStateTest, OpenWithMinusOneAllocates16384Bytes) {
    Open(1, -1);
    uint8_t buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    const uint8_t bytes[2] = {0x11, 0x22};
    Ops().TargetWriteProgram(16382, bytes, 2);
    EXPECT_EQ(Ops().TargetReadProgram(16383, buffer, 4), 1);
    EXPECT_EQ(buffer[0], 0x22);
    EXPECT_EQ(buffer[1], 0xEE);
}

TEST_F(MachineStateTest, WriteBlockStopsAtTheEndOfProgramMemory) {
    Open(1, 64);
    const uint8_t bytes[4] = {1, 2, 3, 4};
    Ops().TargetWriteProgram(62, bytes, 4);
    uint8_t buffer[4] = {};
    Ops().TargetReadProgram(60, buffer, 4);
    EXPECT_EQ(buffer[2], 1);
    EXPECT_EQ(buffer[3], 2);
    EXPECT_EQ(ProgramByte(64), 0);
}

TEST_F(MachineStateTest, ExtendedSwitchGatesExtendedOnlyRows) {
    for (const uint16_t word :
         {0xC020 /* MOVFF */, 0xEE00 /* LFSR */, 0xE201 /* BC */, 0x7020 /* BTG */}) {
        Open(0);
        WriteWords(0, {word, 0xF030});
        Reports().clear();
        EXPECT_EQ(Ops().TargetStep(), 0);
        char expected[64];
        std::snprintf(expected, sizeof expected, "Unknown instruction code: 0x%x (PC=0x0).\r\n",
                      word);
        ASSERT_EQ(Reports().size(), 1u);
        EXPECT_EQ(Reports()[0].text, expected);
        EXPECT_EQ(Reports()[0].colour, kError);
        EXPECT_EQ(Pc(), 0u);
        Open(1);
        WriteWords(0, {word, 0xF030});
        EXPECT_EQ(Ops().TargetStep(), 1);
    }
}

TEST_F(MachineStateTest, OpenClearsDataAndBreakpointsResetKeepsDataWAndBsr) {
    SetData(0x123, 0x45);
    SetData(kWREG, 0x67);
    SetData(kBSR, 0x02);
    SetData(kFSR0L, 0x89);
    SetData(kSTATUS, 0x1F);
    SetData(kINTCON, 0xA0);
    SetPc(0x40);
    Ops().TargetSetBreakpoint(0x2, 1);
    EXPECT_EQ(Ops().TargetReset(), 1);
    EXPECT_EQ(Pc(), 0u);
    EXPECT_EQ(Data(0x123), 0x45);
    EXPECT_EQ(Data(kWREG), 0x67);
    EXPECT_EQ(Data(kBSR), 0x02);
    EXPECT_EQ(Data(kFSR0L), 0x89);
    EXPECT_EQ(Data(kSTATUS), 0x00);
    EXPECT_EQ(Data(kINTCON), 0x00);
    // The breakpoint is gone: a run from 0 over NOPs does not stop at 0x2.
    WriteWords(0, {0x0000, 0x0000, 0x0014});
    Ops().TargetRun();
    EXPECT_EQ(Pc(), 4u);

    Ops().TargetSetBreakpoint(0x2, 1);
    Open();
    EXPECT_EQ(Data(0x123), 0x00);
    EXPECT_EQ(Data(kWREG), 0x00);
    WriteWords(0, {0x0000, 0x0000, 0x0014});
    Ops().TargetRun();
    EXPECT_EQ(Pc(), 4u);
}

TEST_F(MachineStateTest, DataAccessWrapsModulo4096) {
    SetData(0xFFE, 1);
    SetData(0xFFF, 2);
    SetData(0x000, 3);
    SetData(0x001, 4);
    uint8_t buffer[4] = {};
    EXPECT_EQ(Ops().TargetReadData(0xFFE, buffer, 4), 1);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[1], 2);
    EXPECT_EQ(buffer[2], 3);
    EXPECT_EQ(buffer[3], 4);
    const uint8_t bytes[2] = {0xAA, 0xBB};
    Ops().TargetWriteData(0x1FFF, bytes, 2);
    EXPECT_EQ(Data(0xFFF), 0xAA);
    EXPECT_EQ(Data(0x000), 0xBB);
    Ops().TargetWriteDataByte(0x1005, 0x1C7);
    EXPECT_EQ(Data(0x005), 0xC7);
    Ops().TargetReadData(0, buffer, 0);
    Ops().TargetReadData(0, buffer, -3);
}

TEST_F(MachineStateTest, RawAccessHasNoSideEffects) {
    SetData(kFSR0H, 0x01);
    SetData(kFSR0L, 0x20);
    SetData(0x120, 0x99);
    SetData(kINDF0, 0x11);
    EXPECT_EQ(Data(kINDF0), 0x11);
    // A raw TMR0L write does not load the timer's high byte: the next
    // side-effect read of TMR0L copies the internal high byte (still 0).
    SetData(kTMR0H, 0x12);
    SetData(kTMR0L, 0x34);
    WriteWords(0, {0x50D6}); // MOVF TMR0L, W, ACCESS
    Ops().TargetStep();
    EXPECT_EQ(Data(kWREG), 0x34);
    EXPECT_EQ(Data(kTMR0H), 0x00);
}

TEST_F(MachineStateTest, Tmr0lWriteLoadsHighByteAndReadReturnsIt) {
    SetData(kTMR0H, 0x12);
    SetData(kWREG, 0x56);
    WriteWords(0, {0x6ED6, 0x6AD7, 0x50D6}); // MOVWF TMR0L; CLRF TMR0H; MOVF TMR0L, W
    Ops().TargetStep();
    Ops().TargetStep();
    EXPECT_EQ(Data(kTMR0H), 0x00);
    Ops().TargetStep();
    EXPECT_EQ(Data(kTMR0H), 0x12);
}

TEST_F(MachineStateTest, PcAndPcl) {
    SetPc(0x012344);
    SetData(kPCL, 0x80);
    EXPECT_EQ(Pc(), 0x012380u);
    // A side-effect write of PCL jumps through the latches.
    Open();
    SetData(kPCLATU, 0x01);
    SetData(kPCLATH, 0x23);
    SetData(kWREG, 0x34);
    WriteWords(0, {0x6EF9}); // MOVWF PCL
    Ops().TargetStep();
    EXPECT_EQ(Pc(), 0x012334u);
    // A side-effect read of PCL loads the latches from the PC.
    Open();
    SetPc(0x012344);
    WriteWords(0x012344, {0x50F9}); // MOVF PCL, W
    Ops().TargetStep();
    EXPECT_EQ(Data(kPCLATH), 0x23);
    EXPECT_EQ(Data(kPCLATU), 0x01);
    EXPECT_EQ(Data(kWREG), 0x46);
    // Read through INDF0, PCL holds the low byte of the advanced PC too.
    Open();
    SetData(kFSR0H, 0x0F);
    SetData(kFSR0L, 0xF9);
    SetPc(0x0100);
    WriteWords(0x0100, {0x50EF}); // MOVF INDF0, W
    Ops().TargetStep();
    EXPECT_EQ(Data(kWREG), 0x02);
    // The whole value given to TargetSetPC is kept; reading gives 24 bits.
    SetPc(0x7F000010);
    EXPECT_EQ(Pc(), 0x000010u);
}

TEST_F(MachineStateTest, IndirectWritesThroughFsrAndWrapsModulo4096) {
    SetData(kFSR0H, 0x01);
    SetData(kFSR0L, 0x20);
    SetData(kWREG, 0x55);
    WriteWords(0, {0x6EEF, 0x6EEF}); // MOVWF INDF0, twice
    Ops().TargetStep();
    EXPECT_EQ(Data(0x120), 0x55);
    EXPECT_EQ(Data(kINDF0), 0x55);
    EXPECT_EQ(Data(kFSR0L), 0x20);
    EXPECT_EQ(Data(kFSR0H), 0x01);
    SetData(kFSR0H, 0x1F);
    SetData(kWREG, 0x66);
    Ops().TargetStep();
    EXPECT_EQ(Data(0xF20), 0x66);
}

TEST_F(MachineStateTest, IndirectRegistersOneAndTwo) {
    SetData(kFSR1H, 0x02);
    SetData(kFSR1L, 0x05);
    SetData(0x205, 0x42);
    SetData(kFSR2H, 0x03);
    SetData(kFSR2L, 0x07);
    WriteWords(0, {0x50E7, 0x6EDF}); // MOVF INDF1, W; MOVWF INDF2
    Ops().TargetStep();
    Ops().TargetStep();
    EXPECT_EQ(Data(kWREG), 0x42);
    EXPECT_EQ(Data(0x307), 0x42);
}

TEST_F(MachineStateTest, AccessBankSplitsAt0x50) {
    SetData(kWREG, 0x11);
    SetData(kBSR, 0x13);
    WriteWords(0, {0x6E4F, 0x6E50, 0x6F10}); // MOVWF 0x4F; MOVWF 0x50; MOVWF 0x10, BANKED
    Ops().TargetStep();
    Ops().TargetStep();
    Ops().TargetStep();
    EXPECT_EQ(Data(0x04F), 0x11);
    EXPECT_EQ(Data(0xF50), 0x11);
    EXPECT_EQ(Data(0x050), 0x00);
    EXPECT_EQ(Data(0x310), 0x11);
}

TEST_F(MachineStateTest, ThirtyOnePushesThenOverflowResetsTheCore) {
    for (uint32_t i = 0; i < 40; ++i) {
        WriteWords(2 * i, {0x0005}); // PUSH
    }
    SetData(kWREG, 0x77);
    Ops().TargetSetBreakpoint(0x300, 1);
    for (int push = 1; push <= 31; ++push) {
        ASSERT_EQ(Ops().TargetStep(), 1);
        EXPECT_EQ(Data(kSTKPTR) & 0x1F, push);
        EXPECT_EQ(Data(kSTKPTR) & 0x80, push == 31 ? 0x80 : 0x00) << push;
    }
    EXPECT_TRUE(Reports().empty());
    SetData(kSTATUS, 0x1F);
    Ops().TargetStep();
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Stack overflow.\r\n"});
    EXPECT_EQ(Reports()[0].colour, kError);
    EXPECT_EQ(Data(kSTKPTR), 0x80);
    EXPECT_EQ(Pc(), 0u);
    EXPECT_EQ(Data(kSTATUS), 0x00);
    EXPECT_EQ(Data(kWREG), 0x77);
    EXPECT_EQ(StackEntry(31), 62u);
    EXPECT_EQ(StackEntry(1), 2u);
    // The core reset keeps the breakpoints.
    WriteWords(0, {0xEF80, 0xF001}); // GOTO 0x300
    Ops().TargetRun();
    EXPECT_EQ(Pc(), 0x300u);
}

TEST_F(MachineStateTest, StackLevelReads) {
    WriteWords(0, {0x0005, 0x0005});
    Ops().TargetStep();
    Ops().TargetStep();
    EXPECT_EQ(StackEntry(1), 2u);
    EXPECT_EQ(StackEntry(2), 4u);
    EXPECT_EQ(StackEntry(256), 0u);
    EXPECT_EQ(StackEntry(257), 2u);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(StackEntry(32), 0u);
    EXPECT_EQ(StackEntry(288), 0u);
    EXPECT_EQ(ReportTexts(),
              (std::vector<std::string>{"Stack overflow:32.\r\n", "Stack overflow:32.\r\n"}));
}

// TOSU:TOSH:TOSL show the entry at the stack pointer after every push and pop.
TEST_F(MachineStateTest, TopOfStackFollowsPushesAndPops) {
    WriteWords(0x1234, {0x0005, 0x0005, 0x0006, 0x0006}); // PUSH; PUSH; POP; POP
    SetPc(0x1234);
    const auto top = [this] {
        return static_cast<uint32_t>(Data(kTOSU)) << 16 | Data(kTOSH) << 8 | Data(kTOSL);
    };
    Ops().TargetStep();
    EXPECT_EQ(top(), 0x1236u);
    Ops().TargetStep();
    EXPECT_EQ(top(), 0x1238u);
    EXPECT_EQ(Data(kSTKPTR), 0x02);
    Ops().TargetStep(); // POP: continues at 0x1238, the entry below is on top
    EXPECT_EQ(top(), 0x1236u);
    EXPECT_EQ(Data(kSTKPTR), 0x01);
    Ops().TargetStep();
    EXPECT_EQ(top(), 0u);
    EXPECT_EQ(Data(kSTKPTR), 0x00);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(MachineStateTest, PopContinuesAtThePoppedAddress) {
    WriteWords(0x10, {0x0005, 0x0006}); // PUSH; POP
    SetPc(0x10);
    Ops().TargetStep();
    Ops().TargetStep();
    EXPECT_EQ(Pc(), 0x12u);
    Ops().TargetStep();
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Stack empty.\r\n"});
    EXPECT_EQ(Data(kSTKPTR) & 0x40, 0x40);
    EXPECT_EQ(Pc(), 0u);
}

TEST_F(MachineStateTest, FastCallAndReturnRestoreStatusBsrAndW) {
    // CALL 0x100, FAST; at 0x100: MOVLW 0x99; MOVLB 7; ADDLW 1; RETURN FAST
    WriteWords(0, {0xED80, 0xF000, 0x0014});
    WriteWords(0x100, {0x0E99, 0x0107, 0x0F01, 0x0013});
    SetData(kWREG, 0x11);
    SetData(kBSR, 0x02);
    SetData(kSTATUS, kC | kN);
    Ops().TargetRun();
    EXPECT_EQ(Pc(), 4u);
    EXPECT_EQ(Data(kWREG), 0x11);
    EXPECT_EQ(Data(kBSR), 0x02);
    EXPECT_EQ(Data(kSTATUS), kC | kN);
    // RETURN without the fast bit leaves them.
    Open();
    WriteWords(0, {0xED80, 0xF000, 0x0014});
    WriteWords(0x100, {0x0E99, 0x0107, 0x0012});
    SetData(kWREG, 0x11);
    Ops().TargetRun();
    EXPECT_EQ(Data(kWREG), 0x99);
    EXPECT_EQ(Data(kBSR), 0x07);
}

TEST_F(MachineStateTest, OddPcWarnsAndExecutesTheEvenWord) {
    WriteWords(0, {0x0E42}); // MOVLW 0x42
    SetPc(1);
    EXPECT_EQ(Ops().TargetStep(), 1);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"PC is not an even address.\r\n"});
    EXPECT_EQ(Reports()[0].colour, kWarning);
    EXPECT_EQ(Data(kWREG), 0x42);
    EXPECT_EQ(Pc(), 3u);
}

TEST_F(MachineStateTest, BeyondProgramMemoryExecutesNopsSilently) {
    Open(1, 64);
    WriteWords(0, {0xEF00, 0xF100}); // GOTO 0x20000
    Ops().TargetStep();
    EXPECT_EQ(Pc(), 0x20000u);
    Ops().TargetStep();
    Ops().TargetStep();
    EXPECT_EQ(Pc(), 0x20004u);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(MachineStateTest, WorksWithoutOutput) {
    Ops().Output = nullptr;
    WriteWords(0, {0x0014});
    EXPECT_EQ(Ops().TargetStep(), 0);
    SetPc(1);
    Ops().TargetStep();
    EXPECT_EQ(StackEntry(40), 0u);
    SetPc(0);
    EXPECT_EQ(Ops().TargetRun(), 1);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(MachineStateTest, ClosedMachineRefusesToExecute) {
    Ops().TargetClose();
    EXPECT_EQ(Ops().TargetStep(), 0);
    EXPECT_EQ(Ops().TargetRun(), 1);
    EXPECT_EQ(ReportTexts(),
              (std::vector<std::string>{"ROM not allocated.\r\n", "ROM not allocated.\r\n"}));
    uint8_t byte = 0x5A;
    EXPECT_EQ(Ops().TargetReadProgram(0, &byte, 1), 1);
    EXPECT_EQ(byte, 0x5A);
}

TEST_F(MachineStateTest, ProgramMemoryThatCannotBeAllocatedIsReported) {
    TargetConfig config{-5, 1};
    EXPECT_EQ(Ops().TargetOpen(&config), 0);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"ROM not allocated.\r\n"});
}

} // namespace
} // namespace pemsim_test
