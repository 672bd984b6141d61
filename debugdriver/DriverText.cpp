/*
 * Formats numbered texts from the string table and writes them to the IDE's Output callback.
 * TextOf measures the output once and formats it a second time into an exact-size string.
 * WriteMessage writes a text as an empty call followed by the text itself, while WriteLine writes
 * a single call. Both do nothing when there is no callback.
 */
#include "debugdriver/DriverText.h"

#include "common/StringTable.h"

#include <cstdarg>
#include <cstdio>

namespace driver {

std::string TextOf(int id, ...) {
    const char* format = zelt::LoadText(id);
    va_list args;
    va_start(args, id);
    va_list copy;
    // The measuring pass uses its own copy of the argument list, because a va_list cannot be
    // reused once vsnprintf has consumed it.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // A zero or negative length, from an empty text or a formatting error, gives an empty string.
    if (length > 0) {
        text.resize(static_cast<size_t>(length));
        // The size passed includes one more byte for the terminator, which the string's buffer
        // already holds past its size.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    return text;
}

void WriteMessage(Output output, uint32_t colour, const std::string& text) {
    if (!output)
        return;
    // The empty call comes first, so the text itself is passed as an argument and never read as a
    // format.
    output(colour, "");
    output(colour, "%s", text.c_str());
}

void WriteLine(Output output, uint32_t colour, const std::string& text) {
    if (output)
        output(colour, "%s", text.c_str());
}

void SilentOutput(uint32_t, const char*, ...) {}

} // namespace driver
