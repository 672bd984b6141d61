// Setting.ini reader on arbitrary text: no crash or hang, the ADC settings
// read from it lie in their ranges and survive writing and reading again,
// and a written file, once normalised, writes back to the same text.
#include "ide/debugger/adc/AdcSettings.h"
#include "ide/settings/CSettingIni.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zelt::CSettingIni file("/nonexistent-folder-for-fuzzing/Setting.ini");
    file.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size));
    const zelt::AdcSettings settings = zelt::ReadAdcSettings(file);
    if (settings.gain < 1 || settings.bits < 8 || settings.bits > 24 || settings.decline <= 0.0f ||
        settings.yMax <= settings.yMin)
        std::abort();
    zelt::WriteAdcSettings(file, settings);
    const std::string text = file.ToText();
    zelt::CSettingIni again("/nonexistent-folder-for-fuzzing/Setting.ini");
    again.LoadFromText(text);
    if (!(zelt::ReadAdcSettings(again) == settings))
        std::abort();
    const std::string normalised = again.ToText();
    zelt::CSettingIni third("/nonexistent-folder-for-fuzzing/Setting.ini");
    third.LoadFromText(normalised);
    if (third.ToText() != normalised)
        std::abort();
    return 0;
}
