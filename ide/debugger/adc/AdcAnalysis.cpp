/*
 * Computes the statistics of a recording after skipping the settling samples. A first pass sums
 * the signed codes exactly in 64 bits and tracks their minimum and maximum; the average is then
 * scaled to mV. A second pass sums the squared float deviations of each sample's voltage to get
 * the RMS. ENOB and noise-free bits compare the span, twice the reference, to the RMS and the
 * peak-to-peak, scaled by gain.
 */
#include "ide/debugger/adc/AdcAnalysis.h"

#include "common/StringTable.h"
#include "common/TextUtil.h"
#include "ide/debugger/adc/AdcConversion.h"
#include "ide/debugger/adc/CAdcRecord.h"

#include <algorithm>
#include <cmath>

namespace zelt {

namespace {

double Log2(double x) {
    return std::log(x) / std::log(2.0);
}

} // namespace

std::optional<AdcAnalysis> AnalyseCodes(const uint32_t* codes, size_t count,
                                        const AdcSettings& settings) {
    // At least eleven samples are needed: with ten, none is left after settling.
    if (count <= kAdcSettlingSamples)
        return std::nullopt;
    const uint32_t* first = codes + kAdcSettlingSamples;
    const size_t n = count - kAdcSettlingSamples;
    // The same scale as AnalysisVoltage (code x 2^-23 x full scale), so sum / n x scale is the
    // voltage average.
    const float scale = std::ldexp(1.0f, -23) * AnalysisFullScale(settings);

    // The codes are summed exactly: a float sum of 100000 mid-scale codes
    // drifts by hundreds of codes, which the RMS noise then reports as noise.
    int64_t sum = 0;
    // Seeding with the first analysed sample keeps the minimum and maximum within the analysed
    // data.
    int32_t low = SignedCode(first[0]);
    int32_t high = low;
    for (size_t i = 0; i < n; ++i) {
        const int32_t value = SignedCode(first[i]);
        sum += value;
        low = std::min(low, value);
        high = std::max(high, value);
    }
    AdcAnalysis result;
    result.points = static_cast<int>(n);
    result.vavg = static_cast<float>(static_cast<double>(sum) / static_cast<double>(n)) * scale;

    float squares = 0;
    for (size_t i = 0; i < n; ++i) {
        const float difference = AnalysisVoltage(first[i], settings) - result.vavg;
        squares += difference * difference;
    }
    result.vrms = std::sqrt(squares / static_cast<float>(n));
    // Peak-to-peak is taken from the integer code range and scaled once.
    result.vpp = static_cast<float>(high - low) * scale;
    const double span = 2.0 * settings.voltRef;
    // Example: a span of 2 x 2500 mV, gain 1 and vrms 0.001 mV give log2(5,000,000), about 22.3
    // bits.
    result.enob = Log2(span / (static_cast<double>(result.vrms) * settings.gain));
    result.noiseFreeBits = Log2(span / (static_cast<double>(result.vpp) * settings.gain));
    return result;
}

std::optional<AdcAnalysis> AnalyseRecord(const CAdcRecord& record, const AdcSettings& settings) {
    return AnalyseCodes(record.Codes(), record.Count(), settings);
}

std::string FormatAnalysisLine(const AdcAnalysis& analysis) {
    // The format text comes from the string table, so this argument order must match its
    // placeholders.
    return Format(LoadText(text::AdcAnalysisLine), static_cast<double>(analysis.vavg),
                  static_cast<double>(analysis.vrms), static_cast<double>(analysis.vpp),
                  analysis.enob, analysis.noiseFreeBits, analysis.points);
}

} // namespace zelt
