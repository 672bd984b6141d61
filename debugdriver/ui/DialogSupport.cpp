/*
 * Small helpers that let the driver's dialogs adapt to whether a GUI exists and to scripted runs.
 * The auto-accept switch is read from the environment on every call, so RunModal and ShowSaveError
 * follow it as soon as it changes.
 */
#include "debugdriver/ui/DialogSupport.h"

#include "debugdriver/interface/WindowMessage.h"
#include "debugdriver/ui/DialogText.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QThread>
#include <QWidget>

namespace driver_ui {

bool CanShowWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

QWidget* ParentWidget(WindowHandle handle) {
    // Returns null when ReceiverOf yields nothing or an object that is no QWidget; the dialog then
    // has no parent.
    return qobject_cast<QWidget*>(ReceiverOf(handle));
}

bool AutoAcceptDialogs() {
    // Only the value 1 turns auto-accept on; an unset, 0 or non-numeric value leaves it off.
    return qEnvironmentVariableIntValue("ZELT_DIALOGS_AUTO_ACCEPT") == 1;
}

int RunModal(QDialog& dialog) {
    if (AutoAcceptDialogs()) {
        // accept is virtual, so the dialog's own accept still stores and writes its settings. The
        // dialogs here end in QDialog::accept, so result then gives Accepted.
        dialog.accept();
        return dialog.result();
    }
    return dialog.exec();
}

void ShowSaveError(QWidget* parent, const std::string& error) {
    const QString text = dialog_text::kSaveFailed.Text().arg(QString::fromStdString(error));
    // Also falls back to a warning off the GUI thread, where a message box cannot be shown.
    if (AutoAcceptDialogs() || !CanShowWidgets())
        qWarning("%s", qPrintable(text));
    else
        QMessageBox::warning(parent, dialog_text::kSettingsCaption.Text(), text);
}

} // namespace driver_ui
