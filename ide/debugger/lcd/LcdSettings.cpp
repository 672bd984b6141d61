#include "ide/debugger/lcd/LcdSettings.h"

#include "ide/debugger/adc/CSettingIni.h"

#include <algorithm>

namespace zelt {

LcdSettings LcdSettings::Clamped() const {
    LcdSettings clamped = *this;
    clamped.com = std::clamp(com, 0, kLcdMaxCom);
    clamped.seg = std::clamp(seg, 0, kLcdMaxSeg);
    for (LcdLineSettings& line : clamped.lines) {
        line.digits = std::clamp(line.digits, 0, kLcdMaxDigits);
        line.symbols = std::clamp(line.symbols, 0, kLcdMaxSymbols);
    }
    return clamped;
}

LcdSettings ReadLcdSettings(const CSettingIni& file) {
    auto read = [&file](const char* key) { return file.ReadInt(kLcdSettingSection, key, 8); };
    LcdSettings settings;
    settings.com = read("mCom");
    settings.seg = read("mSeg");
    settings.lines[0] = {read("m_bState_1st"), read("m_iLcdAmout_1st"), read("m_iEditAmout_1st")};
    settings.lines[1] = {read("m_bState_2nd"), read("m_iLcdAmout_2nd"), read("m_iEditAmout_2nd")};
    return settings.Clamped();
}

void WriteLcdSettings(CSettingIni& file, const LcdSettings& settings) {
    file.WriteSection(kLcdSettingSection, {{"mCom", settings.com},
                                           {"mSeg", settings.seg},
                                           {"m_bState_1st", settings.lines[0].shown},
                                           {"m_iLcdAmout_1st", settings.lines[0].digits},
                                           {"m_iEditAmout_1st", settings.lines[0].symbols},
                                           {"m_bState_2nd", settings.lines[1].shown},
                                           {"m_iLcdAmout_2nd", settings.lines[1].digits},
                                           {"m_iEditAmout_2nd", settings.lines[1].symbols}});
}

} // namespace zelt
