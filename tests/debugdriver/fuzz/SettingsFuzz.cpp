// The debug settings file: read, written again and read back the same.
#include "debugdriver/DriverSettings.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const driver::DriverSettings settings = driver::ParseSettings(text);
    const driver::DriverSettings again = driver::ParseSettings(driver::FormatSettings(settings));
    if (again.target != settings.target || again.verify != settings.verify ||
        again.port != settings.port)
        std::abort();
    return 0;
}
