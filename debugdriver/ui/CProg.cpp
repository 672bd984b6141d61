/*
 * Builds the progress window and keeps the bar, the percentage label and a cancel flag in step.
 * Create turns on event pumping and disables the owner. DestroyWindow, also run by the destructor,
 * hides the window and re-enables the owner. Each position change first pumps pending events, so
 * Cancel clicks are seen during an operation on the GUI thread. It then clamps the value to the
 * bar's range and refreshes the percentage only when it changes.
 */
#include "debugdriver/ui/CProg.h"

#include "debugdriver/ui/DialogText.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace dialog_text;

CProg::CProg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CProg"));
    setWindowTitle(kProgressCaption.Text());
    setModal(false);
    bar_ = new QProgressBar(this);
    bar_->setObjectName("progress");
    bar_->setTextVisible(false);
    bar_->setRange(lower_, upper_);
    bar_->setValue(lower_);
    percent_ = new QLabel(QStringLiteral(" 0 %"), this);
    percent_->setObjectName("percent");
    message_ = new QLabel(this);
    message_->setObjectName("message");
    message_->setMinimumWidth(360);
    bytes_ = new QLabel(this);
    bytes_->setObjectName("bytes");
    cancel_ = new QPushButton(kCancel.Text(), this);
    cancel_->setObjectName("cancel");

    auto* barRow = new QHBoxLayout;
    barRow->addWidget(bar_, 1);
    barRow->addWidget(percent_);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addLayout(barRow);
    layout->addWidget(bytes_);
    layout->addLayout(buttonRow);
    // Cancel goes through reject, which this class overrides to set the flag instead of closing
    // the window.
    connect(cancel_, &QPushButton::clicked, this, &CProg::reject);
}

CProg::~CProg() {
    DestroyWindow();
}

void CProg::Create(QWidget* owner) {
    // Pumping is switched on only here; a dialog built without Create never runs the event loop
    // from its updates.
    pumps_ = true;
    if (owner && owner->isEnabled()) {
        owner->setEnabled(false);
        disabledOwner_ = owner;
    }
    show();
    PumpEvents();
}

void CProg::DestroyWindow() {
    hide();
    if (disabledOwner_) {
        disabledOwner_->setEnabled(true);
        disabledOwner_ = nullptr;
    }
}

void CProg::SetRange(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
    // The bar never gets an upper bound below the lower one: SetRange(10, 5) gives the bar 10 to
    // 10.
    bar_->setRange(lower, std::max(lower, upper));
}

void CProg::SetStep(int step) {
    step_ = step;
}

void CProg::SetPos(int position) {
    PumpEvents();
    bar_->setValue(std::clamp(position, bar_->minimum(), bar_->maximum()));
    UpdatePercent();
}

void CProg::StepIt() {
    PumpEvents();
    int next = bar_->value() + step_;
    if (next > bar_->maximum())
        next =
            bar_->minimum() + (next - bar_->maximum() - 1); // wraps as a stepping progress bar does
    bar_->setValue(std::clamp(next, bar_->minimum(), bar_->maximum()));
    UpdatePercent();
}

void CProg::SetText(const QString& text) {
    message_->setText(text);
}

void CProg::SetBytes(qulonglong done, qulonglong total) {
    bytes_->setText(kBytesDone.Text().arg(done).arg(total));
}

bool CProg::IsCancelled() {
    PumpEvents();
    return cancelled_;
}

void CProg::reject() {
    cancelled_ = true;
    emit Cancelled();
}

void CProg::PumpEvents() {
    if (pumps_)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CProg::UpdatePercent() {
    const int span = upper_ - lower_;
    // With range 0 to 200 and value 50, the result is 50 * 100 / 200 = 25. An empty or inverted
    // range shows 100.
    const int percent = span > 0 ? std::min(100, (bar_->value() - lower_) * 100 / span) : 100;
    // Skipping an unchanged value avoids relabelling on every small step.
    if (percent == shownPercent_)
        return;
    shownPercent_ = percent;
    percent_->setText(QStringLiteral("%1%2").arg(percent).arg(QLatin1Char('%')));
}
