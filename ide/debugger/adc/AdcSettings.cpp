#include "ide/debugger/adc/AdcSettings.h"

#include "ide/settings/CSettingIni.h"

namespace zelt {

namespace {

// The section's keys in the order they are written: the number stored for
// a field, the range a stored number must lie in (outside it the field keeps
// its default) and the field from a number in range.
struct AdcKey {
    const char* name;
    int low;
    int high;
    int (*stored)(const AdcSettings&);
    void (*assign)(AdcSettings&, int);
    bool sixteenBits = false; // the file's number is cut to 16 bits before the check
};

constexpr AdcKey kAdcKeys[] = {
    {"nVoltRef", kVoltRefMin, kVoltRefMax, [](const AdcSettings& s) -> int { return s.voltRef; },
     [](AdcSettings& s, int v) { s.voltRef = static_cast<uint16_t>(v); }},
    // The attenuation is kept as a whole number of thousandths, as an
    // unsigned 16-bit number; rounding first keeps 0.75f (0.7499999...) from
    // being stored as 749.
    {"nDecline", kDeclineMilliMin, kDeclineMilliMax,
     [](const AdcSettings& s) -> int {
         return static_cast<uint16_t>(static_cast<int>(s.decline * 1000.0f + 0.5f));
     },
     [](AdcSettings& s, int v) { s.decline = static_cast<float>(v) / 1000.0f; }, true},
    {"nGain", kGainMin, kGainMax, [](const AdcSettings& s) -> int { return s.gain; },
     [](AdcSettings& s, int v) { s.gain = static_cast<uint8_t>(v); }},
    {"nBits", kBitsMin, kBitsMax, [](const AdcSettings& s) -> int { return s.bits; },
     [](AdcSettings& s, int v) { s.bits = static_cast<uint8_t>(v); }},
    {"nYmin", -kYLimit, kYLimit, [](const AdcSettings& s) -> int { return s.yMin; },
     [](AdcSettings& s, int v) { s.yMin = static_cast<int16_t>(v); }},
    {"nYmax", -kYLimit, kYLimit, [](const AdcSettings& s) -> int { return s.yMax; },
     [](AdcSettings& s, int v) { s.yMax = static_cast<int16_t>(v); }},
    {"nYunit", 0, 1, [](const AdcSettings& s) -> int { return s.yUnit; },
     [](AdcSettings& s, int v) { s.yUnit = static_cast<uint8_t>(v); }},
};

} // namespace

AdcSettings ReadAdcSettings(const CSettingIni& file) {
    const AdcSettings defaults;
    AdcSettings settings;
    for (const AdcKey& key : kAdcKeys) {
        const int fallback = key.stored(defaults);
        int value = file.ReadInt(kAdcSettingSection, key.name, fallback);
        if (key.sixteenBits)
            value = static_cast<uint16_t>(value);
        key.assign(settings, value >= key.low && value <= key.high ? value : fallback);
    }
    // A scale that is empty or upside down keeps the default one.
    if (settings.yMax <= settings.yMin) {
        settings.yMin = defaults.yMin;
        settings.yMax = defaults.yMax;
    }
    return settings;
}

void WriteAdcSettings(CSettingIni& file, const AdcSettings& settings) {
    CSettingIni::KeyValues values;
    for (const AdcKey& key : kAdcKeys)
        values.emplace_back(key.name, key.stored(settings));
    file.WriteSection(kAdcSettingSection, values);
}

} // namespace zelt
