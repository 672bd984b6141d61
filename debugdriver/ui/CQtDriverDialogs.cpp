/*
 * Chooses, for each dialog request, between showing it directly on the GUI thread, marshalling it
 * to the GUI thread from a worker, or skipping it when no widgets can be shown. RemoteOwner makes
 * that choice: it returns a widget only when a QApplication exists, the caller is not on its
 * thread and the owner handle resolves to a widget. Two progress sinks wrap CProg. CProgProgress
 * owns one on the GUI thread and calls it directly. CRemoteProgress creates one on the GUI thread
 * and forwards updates by queued calls, sharing only an atomic cancel flag with it. Blocking
 * queued calls keep the worker waiting wherever it needs an answer or needs the dialog to exist.
 */
#include "debugdriver/ui/CQtDriverDialogs.h"

#include "debugdriver/interface/DebugEvents.h"
#include "debugdriver/ui/CDS.h"
#include "debugdriver/ui/CProg.h"
#include "debugdriver/ui/DialogSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QThread>

#include <atomic>

namespace {

class CProgProgress : public CProgressSink {
public:
    // Create shows the dialog and turns on event pumping, so updates keep the GUI responsive while
    // the download runs on this same thread. The destructor hides the dialog and re-enables the
    // owner.
    explicit CProgProgress(QWidget* owner) { dialog_.Create(owner); }
    ~CProgProgress() override { dialog_.DestroyWindow(); }

    void SetRange(int lower, int upper) override { dialog_.SetRange(lower, upper); }
    void SetStep(int step) override { dialog_.SetStep(step); }
    void SetPos(int position) override { dialog_.SetPos(position); }
    void StepIt() override { dialog_.StepIt(); }
    void SetText(const std::string& text) override {
        dialog_.SetText(QString::fromStdString(text));
    }
    bool IsCancelled() override { return dialog_.IsCancelled(); }

private:
    CProg dialog_;
};

// The progress dialog of a download on another thread: the dialog lives on
// the GUI thread as a child of the owner, so that whoever owns the owner can
// find it and cancel it; every update is queued to it and never waited for.
class CRemoteProgress : public CProgressSink {
public:
    explicit CRemoteProgress(QWidget* owner) {
        // Blocks the worker until the dialog exists, so later queued updates find it. The dialog
        // is not set up through Create, so it neither pumps events nor disables the owner.
        QMetaObject::invokeMethod(
            owner,
            [this, owner] {
                dialog_ = new CProg(owner);
                // Cancelled arrives on the GUI thread; the atomic flag lets the worker read it
                // without a lock.
                QObject::connect(dialog_, &CProg::Cancelled, [this] { cancelled_ = true; });
                dialog_->show();
            },
            Qt::BlockingQueuedConnection);
    }
    ~CRemoteProgress() override {
        // The dialog's Cancelled connection names this sink: it goes before the sink.
        QMetaObject::invokeMethod(
            qApp, [dialog = dialog_] { delete dialog.data(); }, Qt::BlockingQueuedConnection);
    }

    void SetRange(int lower, int upper) override {
        Queue([lower, upper](CProg& dialog) { dialog.SetRange(lower, upper); });
    }
    void SetStep(int step) override {
        Queue([step](CProg& dialog) { dialog.SetStep(step); });
    }
    void SetPos(int position) override {
        Queue([position](CProg& dialog) { dialog.SetPos(position); });
    }
    void StepIt() override {
        Queue([](CProg& dialog) { dialog.StepIt(); });
    }
    void SetText(const std::string& text) override {
        Queue([text = QString::fromStdString(text)](CProg& dialog) { dialog.SetText(text); });
    }
    void SetBytes(uint64_t done, uint64_t total) override {
        Queue([done, total](CProg& dialog) { dialog.SetBytes(done, total); });
    }
    bool IsCancelled() override { return cancelled_.load(); }

private:
    // Each update is posted to qApp without waiting, and posted updates run in order on the GUI
    // thread. The captured QPointer turns an update that arrives after the dialog is gone into a
    // no-op.
    template <typename Update> void Queue(Update update) {
        QMetaObject::invokeMethod(
            qApp,
            [dialog = dialog_, update] {
                if (dialog)
                    update(*dialog);
            },
            Qt::QueuedConnection);
    }

    QPointer<CProg> dialog_;
    std::atomic<bool> cancelled_{false};
};

// A widget owner on another thread than the GUI's: its dialogs are shown on the GUI thread.
QWidget* RemoteOwner(WindowHandle owner) {
    QApplication* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // On the GUI thread, or with no QApplication, the callers fall back to the direct path.
    if (!application || QThread::currentThread() == application->thread())
        return nullptr;
    // Returns null when the handle does not resolve to a widget; the callers then find no widgets
    // on this thread and skip the dialog.
    return driver_ui::ParentWidget(owner);
}

} // namespace

bool CQtDriverDialogs::ConfirmDownloadSettings(WindowHandle owner) {
    if (QWidget* remote = RemoteOwner(owner)) {
        // Lives on this stack, which works because the blocking call returns only after the lambda
        // has run.
        bool accepted = false;
        QMetaObject::invokeMethod(
            remote,
            [remote, &accepted] {
                CDS dialog(remote);
                accepted = driver_ui::RunModal(dialog) == QDialog::Accepted;
            },
            Qt::BlockingQueuedConnection);
        return accepted;
    }
    // Without widgets the download proceeds with the current settings, as if OK were pressed.
    if (!driver_ui::CanShowWidgets())
        return true;
    CDS dialog(driver_ui::ParentWidget(owner));
    return driver_ui::RunModal(dialog) == QDialog::Accepted;
}

std::unique_ptr<CProgressSink> CQtDriverDialogs::OpenProgress(WindowHandle owner) {
    if (QWidget* remote = RemoteOwner(owner))
        return std::make_unique<CRemoteProgress>(remote);
    // A null sink means the download runs with no progress display.
    if (!driver_ui::CanShowWidgets())
        return nullptr;
    return std::make_unique<CProgProgress>(driver_ui::ParentWidget(owner));
}

bool CQtDriverDialogs::ConfirmStopWhileSleeping(WindowHandle owner) {
    QApplication* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Without a GUI, or under auto-accept, the answer is yes and stopping proceeds.
    if (!application || driver_ui::AutoAcceptDialogs())
        return true;
    // An IDE that answers the question asks it in its own language.
    if (const intptr_t answer = SendDebugEvent(owner, SleepQuestionEvent{}))
        return answer != kSleepAnswerKeepRunning;
    // Reached only when the event returns zero; any nonzero reply decides directly, with
    // kSleepAnswerKeepRunning meaning do not stop.
    const auto ask = [owner] {
        // The chips' warning exists only in Chinese.
        return QMessageBox::question(driver_ui::ParentWidget(owner), QStringLiteral("warning"),
                                     QStringLiteral("当前处于Sleep状态(待机模式可以直接点击确定),"
                                                    "停止运行会导致USB通信失败，是否停止运行?"),
                                     QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::Ok) == QMessageBox::Ok;
    };
    // On the GUI thread the box is shown directly. From another thread the caller waits on a
    // blocking queued call for the user's answer.
    if (QThread::currentThread() == application->thread())
        return ask();
    bool answer = true;
    QMetaObject::invokeMethod(
        application, [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
    return answer;
}
