/*
 * Builds the status bar's permanent panes in their left-to-right order and keeps pointers to each
 * label so the frame can set and read their texts. The ADC, checksum and code panes grow to fit
 * their text, and the keyboard indicators are labels greyed by being disabled. The target pane
 * pairs a text label with an icon label; in the Running and Sleeping states a timer steps the icon
 * through frames that are drawn the first time each state is shown.
 */
#include "ide/shell/CStatusPanes.h"

#include "common/StringTable.h"

#include "ide/shell/ShellIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace zelt {
namespace {

constexpr int kAnimationIntervalMs = 500;
const QColor kPaneBlue(0, 0, 250);

void SetColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// The panes must be added in this order, since addPermanentWidget places each new widget to the
// right of those before it. The target box therefore sits between "Code=" and "PC=".
CStatusPanes::CStatusPanes(QStatusBar* bar)
    : QObject(bar), bar_(bar), animation_(new QTimer(this)) {
    adc1_ = AddPane(120, QString());
    adc2_ = AddPane(0, QString());
    adc2_->hide(); // invisible until the first ADC 2 code arrives
    checksum_ = AddPane(160, QStringLiteral("Checksum="));
    code_ = AddPane(160, QStringLiteral("Code="));
    for (QLabel* pane : {adc1_, adc2_, checksum_, code_})
        SetColour(pane, kPaneBlue);

    auto* targetBox = new QWidget(bar);
    auto* layout = new QHBoxLayout(targetBox);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    targetIcon_ = new QLabel(targetBox);
    targetIcon_->setFixedSize(22, 16);
    target_ = new QLabel(targetBox);
    layout->addWidget(targetIcon_);
    layout->addWidget(target_);
    targetBox->setMinimumWidth(80 + 24);
    bar->addPermanentWidget(targetBox);
    // state_ starts as Running to match this text, so SetTargetState redraws only when a later
    // state differs from it.
    target_->setText(tr("Running..."));

    pc_ = AddPane(60, QStringLiteral("PC="));
    caps_ = AddPane(0, QStringLiteral("CAP"));
    num_ = AddPane(0, QStringLiteral("NUM"));
    scroll_ = AddPane(0, QStringLiteral("SCRL"));
    overwrite_ = AddPane(0, QStringLiteral("OVR"));
    // All four indicators start disabled, which draws them greyed until the frame reports the
    // keys.
    SetIndicators(false, false, false, false);

    animation_->setInterval(kAnimationIntervalMs);
    connect(animation_, &QTimer::timeout, this, &CStatusPanes::NextFrame);
}

QLabel* CStatusPanes::AddPane(int width, const QString& text) {
    auto* label = new QLabel(text, bar_);
    label->setMinimumWidth(width);
    label->setContentsMargins(4, 0, 4, 0);
    bar_->addPermanentWidget(label);
    return label;
}

// The pane widens to the text's width plus 12 pixels of room, but never falls below
// `minimumWidth`. For example, a text 200 pixels wide gives 212, which beats 160; a shorter text
// later shrinks the pane back to 160.
void CStatusPanes::SetWideningText(QLabel* pane, const QString& text, int minimumWidth) {
    pane->setText(text);
    // The pane is shown here because ADC 2 starts hidden and first appears with its first code.
    const int needed = pane->fontMetrics().horizontalAdvance(text) + 12;
    pane->setMinimumWidth(std::max(minimumWidth, needed));
    pane->show();
}

void CStatusPanes::SetChecksumText(const QString& text) {
    SetWideningText(checksum_, text, 160);
}

void CStatusPanes::SetCodeText(const QString& text) {
    SetWideningText(code_, text, 160);
}

void CStatusPanes::SetPcText(const QString& text) {
    pc_->setText(text);
}

void CStatusPanes::SetAdcCode(int channel, unsigned code) {
    // Any channel other than 2 goes to the ADC 1 pane.
    if (channel == 2)
        SetWideningText(adc2_, QString::asprintf(LoadText(text::Adc2CodeStatus), code), 0);
    else
        SetWideningText(adc1_, QString::asprintf(LoadText(text::AdcCodeStatus), code), 120);
}

void CStatusPanes::SetTargetState(TargetState state) {
    if (state == state_)
        return;
    state_ = state;
    ShowTargetState();
}

// Each redraw restarts the animation at frame 0. Only Running and Sleeping start the timer; the
// other two states stop it and clear the icon.
void CStatusPanes::ShowTargetState() {
    frame_ = 0;
    switch (state_) {
    case TargetState::NotConnected:
        target_->setText(tr("Not connected"));
        SetColour(target_, QColor(192, 192, 192));
        target_->setEnabled(false);
        animation_->stop();
        targetIcon_->clear();
        break;
    case TargetState::Stopped:
        target_->setText(tr("Connected"));
        SetColour(target_, QColor(0, 120, 0));
        target_->setEnabled(true);
        animation_->stop();
        targetIcon_->clear();
        break;
    case TargetState::Running:
        target_->setText(tr("Running..."));
        SetColour(target_, kPaneBlue);
        target_->setEnabled(true);
        targetIcon_->setPixmap(Frames(TargetState::Running)[0]);
        animation_->start();
        break;
    case TargetState::Sleeping:
        target_->setText(tr("Sleeping..."));
        SetColour(target_, QColor(255, 0, 0));
        target_->setEnabled(true);
        targetIcon_->setPixmap(Frames(TargetState::Sleeping)[0]);
        animation_->start();
        break;
    }
}

// Drawn when first shown: twelve pictures the start does not need, since the
// frame starts without a target.
const std::vector<QPixmap>& CStatusPanes::Frames(TargetState state) {
    // Each list is built once, on first use, and then reused. Any state other than Sleeping gets
    // the running frames.
    if (state == TargetState::Sleeping) {
        if (sleepingFrames_.empty())
            sleepingFrames_ = SleepingFrames();
        return sleepingFrames_;
    }
    if (runningFrames_.empty())
        runningFrames_ = RunningFrames();
    return runningFrames_;
}

void CStatusPanes::NextFrame() {
    const auto& frames = Frames(state_);
    // Wraps around the frame list. With the 8 running frames, frame 7 steps to (7 + 1) % 8 = 0.
    frame_ = (frame_ + 1) % static_cast<int>(frames.size());
    targetIcon_->setPixmap(frames[frame_]);
}

void CStatusPanes::SetIndicators(bool caps, bool num, bool scroll, bool overwrite) {
    caps_->setEnabled(caps);
    num_->setEnabled(num);
    scroll_->setEnabled(scroll);
    overwrite_->setEnabled(overwrite);
}

// Redrawing the target state sets its translated text again; the other panes hold texts set by
// their callers.
void CStatusPanes::Retranslate() {
    ShowTargetState();
}

QString CStatusPanes::ChecksumText() const {
    return checksum_->text();
}
QString CStatusPanes::CodeText() const {
    return code_->text();
}
QString CStatusPanes::PcText() const {
    return pc_->text();
}
QString CStatusPanes::TargetText() const {
    return target_->text();
}
QString CStatusPanes::AdcText(int channel) const {
    return channel == 2 ? adc2_->text() : adc1_->text();
}

} // namespace zelt
