// Calls a settings export of the debug driver library outside a session:
// the library is loaded from `libraryPath`, the export named `exportName`
// (DebugSettings or DownloadSettings) is called
// with the library path and `parent`, and the library is unloaded again.
// Failures are shown in message boxes. GUI thread.
#pragma once

#include <QString>

class QWidget;

namespace zelt {

// False when the file, the library or the export is missing (the box has said why).
bool CallDriverSettings(const QString& libraryPath, const char* exportName, QWidget* parent);

} // namespace zelt
