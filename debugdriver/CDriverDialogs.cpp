/*
 * Keeps one process-wide pointer to the installed dialogs; Current falls back to a headless set
 * that approves both questions and gives no progress sink, and Install(nullptr) returns to that
 * set.
 */
#include "debugdriver/CDriverDialogs.h"

namespace {

class CHeadlessDialogs : public CDriverDialogs {
public:
    bool ConfirmDownloadSettings(WindowHandle) override { return true; }
    std::unique_ptr<CProgressSink> OpenProgress(WindowHandle) override { return nullptr; }
    // Nobody to ask: the stop was requested, so it goes ahead.
    bool ConfirmStopWhileSleeping(WindowHandle) override { return true; }
};

CDriverDialogs*& Installed() {
    static CDriverDialogs* dialogs = nullptr;
    return dialogs;
}

} // namespace

CDriverDialogs& CDriverDialogs::Current() {
    static CHeadlessDialogs headless;
    return Installed() ? *Installed() : headless;
}

void CDriverDialogs::Install(CDriverDialogs* dialogs) {
    Installed() = dialogs;
}
