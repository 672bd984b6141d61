/*
 * Turns protocol violations and plain remarks into one flushed line each on the log's stream.
 * Report counts every violation even when the stream is null, so the exit status still sees it.
 */
#include "tools/vboard/CViolationLog.h"

namespace {

// A frame of a whole configuration file is shown by its head only.
constexpr size_t kShownBytes = 48;

} // namespace

std::string CViolationLog::Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char digits[4];
    // At most 48 bytes are shown: a 100-byte frame prints 48 pairs, then " ... (100 bytes)".
    for (size_t i = 0; i < bytes.size() && i < kShownBytes; ++i) {
        std::snprintf(digits, sizeof digits, i ? " %02X" : "%02X", bytes[i]);
        text += digits;
    }
    if (bytes.size() > kShownBytes)
        text += " ... (" + std::to_string(bytes.size()) + " bytes)";
    return text;
}

void CViolationLog::Report(const std::string& what, const std::vector<uint8_t>& bytes) {
    ++count_;
    if (stream_) {
        std::fprintf(stream_, "vboard: protocol violation: %s: [%s]\n", what.c_str(),
                     Hex(bytes).c_str());
        std::fflush(stream_);
    }
}

void CViolationLog::Note(const std::string& what) {
    if (stream_) {
        std::fprintf(stream_, "vboard: %s\n", what.c_str());
        std::fflush(stream_);
    }
}
