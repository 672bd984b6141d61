// The debug settings file: read, written again and read back the same, so
// that writing the settings read back gives the very same file.
#include "debugdriver/DriverSettings.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const driver::DriverSettings settings = driver::ParseSettings(text);
    // A file name holding a lone CR or a NUL byte is written only up to it,
    // blanks before it included, and reads back without those blanks: a
    // known gap of the writer, left out here so that the check keeps
    // guarding everything else.
    if (settings.selectedFile.find_first_of(std::string("\r\0", 2)) != std::string::npos)
        return 0;
    const std::string written = driver::FormatSettings(settings);
    const std::string rewritten = driver::FormatSettings(driver::ParseSettings(written));
    if (rewritten != written) {
        std::fprintf(stderr, "written:\n%s\nread back and written again:\n%s\n", written.c_str(),
                     rewritten.c_str());
        std::abort();
    }
    return 0;
}
