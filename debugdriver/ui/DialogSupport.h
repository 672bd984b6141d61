// Helpers shared by the driver's dialogs: whether widgets can be shown here,
// the parent widget behind a window handle, and running a modal dialog (or
// accepting it at once when ZELT_DIALOGS_AUTO_ACCEPT=1 is set, for scripted
// sessions and tests).
#pragma once

#include "debugdriver/interface/DebugRecords.h"

#include <string>

class QDialog;
class QWidget;

namespace driver_ui {

// True when a QApplication exists and this is its GUI thread.
bool CanShowWidgets();

QWidget* ParentWidget(WindowHandle handle);

// QDialog::exec, or accept() without showing when auto-accept is on.
int RunModal(QDialog& dialog);

bool AutoAcceptDialogs();

// Tells the user that the settings file could not be written (a warning on
// standard error instead when dialogs are accepted automatically).
void ShowSaveError(QWidget* parent, const std::string& error);

} // namespace driver_ui
