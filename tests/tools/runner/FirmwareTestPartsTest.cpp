// The parts of pemsim-run's firmware tests that read the command line and
// the stimulus file and write the reports, on their own.
#include "tools/runner/CAdcStimulus.h"
#include "tools/runner/CJUnitReport.h"
#include "tools/runner/RunnerOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pemsim_run {
namespace {

using Sample = CAdcStimulus::Sample;

// The first case is bare codes: at 4 samples per second, sample i is due at i * 250 ms. The blank
// line and the '#' comment take no slot, which is why -1 lands at 500 ms. Negative codes become
// 24-bit two's complement: -1 gives 0xFFFFFF and -8388608 gives 0x800000. The second case is timed
// lines in seconds: comma, space or tab separate the time from the code, ';' starts a comment and
// CRLF ends a line. Times resolve to the nanosecond (0.500000001 s gives 500000001 ns), and the
// rate argument does not move them.
TEST(AdcStimulusTest, ReadsBothFormsAndTheirTimes) {
    struct Case {
        const char* text;
        std::vector<Sample> samples;
    };
    const Case cases[] = {
        {"5\n0x7FFFFF\n\n-1 # full scale below zero\n-8388608\n16777215",
         {{0, 5},
          {250000000, 0x7FFFFF},
          {500000000, 0xFFFFFF},
          {750000000, 0x800000},
          {1000000000, 0xFFFFFF}}},
        {"; header\r\n0.5, 100\r\n0.500000001 0x10\n2\t-2\n",
         {{500000000, 100}, {500000001, 0x10}, {2000000000, 0xFFFFFE}}},
    };
    for (const Case& c : cases) {
        CAdcStimulus stimulus;
        // Parse runs with a rate of 4 samples per second, which spaces the bare codes 250 ms
        // apart.
        ASSERT_TRUE(stimulus.Parse(c.text, 4.0)) << c.text << ": " << stimulus.Error();
        // The size check is an ASSERT, so indexing below never runs past the end of a short
        // result.
        ASSERT_EQ(stimulus.Samples().size(), c.samples.size()) << c.text;
        for (size_t i = 0; i < c.samples.size(); ++i) {
            EXPECT_EQ(stimulus.Samples()[i].nanoseconds, c.samples[i].nanoseconds) << c.text << i;
            EXPECT_EQ(stimulus.Samples()[i].code, c.samples[i].code) << c.text << i;
        }
    }
}

// Only a substring of each message is checked. The cases cover codes one past either 24-bit limit,
// extra or missing fields, mixing bare and timed lines in either order, time going backwards, more
// than nine decimals, and times written negative, with a leading '.' or with an exponent.
TEST(AdcStimulusTest, RefusesBadLinesNamingTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "no samples"},
        {"# only a comment\n", "no samples"},
        {"1\n16777216\n", "line 2: the code \"16777216\""},
        {"1\n-8388609\n", "line 2: the code"},
        {"0x1000000\n", "line 1: the code"},
        {"1 2 3\n", "line 1: expected a code"},
        {"1,\n", "line 1: expected a code"},
        {",1\n", "line 1: expected a code"},
        {"0.1 1\n2\n", "line 2: no time where"},
        {"1\n0.1 1\n", "line 2: a time where"},
        {"0.2 1\n0.1 1\n", "line 2: the time goes backwards"},
        {"0.1234567891 1\n", "line 1: the time"},
        {"-1 5\n", "line 1: the time"},
        {".5 5\n", "line 1: the time"},
        {"1e3 5\n", "line 1: the time"},
        {"ten\n", "line 1: the code"},
    };
    for (const auto& [text, message] : cases) {
        CAdcStimulus stimulus;
        EXPECT_FALSE(stimulus.Parse(text, 10.0)) << text;
        EXPECT_NE(stimulus.Error().find(message), std::string::npos)
            << text << " gave " << stimulus.Error();
        // A refused file leaves no samples behind, not even the lines read before the bad one.
        EXPECT_TRUE(stimulus.Samples().empty());
    }
}

// A cycle is four oscillator periods, so cycles = ns * clock / 4 / 1e9. For example, 1e6 ns at 4
// MHz gives 1000. The last case, 1e18 ns at 40 MHz, gives 1e16, but the product 1e18 * 4e7 would
// overflow 64 bits if it were formed first.
TEST(AdcStimulusTest, CyclesAreFourOscillatorPeriods) {
    EXPECT_EQ(CAdcStimulus::CycleOf(Sample{1000000, 0}, 4000000), 1000u);  // 1 ms at 4 MHz
    EXPECT_EQ(CAdcStimulus::CycleOf(Sample{1000000000, 0}, 32768), 8192u); // 1 s at 32 kHz
    // Far times stay exact instead of overflowing.
    EXPECT_EQ(CAdcStimulus::CycleOf(Sample{1000000000ull * 1000000000, 0}, 40000000),
              10000000ull * 1000000000);
}

// Addresses are taken as 0x-prefixed or h-suffixed hex. Symbols keep the case they are written in
// and leave the address 0. ":N" sets the byte count and a "be" suffix makes it big-endian. The
// cell must end by 0xFFF: 0xFFE:2 fits and 0xFFF:2 does not. Counts of 0 and 9 are refused, "be"
// without a count is refused, and so is PC with a size.
TEST(CellRefTest, AddressesSymbolsAndSizes) {
    struct Case {
        const char* text;
        bool valid;
        std::string symbol;
        uint32_t address;
        uint8_t bytes;
        bool bigEndian;
    };
    const Case cases[] = {
        {"0x020", true, "", 0x20, 1, false},    {"20h", true, "", 0x20, 1, false},
        {"COUNT", true, "COUNT", 0, 1, false},  {"count:2", true, "count", 0, 2, false},
        {"0xFFE:2", true, "", 0xFFE, 2, false}, {"ADCRH:3be", true, "ADCRH", 0, 3, true},
        {"0xFFF:2", false, "", 0, 0, false},    {"0x1000", false, "", 0, 0, false},
        {"X:0", false, "", 0, 0, false},        {"X:9", false, "", 0, 0, false},
        {"X:be", false, "", 0, 0, false},       {"", false, "", 0, 0, false},
        {"1abc", false, "", 0, 0, false},       {"a-b", false, "", 0, 0, false},
        {"PC:2", false, "", 0, 0, false},
    };
    for (const Case& c : cases) {
        CellRef cell;
        ASSERT_EQ(ParseCellRef(c.text, &cell), c.valid) << c.text;
        // A refused reference has no fields worth comparing.
        if (!c.valid) {
            continue;
        }
        EXPECT_EQ(cell.symbol, c.symbol) << c.text;
        EXPECT_EQ(cell.address, c.address) << c.text;
        EXPECT_EQ(cell.bytes, c.bytes) << c.text;
        EXPECT_EQ(cell.bigEndian, c.bigEndian) << c.text;
    }
}

// A value is accepted if it fits the cell either unsigned or signed: one byte takes 255 and -128
// but not 256 or -129. A missing value, a missing or second '=', and PC are refused.
TEST(CellRefTest, ExpectedValuesMustFitTheCell) {
    const std::pair<const char*, bool> cases[] = {
        {"0x20=255", true},
        {"0x20=256", false},
        {"0x20=-128", true},
        {"0x20=-129", false},
        {"X:2=0xFFFF", true},
        {"X:2=-1", true},
        {"X:8=0xFFFFFFFFFFFFFFFF", true},
        {"X=", false},
        {"X", false},
        {"PC=1", false},
        {"X=1=2", false},
    };
    for (const auto& [text, valid] : cases) {
        // Apart from the expectation, the arguments form a valid command line, so the expectation
        // alone decides the result.
        std::vector<std::string> arguments = {"pemsim-run", "--expect", text,
                                              "--steps",    "1",        "p.hex"};
        // argv points into the strings of arguments, so arguments must outlive every use of argv;
        // data() gives the non-const char* that argv needs.
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        RunnerOptions options;
        std::string error;
        // argc comes from argv's size; no null entry is added here.
        EXPECT_EQ(ParseRunnerOptions(static_cast<int>(argv.size()), argv.data(), &options, &error),
                  valid)
            << text << ": " << error;
    }
    RunnerOptions options;
    std::vector<std::string> arguments = {"pemsim-run", "--expect", "X:2=-1",
                                          "--steps",    "1",        "p.hex"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    std::string error;
    // The count 6 matches the six arguments built above.
    ASSERT_TRUE(ParseRunnerOptions(6, argv.data(), &options, &error));
    // -1 in a two-byte cell is stored as its two's complement, 0xFFFF.
    EXPECT_EQ(options.expectations.at(0).value, 0xFFFFu);
}

// The suite name is escaped in both name and classname. The quotes in a case name become &quot;
// and '&' becomes &amp;. The control byte \x01 turns into '?'. tests counts cases, not properties,
// and only the case given a non-empty message counts as a failure; the other is written as a
// self-closing testcase.
TEST(JUnitReportTest, CountsFailuresAndEscapesMarkup) {
    CJUnitReport report("prog<1>");
    report.AddProperty("cycles", "42");
    report.AddCase("run", "");
    report.AddCase("expect A = \"1\"", "A is 2 & not 1\x01");
    const std::string text = report.Text();
    for (const char* part :
         {"<testsuite name=\"prog&lt;1&gt;\" tests=\"2\" failures=\"1\" errors=\"0\"",
          "<property name=\"cycles\" value=\"42\"/>",
          "<testcase classname=\"prog&lt;1&gt;\" name=\"run\"/>",
          "name=\"expect A = &quot;1&quot;\">",
          "<failure message=\"A is 2 &amp; not 1?\">A is 2 &amp; not 1?</failure>"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
}

} // namespace
} // namespace pemsim_run
