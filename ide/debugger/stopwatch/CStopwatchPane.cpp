/*
 * Builds the Stopwatch dock, a grid of lap, total and oscillator rows with a Reset button plus a
 * label in the status bar, all redrawn by Show whenever the model emits Changed. The debug session
 * drives the model: TargetStopped feeds OnStop, SessionEnded clears it and hides the status label,
 * and SessionStarted re-reads the project frequency and shows the label. The oscillator spin box
 * and the project's OscillatorHz are kept in step both ways. ReadProjectOscillator copies project
 * to model to box with the box's signals blocked, and OnOscillatorEdited writes the user's edits
 * back to project and model.
 */
#include "ide/debugger/stopwatch/CStopwatchPane.h"

#include "ide/debugger/CDebugSession.h"
#include "ide/debugger/stopwatch/CStopwatchModel.h"
#include "ide/project/model/CProjectMan.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>

#include <algorithm>

namespace zelt {

namespace {
// The spin box runs from 1 up to this value, so a user edit never reaches the model as 0.
constexpr int kMaxOscillatorHz = 200000000;
} // namespace

CStopwatchPane::CStopwatchPane(CDebugSession& session, CProjectMan& project, QStatusBar* statusBar,
                               QWidget* parent)
    : QDockWidget(parent), project_(project), model_(new CStopwatchModel(this)),
      lapTitle_(new QLabel), lap_(new QLabel), totalTitle_(new QLabel), total_(new QLabel),
      oscillatorTitle_(new QLabel), oscillator_(new QSpinBox), reset_(new QPushButton),
      status_(new QLabel) {
    setObjectName(QStringLiteral("StopwatchPane"));
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->addWidget(lapTitle_, 0, 0);
    grid->addWidget(lap_, 0, 1);
    grid->addWidget(totalTitle_, 1, 0);
    grid->addWidget(total_, 1, 1);
    grid->addWidget(oscillatorTitle_, 2, 0);
    grid->addWidget(oscillator_, 2, 1);
    grid->addWidget(reset_, 3, 1, Qt::AlignLeft);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    setWidget(body);
    lap_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    total_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    oscillator_->setRange(1, kMaxOscillatorHz);
    oscillator_->setGroupSeparatorShown(true);
    oscillator_->setSuffix(QStringLiteral(" Hz"));
    oscillatorTitle_->setBuddy(oscillator_);
    // The status bar shows the figure only while a session exists.
    if (statusBar)
        statusBar->addPermanentWidget(status_);
    // The label starts hidden even when it was added to a status bar; the session's start and end
    // signals show and hide it.
    status_->hide();

    connect(model_, &CStopwatchModel::Changed, this, &CStopwatchPane::Show);
    connect(reset_, &QPushButton::clicked, model_, &CStopwatchModel::ResetTotal);
    connect(oscillator_, &QSpinBox::valueChanged, this, &CStopwatchPane::OnOscillatorEdited);
    // The session's first stop comes before SessionStarted: a new session
    // starts from a stopwatch cleared when the last one ended.
    connect(&session, &CDebugSession::SessionStarted, this, [this] {
        ReadProjectOscillator();
        status_->show();
    });
    connect(&session, &CDebugSession::SessionEnded, this, [this] {
        model_->Clear();
        status_->hide();
    });
    // The model is the receiver context, so the connection ends with the model; the stop's first
    // argument is not used.
    connect(&session, &CDebugSession::TargetStopped, model_,
            [this](int, qint64 cycles) { model_->OnStop(cycles); });
    // Retranslate ends by calling Show, so the labels carry their "not yet" texts before any stop
    // arrives.
    Retranslate();
    ReadProjectOscillator();
}

void CStopwatchPane::ReadProjectOscillator() {
    // A negative project value is clamped to 0, which the model turns into its default frequency.
    model_->SetOscillatorHz(static_cast<uint32_t>(std::max(project_.OscillatorHz, 0)));
    // Without the blocker, setValue would call OnOscillatorEdited and write the value straight
    // back into the project.
    const QSignalBlocker quiet(oscillator_);
    oscillator_->setValue(static_cast<int>(model_->OscillatorHz()));
}

// The default is not written, so that a project nobody changed keeps its file.
void CStopwatchPane::OnOscillatorEdited(int hz) {
    // Example: an edit to 4000000 stores 0 and an edit to 8000000 stores 8000000; the model gets
    // the box value either way.
    project_.OscillatorHz =
        static_cast<uint32_t>(hz) == CStopwatchModel::kDefaultOscillatorHz ? 0 : hz;
    model_->SetOscillatorHz(static_cast<uint32_t>(hz));
}

void CStopwatchPane::Show() {
    lap_->setText(model_->LapText());
    total_->setText(model_->TotalText());
    status_->setText(model_->StatusText());
    // The accessible descriptions mirror the visible figures, so a screen reader reads the current
    // values.
    lap_->setAccessibleDescription(lap_->text());
    total_->setAccessibleDescription(total_->text());
}

// The project may have been opened or changed while the pane was hidden.
void CStopwatchPane::showEvent(QShowEvent* event) {
    ReadProjectOscillator();
    QDockWidget::showEvent(event);
}

void CStopwatchPane::changeEvent(QEvent* event) {
    // Qt sends LanguageChange after a translator changes; rebuilding the texts here gives titles
    // and figures in the new language.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDockWidget::changeEvent(event);
}

void CStopwatchPane::Retranslate() {
    setWindowTitle(tr("Stopwatch"));
    lapTitle_->setText(tr("Since the last stop:"));
    totalTitle_->setText(tr("Total since reset:"));
    oscillatorTitle_->setText(tr("&Oscillator:"));
    reset_->setText(tr("&Reset"));
    lap_->setAccessibleName(tr("Cycles since the last stop"));
    total_->setAccessibleName(tr("Cycles since reset"));
    oscillator_->setAccessibleName(tr("Oscillator frequency"));
    reset_->setAccessibleName(tr("Reset the stopwatch total"));
    status_->setAccessibleName(tr("Stopwatch"));
    Show();
}

} // namespace zelt
