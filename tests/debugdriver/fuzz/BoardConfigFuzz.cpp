// The board configuration index "ZELTExploit.cfg": any text, any chip name
// from its first line, a clean result.
#include "debugdriver/BoardFiles.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string chip = text.substr(0, text.find('\n'));
    const driver::BoardConfigEntry entry = driver::ParseBoardConfig(text, chip);
    if (entry.found && (entry.cfgFile.empty() || entry.cfgFile.size() > size))
        std::abort();
    if (!entry.found && !entry.cfgFile.empty())
        std::abort();
    return 0;
}
