// One instruction at a time through TargetStep: initial state and words in;
// final data bytes (W, STATUS, SFRs, file registers), PC, messages and the
// cycles charged out. Each case runs once more through TargetRun, whose loop
// carries every row out in code of its own. Cycles are observed the way the program would see them:
// timer 0 advances 4 counts per charged cycle, so with TMR0L = 256 - 4c the
// overflow (and with GIE and TMR0IE the interrupt) comes exactly when at
// least c cycles were charged.
#include "tests/WaitUntil.h"
#include "tests/simulator/PemsimFixture.h"

#include <atomic>
#include <thread>
#include <utility>

namespace pemsim_test {
namespace {

// One byte of data or program memory, by raw address.
struct Byte {
    uint32_t address;
    uint8_t value;
};

struct InstructionCase {
    const char* name;
    // Worked flags for AddwfToW: 0x7F + 0x01 = 0x80 sets N, sets OV (two positives give a
    // negative) and sets DC (0xF + 0x1 carries out of the low nibble).
    std::vector<uint16_t> words; // at `pc`
    std::vector<Byte> before;    // data memory, raw
    std::vector<Byte> after;     // data memory expected afterwards
    uint32_t pcAfter;
    // Probing stops at 4, so a count above 4 cannot be observed.
    int cycles; // charged to timer 0; -1 when not probed
    // Default start address; the words are placed from here.
    uint32_t pc = 0x20;
    // The reports the step is expected to produce; a first message starting with "Unknown" makes
    // the step expected to return 0.
    std::vector<std::string> messages = {};
    std::vector<Byte> programBefore = {};
    std::vector<Byte> programAfter = {};
};

// W, Status and F only pair a value with a raw data address; F applies no banking.
Byte W(uint8_t value) {
    return {kWREG, value};
}
Byte Status(uint8_t value) {
    return {kSTATUS, value};
}
Byte F(uint32_t address, uint8_t value) {
    return {address, value};
}

class InstructionTest : public PemsimTest, public ::testing::WithParamInterface<InstructionCase> {
protected:
    // Order matters: the words are written first so that programBefore can overwrite them, and the
    // reports are cleared last so that only the instruction's own messages are compared.
    void Arrange(const InstructionCase& c) {
        Open();
        uint32_t address = c.pc;
        for (const uint16_t word : c.words) {
            WriteWords(address, {word});
            address += 2;
        }
        for (const Byte& byte : c.programBefore) {
            WriteProgramByte(byte.address, byte.value);
        }
        for (const Byte& byte : c.before) {
            SetData(byte.address, byte.value);
        }
        SetPc(c.pc);
        Reports().clear();
    }

    // Only the listed bytes are checked; any other memory may change freely.
    void ExpectOutcome(const InstructionCase& c, const std::vector<std::string>& messages) {
        for (const Byte& byte : c.after) {
            EXPECT_EQ(Data(byte.address), byte.value) << "data 0x" << std::hex << byte.address;
        }
        for (const Byte& byte : c.programAfter) {
            EXPECT_EQ(ProgramByte(byte.address), byte.value)
                << "program 0x" << std::hex << byte.address;
        }
        EXPECT_EQ(Pc(), c.pcAfter);
        EXPECT_EQ(messages, c.messages);
    }

    // Whether the step charged at least `cycles` cycles to timer 0.
    bool ChargedAtLeast(const InstructionCase& c, int cycles) {
        Arrange(c);
        SetData(kT0CON, 0xC0);
        SetData(kTMR0L, static_cast<uint8_t>(256 - 4 * cycles));
        SetData(kINTCON, 0xA0);
        Ops().TargetStep();
        // INTCON bit 2 is the timer 0 overflow flag, set once enough counts passed.
        return (Data(kINTCON) & 0x04) != 0;
    }
};

TEST_P(InstructionTest, Executes) {
    const InstructionCase& c = GetParam();
    Arrange(c);
    // An unknown word is recognised from the expected message's prefix, not from the word itself.
    const bool unknown = !c.messages.empty() && c.messages[0].rfind("Unknown", 0) == 0;
    EXPECT_EQ(Ops().TargetStep(), unknown ? 0 : 1);
    ExpectOutcome(c, ReportTexts());
    if (c.cycles >= 0) {
        int charged = 0;
        // The count rises while a probe still overflows; for a 2-cycle case, probes 1 and 2
        // succeed, 3 fails, and charged ends at 2.
        while (charged < 4 && ChargedAtLeast(c, charged + 1)) {
            ++charged;
        }
        EXPECT_EQ(charged, c.cycles) << "cycles";
    }
}

// The run executes its first instruction without the breakpoint test, so a
// breakpoint where the step ends stops the run right after the case's
// instruction, even when that is the instruction's own address.
TEST_P(InstructionTest, ExecutesAlikeInARun) {
    // The breakpoint at pcAfter makes the run stop exactly after the case's instruction, so the
    // same expectations apply.
    const InstructionCase& c = GetParam();
    Arrange(c);
    Ops().TargetSetBreakpoint(c.pcAfter, 1);
    // A run that misses the breakpoint is stopped rather than left to hang.
    std::atomic<bool> ended{false};
    std::thread guard([&] {
        // If the wait for `ended` fails, TargetStop ends the run so TargetRun returns and the test
        // reports a failure instead of blocking.
        if (!zelt_test::WaitUntil([&] { return ended.load(); })) {
            Ops().TargetStop();
        }
    });
    EXPECT_EQ(Ops().TargetRun(), 1);
    // Set before join, so the guard's wait ends and the thread can be joined.
    ended = true;
    guard.join();
    std::vector<std::string> messages;
    // Stop notices are dropped so that the messages compare with the list a single step produces.
    for (const Report& report : Reports()) {
        if (report.colour != kStopNotice) {
            messages.push_back(report.text);
        }
    }
    ExpectOutcome(c, messages);
}

// Opcodes: d (bit 9) = 1 writes the file register, a (bit 8) = 1 is banked.
const InstructionCase kByteCases[] = {
    {"AddwfToW",
     {0x2420},
     {W(0x7F), F(0x20, 0x01)},
     {W(0x80), F(0x20, 0x01), Status(kN | kOV | kDC)},
     0x22,
     1},
    {"AddwfToF",
     {0x2620},
     {W(0xFF), F(0x20, 0x01)},
     {W(0xFF), F(0x20, 0x00), Status(kC | kDC | kZ | kOV)},
     0x22,
     1},
    {"AddwfBanked",
     {0x2710},
     {W(0x01), {kBSR, 0x13}, F(0x310, 0x01)},
     {F(0x310, 0x02), F(0x010, 0x00)},
     0x22,
     1},
    {"AddwfAccessBankHigh",
     {0x2650},
     {W(0x01), F(0xF50, 0x04)},
     {F(0xF50, 0x05), F(0x050, 0x00)},
     0x22,
     1},
    {"AddwfcWithCarry",
     {0x2220},
     {W(0x01), F(0x20, 0x01), Status(kC)},
     {F(0x20, 0x03), Status(0)},
     0x22,
     1},
    {"AndwfZero",
     {0x1620},
     {W(0xF0), F(0x20, 0x0F), Status(kC | kOV)},
     {F(0x20, 0x00), Status(kC | kOV | kZ)},
     0x22,
     1},
    {"IorwfNegative", {0x1220}, {W(0x80), F(0x20, 0x01)}, {F(0x20, 0x81), Status(kN)}, 0x22, 1},
    {"XorwfToW", {0x1820}, {W(0xFF), F(0x20, 0x0F)}, {W(0xF0), F(0x20, 0x0F), Status(kN)}, 0x22, 1},
    {"ComfKeepsCarry",
     {0x1E20},
     {F(0x20, 0x0F), Status(kC)},
     {F(0x20, 0xF0), Status(kC | kN)},
     0x22,
     1},
    {"DecfToMinusOne", {0x0620}, {F(0x20, 0x00)}, {F(0x20, 0xFF), Status(kN)}, 0x22, 1},
    {"DecfToZero",
     {0x0620},
     {F(0x20, 0x01)},
     {F(0x20, 0x00), Status(kC | kDC | kZ | kOV)},
     0x22,
     1},
    {"IncfWraps", {0x2A20}, {F(0x20, 0xFF)}, {F(0x20, 0x00), Status(kC | kDC | kZ | kOV)}, 0x22, 1},
    {"MovfToWSetsZ", {0x5020}, {W(0x55), F(0x20, 0x00)}, {W(0x00), Status(kZ)}, 0x22, 1},
    {"MovwfNoFlags", {0x6E20}, {W(0x9C), Status(kC)}, {F(0x20, 0x9C), Status(kC)}, 0x22, 1},
    {"ClrfKeepsN",
     {0x6A20},
     {F(0x20, 0x33), Status(kN)},
     {F(0x20, 0x00), Status(kN | kZ)},
     0x22,
     1},
    {"SetfNoFlags", {0x6820}, {F(0x20, 0x00)}, {F(0x20, 0xFF), Status(0)}, 0x22, 1},
    {"RlcfCarryOut", {0x3620}, {F(0x20, 0x80)}, {F(0x20, 0x00), Status(kC | kZ)}, 0x22, 1},
    {"RlcfCarryIn", {0x3620}, {F(0x20, 0x40), Status(kC)}, {F(0x20, 0x81), Status(kN)}, 0x22, 1},
    {"RrcfCarryInAndOut",
     {0x3220},
     {F(0x20, 0x01), Status(kC)},
     {F(0x20, 0x80), Status(kC | kN)},
     0x22,
     1},
    {"RlncfLeavesCarry",
     {0x4620},
     {F(0x20, 0x80), Status(kC)},
     {F(0x20, 0x01), Status(kC)},
     0x22,
     1},
    {"RrncfToW", {0x4020}, {F(0x20, 0x01)}, {W(0x80), F(0x20, 0x01), Status(kN)}, 0x22, 1},
    {"SubwfNoBorrow",
     {0x5E20},
     {W(0x03), F(0x20, 0x05)},
     {F(0x20, 0x02), Status(kC | kDC | kOV)},
     0x22,
     1},
    {"SubwfBorrow", {0x5E20}, {W(0x05), F(0x20, 0x03)}, {F(0x20, 0xFE), Status(kN)}, 0x22, 1},
    {"SubwfbCarryClearSubtractsOneMore",
     {0x5A20},
     {W(0x03), F(0x20, 0x05)},
     {F(0x20, 0x01)},
     0x22,
     1},
    {"SubwfbCarrySet", {0x5A20}, {W(0x03), F(0x20, 0x05), Status(kC)}, {F(0x20, 0x02)}, 0x22, 1},
    {"SubfwbCarrySet", {0x5620}, {W(0x05), F(0x20, 0x03), Status(kC)}, {F(0x20, 0x02)}, 0x22, 1},
    {"SwapfNoFlags", {0x3A20}, {F(0x20, 0x1E)}, {F(0x20, 0xE1), Status(0)}, 0x22, 1},
    {"NegfOne",
     {0x6C20},
     {F(0x20, 0x01), Status(kC)},
     {F(0x20, 0xFF), Status(kN | kOV | kDC)},
     0x22,
     1},
    {"NegfZero", {0x6C20}, {F(0x20, 0x00), Status(kC)}, {F(0x20, 0x00), Status(kZ)}, 0x22, 1},
    {"Mulwf",
     {0x0220},
     {W(0x10), F(0x20, 0x10)},
     {{kPRODH, 0x01}, {kPRODL, 0x00}, Status(0)},
     0x22,
     1},
    {"MovffCopies", {0xC020, 0xF030}, {F(0x20, 0x77)}, {F(0x30, 0x77)}, 0x24, 2},
    {"MovffFromIndf0",
     {0xCFEF, 0xF030},
     {{kFSR0H, 0x01}, {kFSR0L, 0x20}, F(0x120, 0x66), {kINDF0, 0x11}},
     {F(0x30, 0x66), {kFSR0L, 0x20}},
     0x24,
     2},
};

// From 0x20, a skip lands at 0x24 over one word and at 0x26 over a two-word GOTO; an unknown word
// (0x0014) is skipped as one word. Comparisons are unsigned, so 0x80 > 0x01.
const InstructionCase kSkipCases[] = {
    {"DecfszSkips", {0x2E20, 0x0000}, {F(0x20, 0x01)}, {F(0x20, 0x00)}, 0x24, 2},
    {"DecfszSkipsTwoWordGoto", {0x2E20, 0xEF00, 0xF000}, {F(0x20, 0x01)}, {F(0x20, 0x00)}, 0x26, 3},
    {"DecfszNoSkip", {0x2E20}, {F(0x20, 0x02)}, {F(0x20, 0x01)}, 0x22, 1},
    {"DecfszToW", {0x2C20, 0x0000}, {F(0x20, 0x01)}, {F(0x20, 0x01), W(0x00)}, 0x24, 2},
    {"SkipOverUnknownWordIsOneWord", {0x2E20, 0x0014}, {F(0x20, 0x01)}, {}, 0x24, 2},
    {"IncfszSkips", {0x3E20}, {F(0x20, 0xFF)}, {F(0x20, 0x00)}, 0x24, 2},
    {"DcfsnzSkipsUnlessOne", {0x4E20}, {F(0x20, 0x05)}, {F(0x20, 0x04)}, 0x24, 2},
    {"DcfsnzNoSkipAtOne", {0x4E20}, {F(0x20, 0x01)}, {F(0x20, 0x00)}, 0x22, 1},
    {"InfsnzSkips", {0x4A20}, {F(0x20, 0x05)}, {F(0x20, 0x06)}, 0x24, 2},
    {"TstfszSkipsOnZero", {0x6620}, {F(0x20, 0x00)}, {}, 0x24, 2},
    {"TstfszNoSkip", {0x6620}, {F(0x20, 0x01)}, {}, 0x22, 1},
    {"CpfseqSkips", {0x6220}, {W(0x42), F(0x20, 0x42)}, {}, 0x24, 2},
    {"CpfsgtUnsigned", {0x6420}, {W(0x01), F(0x20, 0x80)}, {}, 0x24, 2},
    {"CpfsgtNoSkip", {0x6420}, {W(0x80), F(0x20, 0x80)}, {}, 0x22, 1},
    {"CpfsltSkips", {0x6020}, {W(0x80), F(0x20, 0x01)}, {}, 0x24, 2},
    {"BtfscSkipsWhenClear", {0xB620}, {F(0x20, 0xF7)}, {}, 0x24, 2},
    {"BtfscNoSkip", {0xB620}, {F(0x20, 0x08)}, {}, 0x22, 1},
    {"BtfssSkipsWhenSet", {0xAE20}, {F(0x20, 0x80)}, {}, 0x24, 2},
};

// LFSR 0xEE13, 0xF0AB selects FSR1 (bits 5..4 = 1) and loads 0x3AB: high nibble 3 from the first
// word, low byte 0xAB from the second. PC advances by 4, yet one cycle is expected. MULLW 0xFF *
// 0xFF gives 0xFE01.
const InstructionCase kBitAndLiteralCases[] = {
    {"Bcf", {0x9620}, {F(0x20, 0xFF)}, {F(0x20, 0xF7)}, 0x22, 1},
    {"Bsf", {0x8E20}, {F(0x20, 0x00)}, {F(0x20, 0x80)}, 0x22, 1},
    {"Btg", {0x7020}, {F(0x20, 0x03)}, {F(0x20, 0x02)}, 0x22, 1},
    {"AddlwOverflow", {0x0F01}, {W(0x7F)}, {W(0x80), Status(kN | kOV | kDC)}, 0x22, 1},
    {"AddlwDigitCarry", {0x0F08}, {W(0x08)}, {W(0x10), Status(kDC)}, 0x22, 1},
    {"AddlwNoDigitCarry", {0x0F05}, {W(0x05)}, {W(0x0A), Status(0)}, 0x22, 1},
    {"AddlwWrap", {0x0F01}, {W(0xFF)}, {W(0x00), Status(kZ | kC | kOV | kDC)}, 0x22, 1},
    {"Andlw", {0x0B0F}, {W(0xF3), Status(kC)}, {W(0x03), Status(kC)}, 0x22, 1},
    {"Iorlw", {0x0980}, {W(0x01)}, {W(0x81), Status(kN)}, 0x22, 1},
    {"Xorlw", {0x0AFF}, {W(0xFF)}, {W(0x00), Status(kZ)}, 0x22, 1},
    {"SublwNoBorrow", {0x0805}, {W(0x03)}, {W(0x02), Status(kC | kDC | kOV)}, 0x22, 1},
    {"SublwBorrow", {0x0803}, {W(0x05)}, {W(0xFE), Status(kN)}, 0x22, 1},
    {"Movlw", {0x0E5A}, {Status(kZ)}, {W(0x5A), Status(kZ)}, 0x22, 1},
    {"MovlbTakesLowNibble", {0x0105}, {}, {{kBSR, 0x05}}, 0x22, 1},
    {"Mullw", {0x0DFF}, {W(0xFF)}, {{kPRODH, 0xFE}, {kPRODL, 0x01}}, 0x22, 1},
    {"DawLowNibble", {0x0007}, {W(0x0A)}, {W(0x10), Status(0)}, 0x22, 1},
    {"DawHighNibbleSetsCarry", {0x0007}, {W(0xA0)}, {W(0x00), Status(kC)}, 0x22, 1},
    {"LfsrOneWordOfCycles", {0xEE13, 0xF0AB}, {}, {{kFSR1H, 0x03}, {kFSR1L, 0xAB}}, 0x24, 1},
    {"LfsrTwo", {0xEE20, 0xF0FF}, {}, {{kFSR2H, 0x00}, {kFSR2L, 0xFF}}, 0x24, 1},
};

// Relative targets count from the following word: 0xD7FF at 0x20 gives 0x22 - 2 = 0x20, and GOTO
// 0xEF45, 0xF123 gives 0x12345 * 2 = 0x2468A. Empty-stack returns expect PC 0, STKPTR 0x40 and a
// "Stack empty." message, and their cycles are not probed. An unknown word leaves PC where it was.
const InstructionCase kControlCases[] = {
    {"BraBackToItself", {0xD7FF}, {}, {}, 0x20, 2},
    {"BraForward", {0xD002}, {}, {}, 0x26, 2},
    {"RcallPushes", {0xD802}, {}, {{kSTKPTR, 0x01}, {kTOSL, 0x22}, {kTOSH, 0x00}}, 0x26, 2},
    {"BnzTaken", {0xE102}, {Status(0)}, {}, 0x26, 2},
    {"BnzNotTaken", {0xE102}, {Status(kZ)}, {}, 0x22, 1},
    {"BzBackwards", {0xE0FE}, {Status(kZ)}, {}, 0x1E, 2},
    {"BcTaken", {0xE201}, {Status(kC)}, {}, 0x24, 2},
    {"BncNotTaken", {0xE301}, {Status(kC)}, {}, 0x22, 1},
    {"BnTaken", {0xE601}, {Status(kN)}, {}, 0x24, 2},
    {"BnnTaken", {0xE701}, {Status(0)}, {}, 0x24, 2},
    {"BovTaken", {0xE401}, {Status(kOV)}, {}, 0x24, 2},
    {"BnovNotTaken", {0xE501}, {Status(kOV)}, {}, 0x22, 1},
    {"GotoFarTarget", {0xEF45, 0xF123}, {}, {}, 0x2468A, 2},
    {"CallPushesAddressAfterBothWords",
     {0xEC00, 0xF001},
     {},
     {{kSTKPTR, 0x01}, {kTOSL, 0x24}},
     0x200,
     2},
    {"PushPushesNextAddress", {0x0005}, {}, {{kSTKPTR, 0x01}, {kTOSL, 0x22}}, 0x22, 1},
    {"Nop", {0x0000}, {}, {}, 0x22, 1},
    {"Nop1", {0xFFFF}, {}, {}, 0x22, 1},
    {"ClrwdtSetsRconBits",
     {0x0004},
     {{kRCON, 0x10}, {kWDTCON, 0x01}},
     {{kRCON, 0x1C}, {kWDTCON, 0x00}},
     0x22,
     1},
    {"RetlwOnEmptyStackStillLoadsW",
     {0x0C42},
     {},
     {W(0x42), {kSTKPTR, 0x40}},
     0x00,
     -1,
     0x20,
     {"Stack empty.\r\n"}},
    {"ReturnOnEmptyStack", {0x0012}, {}, {{kSTKPTR, 0x40}}, 0x00, -1, 0x20, {"Stack empty.\r\n"}},
    {"PopOnEmptyStack", {0x0006}, {}, {{kSTKPTR, 0x40}}, 0x00, -1, 0x20, {"Stack empty.\r\n"}},
    {"RetfieOnEmptyStackStillEnables",
     {0x0010},
     {},
     {{kINTCON, 0xC0}},
     0x00,
     -1,
     0x20,
     {"Stack empty.\r\n"}},
    {"UnknownWord",
     {0x0014},
     {W(0x12)},
     {W(0x12)},
     0x00,
     -1,
     0x00,
     {"Unknown instruction code: 0x14 (PC=0x0).\r\n"}},
    {"UnknownWordHighAddress",
     {0xF000},
     {},
     {},
     0x1234,
     -1,
     0x1234,
     {"Unknown instruction code: 0xf000 (PC=0x1234).\r\n"}},
};

// Opcodes 0x08..0x0B are TBLRD *, *+, *-, +*, and 0x0C..0x0F are the same forms of TBLWT.
// Pre-increment from 0x0000FF reads byte 0x100 (0xA5), not 0xFF (0x11). At the top, pre-increment
// wraps the pointer to 0, yet the read still gives 0 and the write leaves byte 0 at 0xA5.
const InstructionCase kTableCases[] = {
    {"TblrdPreIncrement",
     {0x000B},
     {{kTBLPTRL, 0xFF}},
     {{kTABLAT, 0xA5}, {kTBLPTRL, 0x00}, {kTBLPTRH, 0x01}, {kTBLPTRU, 0x00}},
     0x22,
     2,
     0x20,
     {},
     {{0x100, 0xA5}, {0xFF, 0x11}}},
    {"TblrdPostDecrementWraps",
     {0x000A},
     {},
     {{kTABLAT, 0x00}, {kTBLPTRL, 0xFF}, {kTBLPTRH, 0xFF}, {kTBLPTRU, 0xFF}},
     0x22,
     2},
    {"TblrdPlainReadsItsOwnWord",
     {0x0008},
     {{kTBLPTRL, 0x20}},
     {{kTABLAT, 0x08}, {kTBLPTRL, 0x20}},
     0x22,
     2},
    {"TblrdBeyondProgramMemoryReadsZero",
     {0x0009},
     {{kTBLPTRU, 0x3F}, {kTABLAT, 0x77}},
     {{kTABLAT, 0x00}, {kTBLPTRL, 0x01}},
     0x22,
     2},
    {"TblwtPostIncrement",
     {0x000D},
     {{kTABLAT, 0x5A}, {kTBLPTRL, 0x40}},
     {{kTBLPTRL, 0x41}},
     0x22,
     2,
     0x20,
     {},
     {},
     {{0x40, 0x5A}}},
    {"TblrdPreIncrementPastTopReadsZero",
     {0x000B},
     {{kTBLPTRL, 0xFF}, {kTBLPTRH, 0xFF}, {kTBLPTRU, 0xFF}, {kTABLAT, 0x77}},
     {{kTABLAT, 0x00}, {kTBLPTRL, 0x00}, {kTBLPTRH, 0x00}, {kTBLPTRU, 0x00}},
     0x22,
     2,
     0x20,
     {},
     {{0x00, 0xA5}}},
    {"TblwtPreIncrementPastTopKeepsResetVector",
     {0x000F},
     {{kTBLPTRL, 0xFF}, {kTBLPTRH, 0xFF}, {kTBLPTRU, 0xFF}, {kTABLAT, 0x5A}},
     {{kTBLPTRL, 0x00}, {kTBLPTRH, 0x00}, {kTBLPTRU, 0x00}},
     0x22,
     2,
     0x20,
     {},
     {{0x00, 0xA5}},
     {{0x00, 0xA5}}},
};

// The case name becomes the test-name suffix, so names must be unique identifiers within each
// suite.
std::string CaseName(const ::testing::TestParamInfo<InstructionCase>& info) {
    return info.param.name;
}

// Each suite's cases run through both Executes and ExecutesAlikeInARun.
INSTANTIATE_TEST_SUITE_P(Byte, InstructionTest, ::testing::ValuesIn(kByteCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Skip, InstructionTest, ::testing::ValuesIn(kSkipCases), CaseName);
INSTANTIATE_TEST_SUITE_P(BitAndLiteral, InstructionTest, ::testing::ValuesIn(kBitAndLiteralCases),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Control, InstructionTest, ::testing::ValuesIn(kControlCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Table, InstructionTest, ::testing::ValuesIn(kTableCases), CaseName);

} // namespace
} // namespace pemsim_test
