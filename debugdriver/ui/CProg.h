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

    QProgressBar* Bar() const { return m_bar; }
    QLabel* Percent() const { return m_percent; }
    QLabel* Message() const { return m_message; }
    QPushButton* CancelButton() const { return m_cancel; }

public slots:
    void reject() override; // Cancel, Escape and the close box only set the flag

private:
    void PumpEvents();
    void UpdatePercent();

    QProgressBar* m_bar;
    QLabel* m_percent;
    QLabel* m_message;
    QPushButton* m_cancel;
    int m_lower = 0;
    int m_upper = 100;
    int m_step = 10;
    int m_shownPercent = 0;
    bool m_cancelled = false;
    QPointer<QWidget> m_disabledOwner;
};
