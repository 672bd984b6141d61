// The segment map file's watch list: any text gives a list within bounds.
#include "debugdriver/BoardFiles.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const driver::WatchList list = driver::ParseWatchList(text);
    uint32_t total = 0;
    for (const driver::RegisterBlock& block : list.blocks) {
        if (block.size == 0)
            std::abort();
        total += block.size;
    }
    if (total != list.blockBytes || list.addresses.size() + list.blocks.size() > size)
        std::abort();
    return 0;
}
