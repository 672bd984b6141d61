// The modeless progress dialog of downloads and OTP operations: a progress
// bar, its percentage, a message and Cancel. While it is up its owner window
// is disabled, and every progress update and cancel check pumps the GUI
// thread's pending events so that the interface stays alive. Cancel only
// sets a flag that the operation polls. GUI thread only.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

class CProg : public QDialog {
    Q_OBJECT
public:
    CProg();
    ~CProg() override;

    // Shows the dialog over `owner`; disables the owner when it was enabled.
    void Create(QWidget* owner);
    // Hides the dialog and enables the owner again if Create disabled it.
    void DestroyWindow();

    void SetRange(int lower, int upper);
    void SetStep(int step);
    void SetPos(int position);
    void StepIt();
    void SetText(const QString& text);
    bool IsCancelled();

    QProgressBar* Bar() const { return bar_; }
    QLabel* Percent() const { return percent_; }
    QLabel* Message() const { return message_; }
    QPushButton* CancelButton() const { return cancel_; }

public slots:
    void reject() override; // Cancel, Escape and the close box only set the flag

private:
    void PumpEvents();
    void UpdatePercent();

    QProgressBar* bar_;
    QLabel* percent_;
    QLabel* message_;
    QPushButton* cancel_;
    int lower_ = 0;
    int upper_ = 100;
    int step_ = 10;
    int shownPercent_ = 0;
    bool cancelled_ = false;
    QPointer<QWidget> disabledOwner_;
};
