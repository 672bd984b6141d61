// The ADC pane's models without a window: conversions, the record, the
// analysis with its float rounding, the sample file and Setting.ini.
#include "ide/debugger/adc/AdcAnalysis.h"
#include "ide/debugger/adc/AdcConversion.h"
#include "ide/debugger/adc/AdcSampleFile.h"
#include "ide/debugger/adc/AdcSettings.h"
#include "ide/debugger/adc/CAdcRecord.h"
#include "ide/settings/CSettingIni.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace zelt {
namespace {

// Builds the settings every test here starts from: only bits, reference, attenuation and gain are
// set, each narrowed to its field's type, and the rest keep AdcSettings' defaults.
AdcSettings Settings(int bits, int ref = 800, float decline = 0.75f, int gain = 1) {
    AdcSettings settings;
    settings.bits = static_cast<uint8_t>(bits);
    settings.voltRef = static_cast<uint16_t>(ref);
    settings.decline = decline;
    settings.gain = static_cast<uint8_t>(gain);
    return settings;
}

// With reference 800 and attenuation 0.75 the full scale is 800 / 0.75 = 1066.67, so 0x400000
// (half of 2^23) expects 533.33. 0xC00000 counts as signed and gives -533.33. Gain 2 halves the
// result, and bits above the 24th (0x12400000) are ignored.
TEST(AdcConversion, LiveVoltageOfCodes) {
    struct Case {
        uint32_t code;
        int bits;
        int gain;
        float expected;
    };
    // Codes at fewer bits drop their low bits before scaling: 0x4000FF at 16 bits reads as
    // 0x400000. 0xFFFFFF at 8 bits reads as -0x10000, which is -1066.67 / 128 = -8.33.
    const Case cases[] = {
        {0x400000, 24, 1, 533.333333f},   {0xC00000, 24, 1, -533.333333f},
        {0x000000, 24, 1, 0.0f},          {0x7FFFFF, 24, 1, 1066.66654f},
        {0x800000, 24, 1, -1066.66667f},  {0x4000FF, 16, 1, 533.333333f},
        {0x400000, 16, 2, 266.666667f},   {0xFFFFFF, 8, 1, -8.33333333f},
        {0x12400000, 24, 1, 533.333333f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.code << std::dec << " bits " << c.bits);
        // The 1e-3 tolerance leaves room for float rounding on figures near ±1066.
        EXPECT_NEAR(LiveVoltage(c.code, Settings(c.bits, 800, 0.75f, c.gain)), c.expected, 1e-3);
    }
}

// The live figure masks the bits below the ADC's width, so 0x1234FF equals 0x123400 at 16 bits.
// The analysis uses all 24 bits, so the two codes differ there.
TEST(AdcConversion, LowBitsBelowTheAdcBitsDoNotCountLiveButDoInTheAnalysis) {
    const AdcSettings settings = Settings(16);
    EXPECT_EQ(LiveVoltage(0x123400, settings), LiveVoltage(0x1234FF, settings));
    EXPECT_NE(AnalysisVoltage(0x123400, settings), AnalysisVoltage(0x1234FF, settings));
}

// With yUnit 1 the plotted value is 1000 times the one in the default unit, for the same code.
TEST(AdcConversion, PlotValueFollowsTheUnit) {
    AdcSettings settings = Settings(24);
    const float millivolts = PlotValue(0x400000, settings);
    settings.yUnit = 1;
    EXPECT_FLOAT_EQ(PlotValue(0x400000, settings), millivolts * 1000.0f);
}

// Fills the record to kCapacity exactly. Append reports false once it is full and stores nothing
// more. Clear zeroes both the count and the elapsed time.
TEST(AdcRecord, HoldsItsCapacityWithoutGrowingAndRefusesMore) {
    CAdcRecord record;
    for (size_t i = 0; i < CAdcRecord::kCapacity; ++i)
        ASSERT_TRUE(record.Append(static_cast<uint16_t>(i & 7), static_cast<uint32_t>(i)));
    EXPECT_TRUE(record.IsFull());
    EXPECT_FALSE(record.Append(1, 1));
    EXPECT_EQ(record.Count(), CAdcRecord::kCapacity);
    EXPECT_EQ(record.CodeAt(CAdcRecord::kCapacity - 1), CAdcRecord::kCapacity - 1);
    record.Clear();
    EXPECT_EQ(record.Count(), 0u);
    EXPECT_EQ(record.ElapsedMs(), 0u);
}

// The analysis of the pane, recomputed the slow way: the code sum exact,
// each later step rounded to float exactly where the pane's figures are.
AdcAnalysis Reference(const std::vector<uint32_t>& codes, const AdcSettings& settings) {
    // The first ten codes are settling samples and are left out of every figure. Callers pass more
    // than ten codes.
    const size_t n = codes.size() - 10;
    // The full scale in the unit of voltRef: reference / attenuation / gain, e.g. 800 / 0.75 / 1 =
    // 1066.67.
    const float fs =
        static_cast<float>(settings.voltRef) / settings.decline / static_cast<float>(settings.gain);
    // The sum of signed codes is kept exact in 64 bits; low and high track the span that Vpp
    // needs.
    int64_t sum = 0;
    int32_t low = INT32_MAX, high = INT32_MIN;
    for (size_t i = 10; i < codes.size(); ++i) {
        const int32_t s = SignedCode(codes[i]);
        sum += s;
        low = std::min(low, s);
        high = std::max(high, s);
    }
    AdcAnalysis a;
    // The mean code is divided in double and rounded to float once, then scaled by the float LSB
    // factor 1/2^23 × full scale.
    a.vavg = static_cast<float>(static_cast<double>(sum) / static_cast<double>(n)) *
             ((1.0f / 8388608.0f) * fs);
    // Each deviation is taken in float from the float mean and summed in float, so the order of
    // rounding matches the figure being checked.
    float squares = 0;
    for (size_t i = 10; i < codes.size(); ++i) {
        const float v = static_cast<float>(SignedCode(codes[i])) * (1.0f / 8388608.0f) * fs;
        const float d = v - a.vavg;
        squares += d * d;
    }
    a.vrms = std::sqrt(squares / static_cast<float>(n));
    // Vpp comes from the integer span of the codes, scaled only once.
    a.vpp = static_cast<float>(high - low) * (1.0f / 8388608.0f) * fs;
    // The bit figures are log2(2 × reference / (noise × gain)) in double, from the float Vrms and
    // Vpp.
    a.enob = std::log(2.0 * settings.voltRef / (a.vrms * settings.gain)) / std::log(2.0);
    a.noiseFreeBits = std::log(2.0 * settings.voltRef / (a.vpp * settings.gain)) / std::log(2.0);
    a.points = static_cast<int>(n);
    return a;
}

TEST(AdcAnalysis, SkipsTheSettlingSamplesAndRoundsAsTheFiguresAlwaysWere) {
    // Ten codes at full scale up front would move every figure if they were counted.
    std::vector<uint32_t> codes(10, 0x7FFFFF); // settling samples far off: must not count
    uint32_t state = 12345;
    for (int i = 0; i < 5000; ++i) {
        // A linear congruential sequence keeps the data the same on every run. (state >> 8) % 257
        // - 128 spreads the codes over 0x1000 ± 128.
        state = state * 1103515245u + 12345u;
        codes.push_back((0x001000 + ((state >> 8) % 257) - 128) & 0xFFFFFF);
    }
    for (const AdcSettings& settings :
         {Settings(24), Settings(16, 1200, 0.5f, 4), Settings(8, 4000, 1.0f, 255)}) {
        const auto result = AnalyseCodes(codes.data(), codes.size(), settings);
        ASSERT_TRUE(result);
        const AdcAnalysis expected = Reference(codes, settings);
        // Exact float equality: the pane must round at the same steps as Reference, for all three
        // settings.
        EXPECT_EQ(result->vavg, expected.vavg);
        EXPECT_EQ(result->vrms, expected.vrms);
        EXPECT_EQ(result->vpp, expected.vpp);
        EXPECT_EQ(result->points, 5000);
        EXPECT_EQ(FormatAnalysisLine(*result), FormatAnalysisLine(expected));
    }
}

TEST(AdcAnalysis, KnownNoiseGivesItsEffectiveBits) {
    // Codes alternating +-a around 0: Vrms = a LSB, Vpp = 2a LSB. With a
    // full scale of 2 x 800 mV over 2^24 codes, ENOB = 24 - log2(a).
    AdcSettings settings = Settings(24, 800, 1.0f, 1);
    for (int a : {1, 16, 256}) {
        // Ten zero settling samples, then ±a as 24-bit two's complement codes.
        std::vector<uint32_t> codes(10, 0);
        for (int i = 0; i < 1000; ++i)
            codes.push_back(static_cast<uint32_t>(i % 2 ? a : -a) & 0xFFFFFF);
        const auto result = AnalyseCodes(codes.data(), codes.size(), settings);
        ASSERT_TRUE(result);
        EXPECT_NEAR(result->vavg, 0.0f, 1e-6);
        EXPECT_NEAR(result->enob, 24.0 - std::log2(a), 1e-4) << a;
        // Vpp is 2a LSB, so it leaves one bit fewer than Vrms does: 2 × 2^23 / (2a) gives 23 -
        // log2(a).
        EXPECT_NEAR(result->noiseFreeBits, 23.0 - std::log2(a), 1e-4) << a;
    }
}

TEST(AdcAnalysis, WhiteNoiseGivesTheBitsItsAmplitudeLeaves) {
    // Gaussian noise of sigma codes on a mid-scale input: Vrms = sigma LSB,
    // so with an attenuation of 1 the ENOB is 24 - log2(sigma).
    std::mt19937 random(7);
    for (double sigma : {4.0, 37.0, 300.0}) {
        std::normal_distribution<double> noise(0.0, sigma);
        std::vector<uint32_t> codes;
        // 20010 codes: ten settling samples and 20000 measured ones.
        for (int i = 0; i < 20010; ++i)
            codes.push_back(static_cast<uint32_t>(0x123456 + std::lround(noise(random))) &
                            0xFFFFFF);
        for (const AdcSettings& settings :
             {Settings(24, 800, 1.0f, 1), Settings(16, 2500, 1.0f, 8)}) {
            const auto result = AnalyseCodes(codes.data(), codes.size(), settings);
            ASSERT_TRUE(result);
            EXPECT_NEAR(result->enob, 24.0 - std::log2(sigma), 0.2) << "sigma " << sigma;
        }
    }
}

TEST(AdcAnalysis, PointCountsAndTooFewSamples) {
    const std::vector<uint32_t> codes(11, 0x000100);
    // Nine or ten codes leave no sample after the settling ones, so no analysis is returned.
    EXPECT_FALSE(AnalyseCodes(codes.data(), 9, Settings(24)));
    EXPECT_FALSE(
        AnalyseCodes(codes.data(), 10, Settings(24))); // nothing after the settling samples
    // Eleven codes give one point. Its Vrms and Vpp are zero, so the log2 of a division by zero
    // prints as inf.
    const auto eleven = AnalyseCodes(codes.data(), 11, Settings(24));
    ASSERT_TRUE(eleven);
    EXPECT_EQ(eleven->points, 1);
    // A constant input has no noise: the bits figures are infinite.
    EXPECT_NE(FormatAnalysisLine(*eleven).find("[ENOB - inf]"), std::string::npos)
        << FormatAnalysisLine(*eleven);
    EXPECT_NE(FormatAnalysisLine(*eleven).find("[Point - 1]"), std::string::npos);
}

TEST(AdcSampleFile, HeaderThenOneLinePerSample) {
    CAdcRecord record;
    record.Append(0, 0xABCDEF);
    record.Append(5, 0x000001);
    record.Append(1234567 % 65536, 0xFFFFFF);
    // Each line is the time as six zero-padded digits and the code as 0x with six hex digits,
    // split by three tabs. The time is held in 16 bits, so 1234567 is passed as 1234567 % 65536 =
    // 54919.
    EXPECT_EQ(AdcSampleFileText(record), "time(ms)\t\t\tCode\n"
                                         "000000\t\t\t0xABCDEF\n"
                                         "000005\t\t\t0x000001\n"
                                         "054919\t\t\t0xFFFFFF\n");
    std::string error;
    // A path that cannot be written fails, and the error text names the path.
    EXPECT_FALSE(WriteAdcSampleFile("/nonexistent-folder/x.txt", record, &error));
    EXPECT_NE(error.find("/nonexistent-folder/x.txt"), std::string::npos);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each case reads a whole section. Section and key names match without regard to case
// ([adcsetting], NGAIN), and keys under another section are not read.
TEST(AdcSettingFile, MissingKeysAndOutOfRangeValuesReadAsDefaults) {
    struct Case {
        const char* text;
        AdcSettings expected;
    };
    AdcSettings custom;
    custom.voltRef = 1200;
    custom.decline = 0.5f;
    custom.gain = 8;
    custom.bits = 24;
    custom.yMin = -300;
    custom.yMax = 2500;
    custom.yUnit = 1;
    const Case cases[] = {
        {"", AdcSettings()},
        {"[AdcSetting]\r\nnVoltRef=1200\r\nnDecline=500\r\nnGain=8\r\nnBits=24\r\nnYmin=-"
         "300\r\nnYmax=2500\r\n"
         "nYunit=1\r\n",
         custom},
        // Values no dialog can produce: a zero gain or attenuation, bits that
        // would shift by a negative count, Y limits the wrong way round.
        {"[adcsetting]\nNGAIN=0\nnDecline=0\nnBits=40\nnYmin=50\nnYmax=-50\nnVoltRef=abc\n",
         AdcSettings()},
        {"[LcdSetting]\nnGain=9\n", AdcSettings()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The path is never opened; LoadFromText parses the given text instead.
        CSettingIni file("unused");
        file.LoadFromText(c.text);
        EXPECT_EQ(ReadAdcSettings(file), c.expected);
    }
}

TEST(AdcSettingFile, WritingOneSectionKeepsTheOthersAndReadsBack) {
    test::TempFolder folder;
    const std::string path = folder.Path("Setting.ini");
    {
        std::ofstream out(path, std::ios::binary);
        out << "[LcdSetting]\r\nmCom=8\r\nmSeg=9\r\n[AdcSetting]\r\nnGain=3\r\n";
    }
    AdcSettings settings;
    settings.decline = 0.123f;
    settings.yUnit = 1;
    CSettingIni file(path);
    ASSERT_TRUE(file.Load());
    // The AdcSetting section is replaced by all seven keys in a fixed order. nGain=3 becomes the
    // default 1, and 0.123 is written as 123 thousandths. LcdSetting stays as it was, followed by
    // a blank line.
    WriteAdcSettings(file, settings);
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(
        ReadFile(path),
        "[LcdSetting]\r\nmCom=8\r\nmSeg=9\r\n\r\n[AdcSetting]\r\nnVoltRef=800\r\nnDecline=123\r\n"
        "nGain=1\r\nnBits=16\r\nnYmin=-100\r\nnYmax=100\r\nnYunit=1\r\n");
    CSettingIni again(path);
    ASSERT_TRUE(again.Load());
    // The thousandths round trip gives back the same float, and the other section's keys are still
    // found without regard to case.
    EXPECT_EQ(ReadAdcSettings(again), settings);
    EXPECT_EQ(again.ReadInt("LcdSetting", "MSEG", 0), 9);
}

// Keys repeated with other cases and sections opened twice merge as before;
// the merge stays linear (bench/files/large_inputs.sh shows the time).
TEST(AdcSettingFile, RepeatedKeysAndSectionsMergeWithoutRegardToCase) {
    CSettingIni file("unused");
    // The later [adc] merges into the first section: a=3 replaces A=1.
    file.LoadFromText("[Adc]\r\nA=1\r\nb=2\r\n[LCD]\r\nx=5\r\n[adc]\r\na=3\r\n");
    EXPECT_EQ(file.ReadInt("ADC", "a", 0), 3);
    EXPECT_EQ(file.ReadInt("adc", "B", 0), 2);
    // The merged text keeps the first spelling of the section and the key, and holds each section
    // once.
    EXPECT_EQ(file.ToText(), "[Adc]\r\nA=3\r\nb=2\r\n\r\n[LCD]\r\nx=5\r\n");
}

// A Setting.ini the IDE cannot read is moved aside before any pane's save,
// and the user is told where it went; a missing one is simply new.
TEST(AdcSettingFile, AFileThatCannotBeReadIsKeptAsBak) {
    test::TempFolder folder;
    const std::string path = folder.Path("Setting.ini");
    // Over 1,100,000 bytes, which Load refuses with an error that mentions "larger".
    const std::string original = "[LcdSetting]\r\nmCom=8\r\n" + std::string(1100000, ';');
    {
        std::ofstream out(path, std::ios::binary);
        out << original;
    }
    CSettingIni file(path);
    std::string error;
    EXPECT_FALSE(file.Load(&error));
    EXPECT_NE(error.find("larger"), std::string::npos) << error;
    // The unreadable file is copied byte for byte to path.bak, and LoadProblem names that copy.
    EXPECT_NE(file.LoadProblem().find(path + ".bak"), std::string::npos) << file.LoadProblem();
    EXPECT_EQ(ReadFile(path + ".bak"), original);
    // A later section update still succeeds and leaves the .bak copy as it was.
    ASSERT_TRUE(UpdateSettingSection(path, "AdcSetting", {{"nGain", 2}}));
    EXPECT_EQ(ReadFile(path + ".bak"), original);

    CSettingIni missing(folder.Path("none.ini"));
    // A missing file fails to load but reports no problem, so nothing is moved aside.
    EXPECT_FALSE(missing.Load());
    EXPECT_TRUE(missing.LoadProblem().empty());
}

} // namespace
} // namespace zelt
