// The entry points of libZELTM16Debug.so and the library's process-wide
// state: the driver object (deleted when the library is unloaded), the
// creation record's address and the user command table.
#include "common/Paths.h"
#include "debugdriver/CDebug.h"
#include "debugdriver/DriverSettings.h"
#include "debugdriver/DriverText.h"
#include "debugdriver/ui/CDS.h"
#include "debugdriver/ui/CDebugSettings.h"
#include "debugdriver/ui/CQtDriverDialogs.h"
#include "debugdriver/ui/DialogSupport.h"
#include "debugdriver/ui/DialogText.h"

#include <QMessageBox>

#include <memory>
#include <new>

#define ZELT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

DEBUG_CREATE_INFO* g_createInfo = nullptr;
std::unique_ptr<CDebug> g_debug;
CQtDriverDialogs g_dialogs;

void SampleUserCommand() {
    if (!driver_ui::CanShowWidgets())
        return;
    QMessageBox::information(nullptr, dialog_text::kUserCommandTitle.Text(),
                             dialog_text::kUserCommandText.Text());
}

DEBUG_USER_COMMAND g_userCommands[] = {
    {"调试自定义命令测试(&T)", SampleUserCommand, 0, 0},
    {nullptr, nullptr, 0, 0},
};

std::string Text(const char* text) {
    return text ? text : "";
}

// The settings exports read the settings file beside the library at
// `driverLibraryPath`; false where no dialog can be shown.
bool ReadSettingsBeside(const std::string& driverLibraryPath) {
    driver::SettingsFilePath() = driver::SettingsFileFor(driverLibraryPath);
    driver::ReadSettings();
    return driver_ui::CanShowWidgets();
}

} // namespace

ZELT_EXPORT int32_t CreateDebugInstance(DEBUG_CREATE_INFO* info) {
    if (!info)
        return 0;
    g_createInfo = info;
    CDriverDialogs::Install(&g_dialogs);
    g_debug.reset();
    g_debug.reset(new (std::nothrow) CDebug);
    const Output output = info->output ? info->output : driver::SilentOutput;
    if (g_debug) {
        g_debug->debugFilePath_ = Text(info->debugFilePath);
        g_debug->codeFilePath_ = Text(info->codeFilePath);
        g_debug->driverLibraryPath_ = Text(info->driverLibraryPath);
        g_debug->frameWindow_ = info->frameWindow;
        g_debug->output_ = output;
        g_debug->SetCreateInfo(info);
    }
    info->driver = g_debug.get();
    info->userCommands = g_userCommands;
    driver::SettingsFilePath() = driver::SettingsFileFor(Text(info->driverLibraryPath));
    driver::ReadSettings();
    return g_debug ? 1 : 0;
}

// The target's instruction cycles since its last reset, for the IDE's
// stopwatch; -1 when no session is open, the target runs or cannot tell.
ZELT_EXPORT int64_t TargetCycleCount() {
    return g_debug ? g_debug->CycleCount() : -1;
}

ZELT_EXPORT void DebugSettings(const char* driverLibraryPath, WindowHandle parent) {
    const std::string path = Text(driverLibraryPath);
    if (!ReadSettingsBeside(path))
        return;
    CDebugSettings dialog(driver_ui::ParentWidget(parent),
                          QString::fromStdString(zelt::FileVersionText(path)));
    driver_ui::RunModal(dialog);
}

// The download settings dialog outside a download, for the IDE's "Download
// Setting" command; every download shows the same dialog first.
ZELT_EXPORT void DownloadSettings(const char* driverLibraryPath, WindowHandle parent) {
    if (!ReadSettingsBeside(Text(driverLibraryPath)))
        return;
    CDS dialog(driver_ui::ParentWidget(parent));
    driver_ui::RunModal(dialog);
}
