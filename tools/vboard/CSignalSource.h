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
    void SetSeed(uint32_t seed) { m_random.seed(seed); }
    void SetRate(double samplesPerSecond) { m_rate = samplesPerSecond; }

    // The next sample as a code clamped to 24 bits.
    int32_t Next();

private:
    double m_offset = 0;
    double m_sineAmplitude = 0;
    double m_sineFrequency = 0;
    double m_noiseSigma = 0;
    double m_driftPerSecond = 0;
    std::vector<double> m_fileSamples;
    double m_rate = 10;
    uint64_t m_index = 0;
    std::mt19937 m_random{1};
    std::normal_distribution<double> m_normal{0.0, 1.0};
};
