// How the driver writes its messages through the IDE's Output callback, and
// its numbered texts formatted in the current language.
//
// A numbered message is written as two calls, Output(colour, "") and
// Output(colour, "%s", text), so the text is never taken as a format by the
// IDE. Safe to call from any thread; a null Output writes nothing.
#pragma once

#include "debugdriver/interface/DebugRecords.h"

#include <string>

namespace driver {

// The table text of `id` formatted with the arguments (the table is ours, so
// its formats are trusted).
std::string TextOf(int id, ...);

// Output(colour, "") and Output(colour, "%s", text).
void WriteMessage(Output output, uint32_t colour, const std::string& text);

// A single call Output(colour, "%s", text), as the simulator back end reports.
void WriteLine(Output output, uint32_t colour, const std::string& text);

// An Output that writes nothing; stands in for a null callback.
void SilentOutput(uint32_t colour, const char* format, ...);

} // namespace driver
