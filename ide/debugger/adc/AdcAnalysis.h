// The statistics of a recording: average, RMS noise, peak-to-peak, effective
// number of bits and noise-free bits of the samples after the first ten.
// The voltages, differences and the sum of squares are 32-bit floats, as the
// pane's figures always were; the sum of the codes is exact. Pure functions.
#pragma once

#include "ide/debugger/adc/AdcSettings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace zelt {

class CAdcRecord;

// The first samples of a run are taken while the input settles.
inline constexpr size_t kAdcSettlingSamples = 10;

struct AdcAnalysis {
    float vavg = 0;  // mV
    float vrms = 0;  // mV, standard deviation
    float vpp = 0;   // mV
    double enob = 0; // bits
    double noiseFreeBits = 0;
    int points = 0; // samples analysed
};

// Nothing when there is no sample after the settling ones.
std::optional<AdcAnalysis> AnalyseCodes(const uint32_t* codes, size_t count,
                                        const AdcSettings& settings);
std::optional<AdcAnalysis> AnalyseRecord(const CAdcRecord& record, const AdcSettings& settings);

// "[Vavg: %.6fmV]    [Vrms: ...]    [Point - %d]" in the interface language.
std::string FormatAnalysisLine(const AdcAnalysis& analysis);

} // namespace zelt
