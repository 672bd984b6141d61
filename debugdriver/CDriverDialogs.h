// What the driver's engine asks of its user interface: the download settings
// dialog and the progress dialog of long operations. The engine holds no
// widgets; the library installs its Qt dialogs at load, and without them (or
// without a GUI) downloads run with the current settings and no progress.
//
// Called on the thread that runs the download: the IDE's session worker, or
// the GUI thread of a caller that downloads there. The Qt set shows its
// dialogs on the GUI thread either way.
#pragma once

#include "debugdriver/interface/DebugRecords.h"

#include <cstdint>
#include <memory>
#include <string>

class CProgressSink {
public:
    virtual ~CProgressSink() = default;
    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetStep(int step) = 0;
    virtual void SetPos(int position) = 0;
    virtual void StepIt() = 0;
    virtual void SetText(const std::string& text) = 0;
    // The bytes written (or read back) of `total`; a sink without a place for them ignores it.
    virtual void SetBytes(uint64_t done, uint64_t total) {
        (void)done;
        (void)total;
    }
    virtual bool IsCancelled() = 0;
};

class CDriverDialogs {
public:
    virtual ~CDriverDialogs() = default;

    // Shows the download settings (CDS) over `owner`; true for OK (the
    // settings are then stored and written), false for Cancel.
    virtual bool ConfirmDownloadSettings(WindowHandle owner) = 0;

    // Asks whether a sleeping chip may be stopped (its USB link may not
    // survive); true for OK. May be called from the run loop's thread.
    virtual bool ConfirmStopWhileSleeping(WindowHandle owner) = 0;

    // The progress dialog (CProg) over `owner`, or null when none can be shown.
    virtual std::unique_ptr<CProgressSink> OpenProgress(WindowHandle owner) = 0;

    // The dialogs in use; a headless set until the library installs its own.
    static CDriverDialogs& Current();
    static void Install(CDriverDialogs* dialogs);
};
