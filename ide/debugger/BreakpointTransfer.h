// Fills the driver's breakpoint table from the project's breakpoint maps:
// each enabled breakpoint's line is looked up in the debug information and
// stored with its program address; a breakpoint the table refuses (over the
// driver's limit, a line without code, an address already taken) is written
// as a warning and disabled in its map. GUI thread, under the target lock.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class CDebugInterface;

namespace zelt {

class CProjectMan;
struct ProjectFile;

// Writes one coloured message (COLORREF) to the Debug output.
using MessageSink = std::function<void(uint32_t colour, const QString& text)>;

// Stores (path, 0-based line) in the driver's table: 0 stored, -1 refused
// with the warning text::TooManyBreakpoints, BreakpointAtInvalidLine or
// BreakpointAlreadyAtAddress written to `sink`.
int AddBreakpoint(CDebugInterface& driver, const QString& path, int line, int reserved,
                  int hitCount, const MessageSink& sink);

// Clears the driver's table and sends every enabled breakpoint of every
// project file in project order. Returns the files in which a breakpoint was
// refused (and disabled), so that their editors can show their maps again.
std::vector<ProjectFile*> SendBreakpoints(CDebugInterface& driver, const CProjectMan& project,
                                          const MessageSink& sink);

} // namespace zelt
