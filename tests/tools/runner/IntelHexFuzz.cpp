// Fuzzes the runner's INHX32 reader: any input must give a result or a clear
// error, never a crash, a hang or unbounded memory.
#include "tools/runner/CIntelHexImage.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pemsim_run::CIntelHexImage image;
    if (!image.Parse(std::string_view(reinterpret_cast<const char*>(data), size))) {
        return image.Error().empty() ? __builtin_trap(), 0 : 0;
    }
    return 0;
}
