// The driver's Qt dialogs behind the engine's CDriverDialogs: CDS before a
// download and CProg during it. A download on the GUI thread shows them
// there directly. A download on another thread whose owner is a widget (the
// IDE's session worker) has them shown on the GUI thread, as children of the
// owner: CDS while the download waits for its answer, CProg updated by
// queued calls, its Cancel read through a flag. Without a GUI (no
// QApplication, or another thread with an owner that is no widget) downloads
// go on with the current settings and no progress.
#pragma once

#include "debugdriver/CDriverDialogs.h"

class CQtDriverDialogs : public CDriverDialogs {
public:
    bool ConfirmDownloadSettings(WindowHandle owner) override;
    std::unique_ptr<CProgressSink> OpenProgress(WindowHandle owner) override;
    // The question box runs on the GUI thread; the run loop's thread waits for it.
    bool ConfirmStopWhileSleeping(WindowHandle owner) override;
};
