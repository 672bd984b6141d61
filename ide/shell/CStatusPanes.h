// The panes of the main frame's status bar, left to right: the message pane,
// the ADC 1 and ADC 2 code panes, "Checksum=", "Code=", the target state with
// its animation, "PC=" and the keyboard indicators. Owned by the frame's
// status bar; GUI thread only.
#pragma once

#include <QObject>
#include <QPixmap>
#include <vector>

class QLabel;
class QStatusBar;
class QTimer;

namespace zelt {

enum class TargetState { NotConnected, Stopped, Running, Sleeping };

class CStatusPanes : public QObject {
    Q_OBJECT
public:
    explicit CStatusPanes(QStatusBar* bar);

    void SetChecksumText(const QString& text);
    void SetCodeText(const QString& text);
    void SetPcText(const QString& text);
    void SetAdcCode(int channel, unsigned code); // channel 1 or 2

    // Redraws the target state pane only when the state changes.
    void SetTargetState(TargetState state);
    TargetState GetTargetState() const { return state_; }

    // Keyboard indicators: CAP, NUM, SCRL and OVR.
    void SetIndicators(bool caps, bool num, bool scroll, bool overwrite);

    QString ChecksumText() const;
    QString CodeText() const;
    QString PcText() const;
    QString TargetText() const;
    QString AdcText(int channel) const;
    int AnimationFrame() const { return frame_; }

    void Retranslate();

private:
    QLabel* AddPane(int width, const QString& text);
    void SetWideningText(QLabel* pane, const QString& text, int minimumWidth);
    void NextFrame();
    void ShowTargetState();
    const std::vector<QPixmap>& Frames(TargetState state);

    QStatusBar* bar_;
    QLabel* adc1_;
    QLabel* adc2_;
    QLabel* checksum_;
    QLabel* code_;
    QLabel* targetIcon_;
    QLabel* target_;
    QLabel* pc_;
    QLabel* caps_;
    QLabel* num_;
    QLabel* scroll_;
    QLabel* overwrite_;
    QTimer* animation_;
    std::vector<QPixmap> runningFrames_;
    std::vector<QPixmap> sleepingFrames_;
    TargetState state_ = TargetState::Running; // the pane starts with "Running..."
    int frame_ = 0;
};

} // namespace zelt
