// The conversion and scale settings of one ADC pane, kept in Setting.ini
// section "AdcSetting". Plain data; the pane owns one copy.
#pragma once

#include <cstdint>

namespace zelt {

class CSettingIni;

struct AdcSettings {
    uint16_t voltRef = 800; // reference voltage, mV
    float decline = 0.75f;  // attenuation coefficient, factor 0.001-1.000
    uint8_t gain = 1;       // factor 1-255
    uint8_t bits = 16;      // bits used of the 24-bit code, 8-24
    int16_t yMax = 100;     // plot unit (mV or uV)
    int16_t yMin = -100;    // plot unit
    uint8_t yUnit = 0;      // 0 mV, 1 uV

    bool operator==(const AdcSettings&) const = default;
};

inline constexpr const char* kAdcSettingSection = "AdcSetting";

// Dialog ranges; a stored value outside them reads as the default, so that a
// hand-edited file can neither divide by zero nor shift by a negative count.
inline constexpr int kVoltRefMin = 200, kVoltRefMax = 4000;
inline constexpr int kDeclineMilliMin = 1, kDeclineMilliMax = 1000;
inline constexpr int kGainMin = 1, kGainMax = 255;
inline constexpr int kBitsMin = 8, kBitsMax = 24;
inline constexpr int kYLimit = 4000;

AdcSettings ReadAdcSettings(const CSettingIni& file);
void WriteAdcSettings(CSettingIni& file, const AdcSettings& settings);

} // namespace zelt
