#include "debugdriver/ui/CQtDriverDialogs.h"

#include "debugdriver/interface/DebugEvents.h"
#include "debugdriver/ui/CDS.h"
#include "debugdriver/ui/CProg.h"
#include "debugdriver/ui/DialogSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace {

class CProgProgress : public CProgressSink {
public:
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

} // namespace

bool CQtDriverDialogs::ConfirmDownloadSettings(WindowHandle owner) {
    if (!driver_ui::CanShowWidgets())
        return true;
    CDS dialog(driver_ui::ParentWidget(owner));
    return driver_ui::RunModal(dialog) == QDialog::Accepted;
}

std::unique_ptr<CProgressSink> CQtDriverDialogs::OpenProgress(WindowHandle owner) {
    if (!driver_ui::CanShowWidgets())
        return nullptr;
    return std::make_unique<CProgProgress>(driver_ui::ParentWidget(owner));
}

bool CQtDriverDialogs::ConfirmStopWhileSleeping(WindowHandle owner) {
    QApplication* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application || driver_ui::AutoAcceptDialogs())
        return true;
    // An IDE that answers the question asks it in its own language.
    if (const intptr_t answer = SendDebugEvent(owner, SleepQuestionEvent{}))
        return answer != kSleepAnswerKeepRunning;
    const auto ask = [owner] {
        // The chips' warning exists only in Chinese.
        return QMessageBox::question(driver_ui::ParentWidget(owner), QStringLiteral("warning"),
                                     QStringLiteral("当前处于Sleep状态(待机模式可以直接点击确定),"
                                                    "停止运行会导致USB通信失败，是否停止运行?"),
                                     QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::Ok) == QMessageBox::Ok;
    };
    if (QThread::currentThread() == application->thread())
        return ask();
    bool answer = true;
    QMetaObject::invokeMethod(
        application, [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
    return answer;
}
