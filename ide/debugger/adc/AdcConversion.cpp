/*
 * Converts raw 24-bit ADC codes to voltages in two ways. Live readings keep only the pane's bit
 * count, while analysis values use all 24 bits. Both are scaled by the reference, the gain and the
 * attenuation.
 */
#include "ide/debugger/adc/AdcConversion.h"

#include <cmath>

namespace zelt {

float LiveVoltage(uint32_t code, const AdcSettings& settings) {
    const int bits = settings.bits;
    // The shift drops the low bits: with 16 bits, code 0x123456 gives 0x1234.
    int32_t value = static_cast<int32_t>((code & kAdcCodeMask) >> (24 - bits));
    if (value >= (1 << (bits - 1)))
        value -= 1 << bits;
    // Normalised to the range -1 to +1 of full scale.
    const float fraction = static_cast<float>(value) / static_cast<float>(1 << (bits - 1));
    return fraction * static_cast<float>(settings.voltRef) / static_cast<float>(settings.gain) /
           settings.decline;
}

int32_t SignedCode(uint32_t code) {
    const int32_t value = static_cast<int32_t>(code & kAdcCodeMask);
    // Codes from 0x800000 up are negative: 0xFFFFFF gives -1.
    return value >= 0x800000 ? value - 0x1000000 : value;
}

float AnalysisFullScale(const AdcSettings& settings) {
    return static_cast<float>(settings.voltRef) / settings.decline /
           static_cast<float>(settings.gain);
}

float AnalysisVoltage(uint32_t code, const AdcSettings& settings) {
    return static_cast<float>(SignedCode(code)) * std::ldexp(1.0f, -23) *
           AnalysisFullScale(settings);
}

float PlotValue(uint32_t code, const AdcSettings& settings) {
    const float millivolts = LiveVoltage(code, settings);
    // A yUnit of 1 multiplies by 1000; any other value leaves mV.
    return settings.yUnit == 1 ? millivolts * 1000.0f : millivolts;
}

} // namespace zelt
