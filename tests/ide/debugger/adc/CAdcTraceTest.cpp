// One ADC channel's trace without a pane or a session: what a sample stream
// records and tells its observer, pause, clear, a full record and new settings.
#include "ide/debugger/adc/AdcConversion.h"
#include "ide/debugger/adc/CAdcTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zelt {
namespace {

class CAdcTraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        trace_.SetObserver([this](const CAdcTrace::Change& change) { heard_.push_back(change); });
    }
    std::vector<CAdcTrace::Change::Kind> Kinds() const {
        std::vector<CAdcTrace::Change::Kind> kinds;
        for (const auto& change : heard_)
            kinds.push_back(change.kind);
        return kinds;
    }

    CAdcTrace trace_{2, AdcSettings()};
    std::vector<CAdcTrace::Change> heard_;
};

using Kind = CAdcTrace::Change::Kind;

TEST_F(CAdcTraceTest, SamplesAreRecordedAndTheirPointsPlacedAtTheIntervalsBeforeThem) {
    EXPECT_EQ(trace_.Channel(), 2);
    trace_.Take(0, 0x000100);                 // interval 0 starts a recording
    trace_.Take(20, 0xFFFF00);                // a negative code
    trace_.Take(70000, 0x1000000 | 0x000200); // a gap over 16 bits; bits over 24 are no code
    EXPECT_EQ(Kinds(),
              (std::vector<Kind>{Kind::Restarted, Kind::Appended, Kind::Appended, Kind::Appended}));
    EXPECT_EQ(heard_[1].elapsedMs, 0u);
    EXPECT_EQ(heard_[2].elapsedMs, 0u);
    EXPECT_EQ(heard_[3].elapsedMs, 20u);
    EXPECT_DOUBLE_EQ(heard_[2].value, PlotValue(0xFFFF00, AdcSettings()));
    ASSERT_EQ(trace_.Record().Count(), 3u);
    EXPECT_EQ(trace_.Record().IntervalAt(2), 0xFFFF) << "kept as the longest interval";
    EXPECT_EQ(trace_.Record().ElapsedMs(), 20u + 0xFFFF);
    EXPECT_EQ(trace_.LastCode(), 0x000200u);
    EXPECT_FLOAT_EQ(trace_.LastVoltage(), LiveVoltage(0x1000200, AdcSettings()));
}

TEST_F(CAdcTraceTest, PauseClearSettingsAndAFullRecord) {
    trace_.Take(0, 1);
    trace_.SetPaused(true);
    trace_.SetPaused(true); // no change, nothing heard
    trace_.Take(10, 2);
    EXPECT_EQ(trace_.Record().Count(), 1u) << "paused: nothing recorded";
    trace_.SetPaused(false);
    trace_.Clear();
    EXPECT_EQ(trace_.Record().Count(), 0u);
    EXPECT_EQ(trace_.LastCode(), 0u);
    AdcSettings micro;
    micro.yUnit = 1;
    trace_.SetSettings(micro);
    trace_.SetSettings(micro);
    EXPECT_EQ(trace_.Settings(), micro);
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Restarted, Kind::Appended, Kind::PauseChanged,
                                          Kind::PauseChanged, Kind::Cleared, Kind::SettingsChanged,
                                          Kind::SettingsChanged}));
    EXPECT_TRUE(heard_[5].unitChanged);
    EXPECT_FALSE(heard_[6].unitChanged);

    // A full record pauses the recording and says so once.
    heard_.clear();
    for (size_t i = 0; i < CAdcRecord::kCapacity + 5; ++i)
        trace_.Take(1, static_cast<uint32_t>(i));
    EXPECT_EQ(trace_.Record().Count(), CAdcRecord::kCapacity);
    EXPECT_TRUE(trace_.IsPaused());
    const auto kinds = Kinds();
    EXPECT_EQ(kinds.back(), Kind::Full);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), Kind::Full), 1);

    // The observer can go: the trace records on without it.
    trace_.SetObserver(nullptr);
    trace_.SetPaused(false);
    trace_.Take(0, 7);
    EXPECT_EQ(trace_.Record().Count(), 1u);
}

} // namespace
} // namespace zelt
