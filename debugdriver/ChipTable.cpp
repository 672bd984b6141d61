#include "debugdriver/ChipTable.h"

#include "common/TextUtil.h"

#include <array>
#include <string_view>

namespace driver {
namespace {

struct ChipRow {
    std::string_view name;
    ChipInfo info;
};

constexpr ChipRow kChips[] = {
    {"QX101", {0x0009, 0x4000}}, {"QX102", {0x0009, 0x4000}},  {"QX103", {0x0009, 0x4000}},
    {"QX104", {0x0009, 0x4000}}, {"QX105", {0x0009, 0x4000}},  {"QX113", {0x0009, 0x4000}},
    {"QX114", {0x0009, 0x4000}}, {"QX115", {0x0009, 0x4000}},  {"QX116", {0x0009, 0x4000}},
    {"QX117", {0x0009, 0x4000}}, {"QX118x", {0x0009, 0x4000}}, {"QX119", {0x0009, 0x4000}},
    {"QX120", {0x0009, 0x4000}}, {"QX121x", {0x0009, 0x4000}}, {"QX123", {0x0009, 0x5800}},
    {"QX107", {0x000F, 0x1000}}, {"QX108", {0x000F, 0x1000}},  {"QX109", {0x000F, 0x1000}},
    {"QX106", {0x000F, 0x2000}}, {"QX110", {0x000F, 0x2000}},  {"QX111", {0x000F, 0x2000}},
    {"QX127", {0x000F, 0x2000}}, {"QX128", {0x000F, 0x2000}},  {"QX142", {0x000F, 0x2000}},
    {"QX143", {0x000F, 0x2000}}, {"QX150", {0x000F, 0x2000}},  {"QX153", {0x000F, 0x2000}},
    {"QX157", {0x000F, 0x2000}}, {"QX162", {0x000F, 0x2000}},  {"QX112", {0x000F, 0x4000}},
    {"QX124", {0x000F, 0x4000}}, {"QX125", {0x000F, 0x4000}},  {"QX126", {0x000F, 0x4000}},
    {"QX129", {0x000F, 0x4000}}, {"QX130", {0x000F, 0x4000}},  {"QX134", {0x000F, 0x4000}},
    {"QX135", {0x000F, 0x4000}}, {"QX149", {0x000F, 0x4000}},  {"QX151", {0x000F, 0x4000}},
    {"QX152", {0x000F, 0x4000}}, {"QX154", {0x000F, 0x4000}},  {"QX155", {0x000F, 0x4000}},
    {"QX158", {0x000F, 0x4000}}, {"QX159", {0x000F, 0x4000}},  {"QX160", {0x000F, 0x4000}},
    {"QX161", {0x000F, 0x4000}}, {"QX164", {0x000F, 0x4000}},  {"QX165", {0x000F, 0x4000}},
    {"QX144", {0x000F, 0x6000}}, {"QX136", {0x0010, 0x4000}},  {"QX137", {0x0010, 0x4000}},
    {"QX138", {0x0010, 0x4000}}, {"QX139", {0x0010, 0x4000}},  {"QX140", {0x0010, 0x4000}},
    {"QX141", {0x0010, 0x4000}}, {"QX156", {0x0010, 0x4000}},  {"QX163", {0x0010, 0x4000}},
    {"QX167", {0x0010, 0x4000}}, {"QX168", {0x0010, 0x4000}},  {"QX169", {0x0010, 0x4000}},
    {"QX122", {0x0027, 0x5400}}, {"QX131", {0x0F99, 0x4000}},  {"QX132", {0x0F99, 0x4000}},
    {"QX133", {0x0F99, 0x4000}}, {"QX147", {0x0F99, 0x4000}},  {"QX148", {0x0F99, 0x4000}},
    {"QX166", {0x0F99, 0x4000}}, {"QX170", {0x0F99, 0x4000}},  {"QX171", {0x0F99, 0x4000}},
    {"QX146", {0x0FB7, 0x4000}}, {"QX145", {0xFFFF, 0x1000}},
};
static_assert(std::size(kChips) == 71, "the chip table has 71 part numbers");

constexpr std::string_view kSleepWarningChips[] = {
    "QX107", "QX108", "QX117", "QX118x", "QX120", "QX121x", "QX129",
    "QX130", "QX134", "QX142", "QX146",  "QX157", "QX159",  "QX160",
};

} // namespace

ChipInfo LookupChip(const std::string& name) {
    for (const ChipRow& row : kChips)
        if (row.name == name)
            return row.info;
    return {kNoAdc, kDefaultProgramSize};
}

bool IsSleepWarningChip(const std::string& name) {
    for (const std::string_view chip : kSleepWarningChips)
        if (zelt::EqualsIgnoreCase(name, std::string(chip)))
            return true;
    return false;
}

bool HasSecondAdcChannel(const std::string& name) {
    return name == "QX123";
}

} // namespace driver
