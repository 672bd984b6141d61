#include "ide/debugger/adc/AdcSettings.h"

#include "ide/debugger/adc/CSettingIni.h"

namespace zelt {

namespace {

int InRangeOr(int value, int low, int high, int fallback) {
    return value >= low && value <= high ? value : fallback;
}

} // namespace

AdcSettings ReadAdcSettings(const CSettingIni& file) {
    const AdcSettings defaults;
    auto read = [&file](const char* key, int fallback) {
        return file.ReadInt(kAdcSettingSection, key, fallback);
    };
    AdcSettings settings;
    settings.voltRef = static_cast<uint16_t>(
        InRangeOr(read("nVoltRef", defaults.voltRef), kVoltRefMin, kVoltRefMax, defaults.voltRef));
    // Stored x 1000, truncated, as an unsigned 16-bit number.
    const int declineMilli = static_cast<uint16_t>(read("nDecline", 750));
    settings.decline =
        static_cast<float>(InRangeOr(declineMilli, kDeclineMilliMin, kDeclineMilliMax, 750)) /
        1000.0f;
    settings.gain = static_cast<uint8_t>(
        InRangeOr(read("nGain", defaults.gain), kGainMin, kGainMax, defaults.gain));
    settings.bits = static_cast<uint8_t>(
        InRangeOr(read("nBits", defaults.bits), kBitsMin, kBitsMax, defaults.bits));
    const int yMin = InRangeOr(read("nYmin", defaults.yMin), -kYLimit, kYLimit, defaults.yMin);
    const int yMax = InRangeOr(read("nYmax", defaults.yMax), -kYLimit, kYLimit, defaults.yMax);
    if (yMax > yMin) {
        settings.yMin = static_cast<int16_t>(yMin);
        settings.yMax = static_cast<int16_t>(yMax);
    }
    settings.yUnit = read("nYunit", 0) == 1 ? 1 : 0;
    return settings;
}

void WriteAdcSettings(CSettingIni& file, const AdcSettings& settings) {
    // The attenuation is kept as a whole number of thousandths; rounding
    // first keeps 0.75f (0.7499999...) from being stored as 749.
    const int declineMilli =
        static_cast<uint16_t>(static_cast<int>(settings.decline * 1000.0f + 0.5f));
    file.WriteSection(kAdcSettingSection, {{"nVoltRef", settings.voltRef},
                                           {"nDecline", declineMilli},
                                           {"nGain", settings.gain},
                                           {"nBits", settings.bits},
                                           {"nYmin", settings.yMin},
                                           {"nYmax", settings.yMax},
                                           {"nYunit", settings.yUnit}});
}

} // namespace zelt
