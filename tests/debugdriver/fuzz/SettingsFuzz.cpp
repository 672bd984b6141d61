// The debug settings file: read, written again and read back the same, so
// that writing the settings read back gives the very same file.
#include "debugdriver/DriverSettings.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const driver::DriverSettings settings = driver::ParseSettings(text);
    const std::string written = driver::FormatSettings(settings);
    const std::string rewritten = driver::FormatSettings(driver::ParseSettings(written));
    if (rewritten != written) {
        std::fprintf(stderr, "written:\n%s\nread back and written again:\n%s\n", written.c_str(),
                     rewritten.c_str());
        std::abort();
    }
    return 0;
}
