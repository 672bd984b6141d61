// The driver's Qt dialogs behind the engine's CDriverDialogs: CDS before a
// download and CProg during it. Without a GUI (no QApplication, or a call
// off the GUI thread) downloads go on with the current settings and no
// progress, as a dialog that cannot appear is simply not updated.
#pragma once

#include "debugdriver/CDriverDialogs.h"

class CQtDriverDialogs : public CDriverDialogs {
public:
    bool ConfirmDownloadSettings(WindowHandle owner) override;
    std::unique_ptr<CProgressSink> OpenProgress(WindowHandle owner) override;
    // The question box runs on the GUI thread; the run loop's thread waits for it.
    bool ConfirmStopWhileSleeping(WindowHandle owner) override;
};
