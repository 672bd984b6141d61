/*
 * Answers chip queries by a linear scan of a constant table built from ChipRows.inc. LookupChip
 * matches names exactly and falls back to no ADC and the default program size. The sleep-warning
 * check ignores letter case and looks only at rows that warn.
 */
#include "debugdriver/ChipTable.h"

#include "common/TextUtil.h"

#include <string_view>

namespace driver {
namespace {

struct ChipRow {
    std::string_view name;
    ChipInfo info;
};

constexpr ChipRow kChips[] = {
#include "debugdriver/ChipRows.inc"
};

} // namespace

ChipInfo LookupChip(const std::string& name) {
    for (const ChipRow& row : kChips)
        if (row.name == name)
            return row.info;
    return {kNoAdc, kDefaultProgramSize};
}

bool IsSleepWarningChip(const std::string& name) {
    for (const ChipRow& row : kChips)
        if (row.info.sleepStopWarns && zelt::EqualsIgnoreCase(name, std::string(row.name)))
            return true;
    return false;
}

bool HasSecondAdcChannel(const std::string& name) {
    return LookupChip(name).adcChannels > 1;
}

} // namespace driver
