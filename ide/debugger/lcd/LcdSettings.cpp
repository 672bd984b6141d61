/*
 * Bounds the LCD counts and moves them to and from the settings file. Reading and writing walk the
 * same key table, so both use the same key names in the same order.
 */
#include "ide/debugger/lcd/LcdSettings.h"

#include "ide/settings/CSettingIni.h"

#include <algorithm>

namespace zelt {

LcdSettings LcdSettings::Clamped() const {
    // The shown fields are copied unchanged and only the counts are bounded; for example, a COM of
    // 12 becomes 9 and a negative SEG becomes 0.
    LcdSettings clamped = *this;
    clamped.com = std::clamp(com, 0, kLcdMaxCom);
    clamped.seg = std::clamp(seg, 0, kLcdMaxSeg);
    for (LcdLineSettings& line : clamped.lines) {
        line.digits = std::clamp(line.digits, 0, kLcdMaxDigits);
        line.symbols = std::clamp(line.symbols, 0, kLcdMaxSymbols);
    }
    return clamped;
}

namespace {

// The section's keys in the order they are written, each with the field it
// holds; a missing key reads as the field's default.
struct LcdKey {
    const char* name;
    int& (*field)(LcdSettings&);
};

constexpr LcdKey kLcdKeys[] = {
    {"mCom", [](LcdSettings& s) -> int& { return s.com; }},
    {"mSeg", [](LcdSettings& s) -> int& { return s.seg; }},
    {"m_bState_1st", [](LcdSettings& s) -> int& { return s.lines[0].shown; }},
    {"m_iLcdAmout_1st", [](LcdSettings& s) -> int& { return s.lines[0].digits; }},
    {"m_iEditAmout_1st", [](LcdSettings& s) -> int& { return s.lines[0].symbols; }},
    {"m_bState_2nd", [](LcdSettings& s) -> int& { return s.lines[1].shown; }},
    {"m_iLcdAmout_2nd", [](LcdSettings& s) -> int& { return s.lines[1].digits; }},
    {"m_iEditAmout_2nd", [](LcdSettings& s) -> int& { return s.lines[1].symbols; }},
};

} // namespace

LcdSettings ReadLcdSettings(const CSettingIni& file) {
    LcdSettings settings;
    for (const LcdKey& key : kLcdKeys) {
        int& field = key.field(settings);
        // The field's default is the fallback when the key is missing.
        field = file.ReadInt(kLcdSettingSection, key.name, field);
    }
    return settings.Clamped();
}

void WriteLcdSettings(CSettingIni& file, const LcdSettings& settings) {
    // Copied because the field accessors need a non-const LcdSettings; the values are written as
    // given, not clamped.
    LcdSettings fields = settings;
    CSettingIni::KeyValues values;
    for (const LcdKey& key : kLcdKeys)
        values.emplace_back(key.name, key.field(fields));
    file.WriteSection(kLcdSettingSection, values);
}

} // namespace zelt
