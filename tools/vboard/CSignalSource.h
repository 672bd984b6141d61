// The signal the virtual board feeds into the chip's ADC result: a sum of
// components (offset, sine, white noise, drift, samples from a file), one
// value per sample index, reproducible from its seed.
//
// Used by the board's feeder thread only.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

class CSignalSource {
public:
    static constexpr int32_t kMinimumCode = -8388608; // 24-bit two's complement
    static constexpr int32_t kMaximumCode = 8388607;

    // Parses "offset=V,sine=AMP@HZ,noise=SIGMA,drift=PER_SECOND,file=PATH"
    // (any subset, in any order); false with `error` for a bad description.
    bool Parse(const std::string& description, std::string& error);
    void SetSeed(uint32_t seed) { random_.seed(seed); }
    void SetRate(double samplesPerSecond) { rate_ = samplesPerSecond; }

    // The next sample as a code clamped to 24 bits.
    int32_t Next();

private:
    double offset_ = 0;
    double sineAmplitude_ = 0;
    double sineFrequency_ = 0;
    double noiseSigma_ = 0;
    double driftPerSecond_ = 0;
    std::vector<double> fileSamples_;
    double rate_ = 10;
    uint64_t index_ = 0;
    std::mt19937 random_{1};
    std::normal_distribution<double> normal_{0.0, 1.0};
};
