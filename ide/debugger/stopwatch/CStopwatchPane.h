// The "Stopwatch" pane and its status bar figure: the cycles and time the
// target spent between its last two stops, their total since the Reset
// button, and the project's oscillator frequency, which the user edits here
// and the project file keeps.
//
// Owns its model; takes the figures from the session's TargetStopped and
// starts afresh with each session. The session and the project outlive the
// pane (both belong to the main frame); the status bar label is the status
// bar's child. GUI thread only.
#pragma once

#include <QDockWidget>

class QLabel;
class QPushButton;
class QSpinBox;
class QStatusBar;

namespace zelt {

class CDebugSession;
class CProjectMan;
class CStopwatchModel;

class CStopwatchPane : public QDockWidget {
    Q_OBJECT
public:
    CStopwatchPane(CDebugSession& session, CProjectMan& project, QStatusBar* statusBar,
                   QWidget* parent = nullptr);

    CStopwatchModel& Model() const { return *model_; }
    QLabel* StatusLabel() const { return status_; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnOscillatorEdited(int hz);
    void ReadProjectOscillator();
    void Show();
    void Retranslate();

    CProjectMan& project_;
    CStopwatchModel* model_;
    QLabel* lapTitle_;
    QLabel* lap_;
    QLabel* totalTitle_;
    QLabel* total_;
    QLabel* oscillatorTitle_;
    QSpinBox* oscillator_;
    QPushButton* reset_;
    QLabel* status_;
};

} // namespace zelt
