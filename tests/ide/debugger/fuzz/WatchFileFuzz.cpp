// The watch file reader on any bytes: names or nothing, never a crash; the
// names read back from the text written for them.
#include "ide/debugger/WatchFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto names = zelt::ParseWatchText(text);
    if (zelt::ParseWatchText(zelt::WatchText(names)) != names)
        std::abort();
    return 0;
}
