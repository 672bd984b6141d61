// The benchmark programs (assembled with gpasm, checked in as INHX32) run on
// the simulator: each executes as many instructions per iteration as its
// source states, which is what the benchmark's instruction counts rest on,
// and each reaches `done` with the iteration count it was written for.
#include "tests/simulator/PemsimFixture.h"
#include "tools/runner/CIntelHexImage.h"

#include <fstream>
#include <sstream>

namespace pemsim_test {
namespace {

class FirmwareTest : public PemsimTest {
protected:
    void Load(const std::string& name) {
        std::ifstream file(std::string(ZELT_SOURCE_DIR) + "/bench/programs/" + name + ".hex");
        ASSERT_TRUE(file) << name;
        std::stringstream text;
        text << file.rdbuf();
        pemsim_run::CIntelHexImage image;
        ASSERT_TRUE(image.Parse(text.str())) << image.Error();
        for (const auto& segment : image.Segments()) {
            if (segment.address < 262144) {
                ASSERT_EQ(Ops().TargetWriteProgram(static_cast<int32_t>(segment.address),
                                                   segment.bytes.data(),
                                                   static_cast<int32_t>(segment.bytes.size())),
                          1)
                    << name << " at 0x" << std::hex << segment.address;
            }
        }
    }

    // Steps until data byte 0x000 (the iteration count) reaches `count`.
    int StepsUntilCount(uint8_t count) {
        int steps = 0;
        while (Data(0x000) != count && steps < 100000) {
            EXPECT_EQ(Ops().TargetStep(), 1);
            ++steps;
        }
        return steps;
    }

    uint32_t Counter(uint32_t address) {
        return Data(address) | Data(address + 1) << 8 | Data(address + 2) << 16;
    }
};

TEST_F(FirmwareTest, TightLoop) {
    Load("tight_loop");
    EXPECT_EQ(StepsUntilCount(1), 5 + 511 + 1);
    EXPECT_EQ(StepsUntilCount(2), 518);
    Ops().TargetSetBreakpoint(0x100, 1);
    Ops().TargetRun();
    EXPECT_EQ(Pc(), 0x100u);
    EXPECT_EQ(Counter(0x000), 2u * 65536);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{
                                 "** Stopped at breakpoint address 0x100. TotalHits = 1.\r\n"});
}

TEST_F(FirmwareTest, Mix) {
    Load("mix");
    EXPECT_EQ(StepsUntilCount(1), 5 + 33 + 1);
    EXPECT_EQ(StepsUntilCount(2), 40);
    EXPECT_EQ(Data(0x26), 2);            // the RCALLed routine ran twice
    EXPECT_EQ(Data(0x101), Data(0x100)); // MOVFF copies
    EXPECT_EQ(Data(0x29), Data(0x100));
    EXPECT_EQ(Data(kTABLAT), 0x34); // the second byte of the table
    Ops().TargetSetBreakpoint(0x200, 1);
    Ops().TargetRun();
    EXPECT_EQ(Pc(), 0x200u);
    EXPECT_EQ(Counter(0x000), 20u * 65536);
    EXPECT_EQ(Data(kSTKPTR), 0);
}

TEST_F(FirmwareTest, TimerInterrupt) {
    Load("timer_interrupt");
    // 13 setup instructions, then the first iteration: 517 up to its INCF,
    // plus 6 per interrupt taken meanwhile (12 of them).
    EXPECT_EQ(StepsUntilCount(1), 13 + 511 + 1 + 6 * 12);
    EXPECT_EQ(Counter(0x003), 12u);
    // The second iteration: 518, with 13 interrupts.
    EXPECT_EQ(StepsUntilCount(2), 518 + 6 * 13);
    EXPECT_EQ(Counter(0x003), 25u);
    Ops().TargetSetBreakpoint(0x100, 1);
    Ops().TargetRun();
    EXPECT_EQ(Pc(), 0x100u);
    EXPECT_EQ(Counter(0x000), 65536u);
    EXPECT_EQ(Data(kSTKPTR), 0);
}

} // namespace
} // namespace pemsim_test
