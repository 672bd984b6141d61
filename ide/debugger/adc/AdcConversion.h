// Turning a 24-bit ADC code into volts, as the pane shows it live, as the
// analysis reads it, and as the plot scales it. Results are 32-bit floats
// in mV (the plot value is in the pane's Y unit).
#pragma once

#include "ide/debugger/adc/AdcSettings.h"

#include <cstdint>

namespace zelt {

inline constexpr uint32_t kAdcCodeMask = 0xFFFFFF;

// The code read with the pane's ADC bits: only the top `bits` bits count.
float LiveVoltage(uint32_t code, const AdcSettings& settings);

// The code as a signed 24-bit number.
int32_t SignedCode(uint32_t code);

// Full scale of the analysis, mV: reference / attenuation / gain.
float AnalysisFullScale(const AdcSettings& settings);

// The code with all 24 bits: SignedCode x 2^-23 x full scale.
float AnalysisVoltage(uint32_t code, const AdcSettings& settings);

// The live voltage in the plot's unit (mV, or uV when yUnit is 1).
float PlotValue(uint32_t code, const AdcSettings& settings);

} // namespace zelt
