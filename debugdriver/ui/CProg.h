// The modeless progress dialog of downloads and OTP operations: a progress
// bar, its percentage, the bytes done, a message and Cancel. Created with an
// owner (Create), the owner is disabled while it is up and every progress
// update and cancel check pumps the GUI thread's pending events, for an
// operation that runs on the GUI thread itself; an operation on another
// thread drives it through queued calls instead and reads Cancelled. Cancel
// only sets a flag that the operation polls. GUI thread only.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

class CProg : public QDialog {
    Q_OBJECT
public:
    explicit CProg(QWidget* parent = nullptr);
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
    void SetBytes(qulonglong done, qulonglong total);
    bool IsCancelled();

    QProgressBar* Bar() const { return bar_; }
    QLabel* Percent() const { return percent_; }
    QLabel* Message() const { return message_; }
    QLabel* Bytes() const { return bytes_; }
    QPushButton* CancelButton() const { return cancel_; }

public slots:
    void reject() override; // Cancel, Escape and the close box only set the flag

signals:
    void Cancelled();

private:
    void PumpEvents();
    void UpdatePercent();

    QProgressBar* bar_;
    QLabel* percent_;
    QLabel* message_;
    QLabel* bytes_;
    QPushButton* cancel_;
    int lower_ = 0;
    int upper_ = 100;
    int step_ = 10;
    int shownPercent_ = 0;
    bool cancelled_ = false;
    bool pumps_ = false; // the operation runs on this thread: updates pump its events
    QPointer<QWidget> disabledOwner_;
};
