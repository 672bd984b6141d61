/*
 * Loads a driver library at run time, calls its named settings export with the library's path and
 * the parent's window handle, then unloads it. Each failure along the way shows a modal warning
 * box and returns false.
 */
#include "ide/debugger/DriverSettingsCall.h"

#include "common/StringTable.h"
#include "debugdriver/interface/WindowMessage.h"

#include <QFileInfo>
#include <QMessageBox>

#include <dlfcn.h>

namespace zelt {
namespace {

void Warn(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok, parent);
    box.setAccessibleName(text);
    box.exec();
}

} // namespace

bool CallDriverSettings(const QString& libraryPath, const char* exportName, QWidget* parent) {
    const QByteArray path = libraryPath.toLocal8Bit();
    // A missing file is reported, with its path in the message, before any attempt to load it.
    if (!QFileInfo::exists(libraryPath)) {
        Warn(parent, QString::asprintf(LoadText(text::FileMissing), path.constData()));
        return false;
    }
    // RTLD_NOW resolves every symbol at load, so an unresolved one fails here rather than during
    // the call; RTLD_LOCAL keeps its symbols from other libraries.
    void* handle = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        Warn(parent, QString::fromUtf8(LoadText(text::DebugModuleLoadFailed)));
        return false;
    }
    auto settings =
        reinterpret_cast<void (*)(const char*, WindowHandle)>(::dlsym(handle, exportName));
    if (settings)
        settings(path.constData(), HandleOf(parent));
    else
        Warn(parent, QString::fromUtf8(LoadText(text::NoDebugInterface)));
    ::dlclose(handle);
    // True only when the export was found and called; the library is closed in both cases.
    return settings != nullptr;
}

} // namespace zelt
