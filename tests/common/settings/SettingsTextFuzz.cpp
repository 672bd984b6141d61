#include "common/settings/SettingsText.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto lines =
        zelt::ParseSettingsText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& line : lines)
        (void)line.KeyIs("Key");
    return 0;
}
