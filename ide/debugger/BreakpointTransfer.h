// Fills the driver's breakpoint table from the breakpoint model: each enabled
// breakpoint of a project file has its line looked up in the debug
// information and is stored with its program address; a breakpoint the
// table refuses (over the driver's limit, a line without code, an address
// already taken) is written as a warning and disabled in the model, whose
// views follow. GUI thread, under the target lock.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class CDebugInterface;

namespace zelt {

class CProjectMan;

// Writes one coloured message (COLORREF) to the Debug output.
using MessageSink = std::function<void(uint32_t colour, const QString& text)>;

// Stores (path, 0-based line) in the driver's table: 0 stored, -1 refused
// with the warning text::TooManyBreakpoints, BreakpointAtInvalidLine or
// BreakpointAlreadyAtAddress written to `sink`.
int AddBreakpoint(CDebugInterface& driver, const QString& path, int line, int reserved,
                  int hitCount, const MessageSink& sink);

// Clears the driver's table and sends every enabled breakpoint of every
// project file in project order; returns how many were refused (and disabled).
int SendBreakpoints(CDebugInterface& driver, CProjectMan& project, const MessageSink& sink);

} // namespace zelt
