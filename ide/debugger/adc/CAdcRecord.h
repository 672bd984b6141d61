// The sample record of one ADC pane: up to 100000 samples, each the interval
// since the previous sample (ms) and the 24-bit code, in arrival order, and
// the elapsed time of the recording. Both arrays are allocated once at full
// capacity, so appending never allocates. GUI thread only (owned by the pane).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zelt {

class CAdcRecord {
public:
    static constexpr size_t kCapacity = 100000;

    CAdcRecord();

    // Starts a new recording: no samples, elapsed 0.
    void Clear();

    bool IsFull() const { return count_ == kCapacity; }

    // False (and nothing stored) when the record is full.
    bool Append(uint16_t intervalMs, uint32_t code);

    // Adds an interval to the elapsed time; the pane does this after placing
    // the sample's point, so a point sits at the sum of the intervals before it.
    void AddElapsed(uint16_t intervalMs) { elapsedMs_ += intervalMs; }

    size_t Count() const { return count_; }
    uint32_t ElapsedMs() const { return elapsedMs_; }
    uint16_t IntervalAt(size_t index) const { return intervals_[index]; }
    uint32_t CodeAt(size_t index) const { return codes_[index]; }
    const uint32_t* Codes() const { return codes_.get(); }

private:
    std::unique_ptr<uint16_t[]> intervals_;
    std::unique_ptr<uint32_t[]> codes_;
    size_t count_ = 0;
    uint32_t elapsedMs_ = 0;
};

} // namespace zelt
