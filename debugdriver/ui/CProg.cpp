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

CProg::CProg() : QDialog(nullptr) {
    setObjectName(QStringLiteral("CProg"));
    setWindowTitle(kProgressCaption.Text());
    setModal(false);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("progress");
    m_bar->setTextVisible(false);
    m_bar->setRange(m_lower, m_upper);
    m_bar->setValue(m_lower);
    m_percent = new QLabel(QStringLiteral(" 0 %"), this);
    m_percent->setObjectName("percent");
    m_message = new QLabel(this);
    m_message->setObjectName("message");
    m_message->setMinimumWidth(360);
    m_cancel = new QPushButton(kCancel.Text(), this);
    m_cancel->setObjectName("cancel");

    auto* barRow = new QHBoxLayout;
    barRow->addWidget(m_bar, 1);
    barRow->addWidget(m_percent);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addLayout(barRow);
    layout->addLayout(buttonRow);
    connect(m_cancel, &QPushButton::clicked, this, &CProg::reject);
}

CProg::~CProg() {
    DestroyWindow();
}

void CProg::Create(QWidget* owner) {
    if (owner && owner->isEnabled()) {
        owner->setEnabled(false);
        m_disabledOwner = owner;
    }
    show();
    PumpEvents();
}

void CProg::DestroyWindow() {
    hide();
    if (m_disabledOwner) {
        m_disabledOwner->setEnabled(true);
        m_disabledOwner = nullptr;
    }
}

void CProg::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    m_bar->setRange(lower, std::max(lower, upper));
}

void CProg::SetStep(int step) {
    m_step = step;
}

void CProg::SetPos(int position) {
    PumpEvents();
    m_bar->setValue(std::clamp(position, m_bar->minimum(), m_bar->maximum()));
    UpdatePercent();
}

void CProg::StepIt() {
    PumpEvents();
    int next = m_bar->value() + m_step;
    if (next > m_bar->maximum())
        next = m_bar->minimum() +
               (next - m_bar->maximum() - 1); // wraps as a stepping progress bar does
    m_bar->setValue(std::clamp(next, m_bar->minimum(), m_bar->maximum()));
    UpdatePercent();
}

void CProg::SetText(const QString& text) {
    m_message->setText(text);
}

bool CProg::IsCancelled() {
    PumpEvents();
    return m_cancelled;
}

void CProg::reject() {
    m_cancelled = true;
}

void CProg::PumpEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CProg::UpdatePercent() {
    const int span = m_upper - m_lower;
    const int percent = span > 0 ? std::min(100, (m_bar->value() - m_lower) * 100 / span) : 100;
    if (percent == m_shownPercent)
        return;
    m_shownPercent = percent;
    m_percent->setText(QStringLiteral("%1%2").arg(percent).arg(QLatin1Char('%')));
}
