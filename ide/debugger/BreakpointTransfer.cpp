/*
 * SendBreakpoints clears the driver's table, walks the project's files in order and hands each
 * enabled breakpoint to AddBreakpoint. AddBreakpoint checks the driver's limit, looks the 0-based
 * line up in the debug information, refuses an address already in the table, and only then stores
 * a record. Lines refused in one file are collected and disabled in the model after that file's
 * walk ends.
 */
#include "ide/debugger/BreakpointTransfer.h"

#include "common/OutputColour.h"
#include "common/StringTable.h"
#include "debugdriver/interface/CDebugInterface.h"
#include "ide/project/model/CProjectMan.h"

#include <vector>

namespace zelt {
namespace {

// An empty line in the warning colour comes before each warning, setting it apart in the output.
void Warn(const MessageSink& sink, const QString& text) {
    sink(OutputColour::kWarning, QString());
    sink(OutputColour::kWarning, text);
}

} // namespace

int AddBreakpoint(CDebugInterface& driver, const QString& path, int line, int reserved,
                  int hitCount, const MessageSink& sink) {
    const int maximum = driver.MaxBreakpoints();
    // The limit is checked before the lookup, so a full table refuses even a line with code; the
    // count includes the breakpoints already stored in this pass.
    if (driver.CountBreakpoints() >= maximum) {
        Warn(sink, QString::asprintf(LoadText(text::TooManyBreakpoints), path.toUtf8().constData(),
                                     line + 1, maximum));
        return -1;
    }
    LINE_LOCATION location{};
    // The bytes are kept in a named array because their pointer is passed twice, to FindLine and
    // to FindFileIndex.
    const QByteArray file = path.toUtf8();
    // Any non-zero result from FindLine is taken as a line without code.
    if (driver.FindLine(file.constData(), line, &location) != 0) {
        Warn(sink, QString::asprintf(LoadText(text::BreakpointAtInvalidLine),
                                     path.toUtf8().constData(), line + 1));
        return -1;
    }
    // Two source lines that map to one address get one breakpoint; the second is refused.
    if (driver.FindBreakpoint(location.address)) {
        Warn(sink, QString::asprintf(LoadText(text::BreakpointAlreadyAtAddress),
                                     path.toUtf8().constData(), line + 1,
                                     static_cast<unsigned>(location.address)));
        return -1;
    }
    // The record's line is the one FindLine wrote into location, not the argument.
    const DEBUG_BP record{location.address,
                          location.line,
                          reserved,
                          1,
                          driver.FindFileIndex(file.constData()),
                          hitCount,
                          0};
    // A negative result from StoreBreakpoint counts as refused, with no warning of its own.
    return driver.StoreBreakpoint(record) >= 0 ? 0 : -1;
}

int SendBreakpoints(CDebugInterface& driver, CProjectMan& project, const MessageSink& sink) {
    // Clearing first means a breakpoint disabled or removed since the last send does not stay in
    // the table.
    driver.ClearBreakpoints();
    CBreakpointModel& breakpoints = project.Breakpoints();
    int refused = 0;
    for (const auto& file : project.Files()) {
        const QString path = QString::fromStdString(file->Path);
        std::vector<int> refusedLines;
        // Disabling waits until this loop ends, so the model is not changed while this file's
        // lines are being walked.
        for (const auto& [line, record] : breakpoints.Of(file->Path))
            if (record.enabled != 0 &&
                AddBreakpoint(driver, path, line, record.reserved, record.hitCount, sink) != 0)
                refusedLines.push_back(line);
        for (int line : refusedLines)
            breakpoints.SetEnabled(file->Path, line, false);
        refused += static_cast<int>(refusedLines.size());
    }
    return refused;
}

} // namespace zelt
