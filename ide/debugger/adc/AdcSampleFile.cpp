/*
 * Writes a recording as tab-separated text: a header line, then one line per sample. Each line
 * holds the sample's interval as six zero-padded decimal digits and its code as six hex digits.
 * The whole text is built in memory first, then written with one fwrite.
 */
#include "ide/debugger/adc/AdcSampleFile.h"

#include "ide/debugger/adc/CAdcRecord.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zelt {

std::string AdcSampleFileText(const CAdcRecord& record) {
    std::string text = "time(ms)\t\t\tCode\n";
    // About 20 characters per line are reserved up front.
    text.reserve(text.size() + record.Count() * 20);
    char line[40];
    for (size_t i = 0; i < record.Count(); ++i) {
        // An interval of 5 and code 0xABC give "000005\t\t\t0x000ABC\n".
        const int length =
            std::snprintf(line, sizeof line, "%06d\t\t\t0x%06X\n", record.IntervalAt(i),
                          static_cast<unsigned>(record.CodeAt(i)));
        text.append(line, static_cast<size_t>(length));
    }
    return text;
}

bool WriteAdcSampleFile(const std::string& path, const CAdcRecord& record, std::string* error) {
    const std::string text = AdcSampleFileText(record);
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        if (error)
            *error = path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The close result is checked too, since buffered data is flushed there and a failed flush
    // shows only then.
    const bool closed = std::fclose(file) == 0;
    if ((!written || !closed) && error)
        *error = path + ": " + std::strerror(errno);
    return written && closed;
}

} // namespace zelt
