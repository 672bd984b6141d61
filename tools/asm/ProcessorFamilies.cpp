/*
 * Holds the fixed list of known families and looks names up in it without regard to letter case.
 */
#include "tools/asm/ProcessorFamilies.h"

#include "common/TextUtil.h"

#include <array>

namespace zelt::asmfe {
namespace {

// The first entry is returned by DefaultFamily(), so reordering the list changes the default.
constexpr std::array<ProcessorFamily, 2> kFamilies{{
    {"ZELTMicro16C", true, 0x6000},
    {"ZELTMicro16", false, 0x2000},
}};

} // namespace

const ProcessorFamily& DefaultFamily() {
    return kFamilies[0];
}

const ProcessorFamily* FindFamily(std::string_view name) {
    for (const ProcessorFamily& family : kFamilies) {
        if (EqualsIgnoreCase(family.name, name)) {
            return &family;
        }
    }
    return nullptr;
}

std::string FamilyNames() {
    std::string names;
    for (const ProcessorFamily& family : kFamilies) {
        names += names.empty() ? "" : ", ";
        names += family.name;
    }
    return names;
}

} // namespace zelt::asmfe
