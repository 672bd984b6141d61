/*
 * Builds the dock pane that draws one channel's CAdcTrace. The constructor lays out the three
 * labels and the plot, builds the context menu, the settings dialog and a 40 ms refresh timer, and
 * registers itself as the trace's only observer last. Trace changes arrive in OnTraceChange, which
 * changes the plot's points and ranges at once but only sets dirty_ or liveChanged_. Refresh, on
 * each tick, then repaints and rewrites the live line. Menu commands act on the trace (pause,
 * clear, settings), and the pane follows the change the trace reports back rather than the command
 * itself. On destruction the observer is removed, and the channel 1 pane writes its settings into
 * the file.
 */
#include "ide/debugger/adc/CADCPanebar.h"

#include "common/StringTable.h"
#include "ide/debugger/adc/AdcAnalysis.h"
#include "ide/debugger/adc/AdcConversion.h"
#include "ide/debugger/adc/AdcSampleFile.h"
#include "ide/debugger/adc/CAdcSetDlg.h"
#include "ide/debugger/adc/CAdcWavePlot.h"
#include "ide/settings/CSettingIni.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zelt {

namespace {

// Decodes a string-table entry as UTF-8 for the widgets.
QString Text(int id) {
    return QString::fromUtf8(LoadText(id));
}

// The trace colour of the original look: COLORREF 0xFF0000, that is blue.
const QColor kTraceColour(0, 0, 255);

// "TXT File|*.txt||" as a Qt file filter: "TXT File (*.txt)".
QString FileFilter(const QString& mfcFilter) {
    // Parts are taken in name/pattern pairs. For example, "TXT File|*.txt||" splits to "TXT File"
    // and "*.txt" and gives "TXT File (*.txt)". A last name with no pattern is dropped, and
    // several pairs are joined with ";;".
    const QStringList parts = mfcFilter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]);
    return filters.join(QStringLiteral(";;"));
}

} // namespace

// The settings are read from the loaded file once, here. The new trace has this pane as its only
// owner, and only the file's path is kept for writing back.
CADCPanebar::CADCPanebar(int channel, int paneId, const char* title, const CSettingIni& settingFile,
                         QWidget* parent)
    : CADCPanebar(std::make_shared<CAdcTrace>(channel, ReadAdcSettings(settingFile)), paneId, title,
                  settingFile.Path(), parent) {}

CADCPanebar::CADCPanebar(std::shared_ptr<CAdcTrace> trace, int paneId, const char* title,
                         std::string settingFile, QWidget* parent)
    : QDockWidget(parent), trace_(std::move(trace)), title_(title),
      settingFile_(std::move(settingFile)) {
    // A distinct object name per pane lets QMainWindow::saveState and restoreState tell the docks
    // apart.
    setObjectName(QStringLiteral("Pane%1").arg(paneId));
    CreateContent();
    // CreateMenu must follow CreateContent, because each action is also added to widget(), which
    // CreateContent sets.
    CreateMenu();
    // The dialog starts with a copy of the trace's settings; it must exist before Retranslate,
    // which sets its title.
    dialog_ = new CAdcSetDlg(trace_->Settings(), this);
    refresh_ = new QTimer(this);
    refresh_->setInterval(kRefreshMs);
    connect(refresh_, &QTimer::timeout, this, &CADCPanebar::Refresh);
    refresh_->start();
    ResetPlot();
    ShowSettingsLine();
    Retranslate();
    plot_->update();
    // The observer is registered last, so no trace change reaches a pane that is only partly
    // built.
    trace_->SetObserver([this](const CAdcTrace::Change& change) { OnTraceChange(change); });
}

CADCPanebar::~CADCPanebar() {
    // The trace is shared and may outlive the pane, so it must stop calling into this object.
    trace_->SetObserver(nullptr);
    // Both panes read the one section; the first channel's values are the
    // ones kept, whichever pane the frame happens to destroy last.
    if (Channel() != 1)
        return;
    // The file is loaded again from its path rather than reusing the copy read at construction;
    // only this section is written before saving.
    CSettingIni file(settingFile_);
    file.Load();
    WriteAdcSettings(file, trace_->Settings());
    file.Save();
}

void CADCPanebar::CreateContent() {
    auto* content = new QWidget(this);
    // The content must be able to hold focus, or the pane's widget-with-children shortcuts, such
    // as Space, would never fire.
    content->setFocusPolicy(Qt::StrongFocus);
    // A right click or the menu key opens the pane's context menu.
    content->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(content, &QWidget::customContextMenuRequested, this, [this, content](QPoint at) {
        // menu_ is null until CreateMenu runs, which comes after this connection is made.
        if (menu_)
            menu_->exec(content->mapToGlobal(at));
    });
    content->setAutoFillBackground(true);
    content->setBackgroundRole(QPalette::Base);
    analysis_ = new QLabel(content);
    plot_ = new CAdcWavePlot(content);
    settingsLine_ = new QLabel(content);
    live_ = new QLabel(content);
    live_->setMinimumWidth(300);
    // These placeholder lines stay until the first analysis and the first sample.
    analysis_->setText(QString::fromUtf8(LoadText(text::AdcAnalysisLineInitial)));
    live_->setText(QString::fromUtf8(LoadText(text::AdcLiveLineInitial)));
    for (QLabel* label : {analysis_, settingsLine_, live_})
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(20, 0, 20, 0);
    // The settings line takes the spare width; the live line keeps at least 300 px on the right.
    bottom->addWidget(settingsLine_, 1);
    bottom->addWidget(live_);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 5, 0, 5);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(20, 0, 20, 0);
    top->addWidget(analysis_);
    layout->addLayout(top);
    layout->addWidget(plot_, 1);
    layout->addLayout(bottom);
    setWidget(content);
}

void CADCPanebar::CreateMenu() {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("AdcPane View"));
    // Each action goes into the menu and into the content widget, so its shortcut works while the
    // menu is closed. Its text is set later by Retranslate and UpdateCommands.
    auto add = [this](void (CADCPanebar::*handler)()) {
        QAction* action = menu_->addAction(QString());
        connect(action, &QAction::triggered, this, handler);
        widget()->addAction(action);
        return action;
    };
    pause_ = add(&CADCPanebar::TogglePause);
    menu_->addSeparator();
    displayAll_ = add(&CADCPanebar::DisplayAll);
    clear_ = add(&CADCPanebar::ClearWave);
    menu_->addSeparator();
    analyse_ = add(&CADCPanebar::Analyse);
    save_ = add(&CADCPanebar::SaveData);
    menu_->addSeparator();
    set_ = add(&CADCPanebar::RunSettingsDialog);
    // Keyboard access while the pane has focus.
    pause_->setShortcut(QKeySequence(Qt::Key_Space));
    // Limiting shortcuts to the focused pane keeps the two panes' identical Space keys from
    // clashing.
    for (QAction* action : {pause_, displayAll_, clear_, analyse_, save_, set_})
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // This sets the pause text and the enabled states for the first time.
    UpdateCommands();
}

void CADCPanebar::Retranslate() {
    // title_ is marked with QT_TRANSLATE_NOOP, so it is translated here, at run time, in the
    // context "CADCPanebar".
    setWindowTitle(QCoreApplication::translate("CADCPanebar", title_));
    setAccessibleName(windowTitle());
    widget()->setAccessibleName(windowTitle());
    menu_->setTitle(tr("AdcPane View"));
    menu_->setAccessibleName(menu_->title());
    displayAll_->setText(tr("Display All(&D)"));
    clear_->setText(tr("Clear Wave(&C)"));
    analyse_->setText(tr("Analysis(&A)"));
    save_->setText(tr("Save Data(&V)"));
    set_->setText(tr("Set(&S)"));
    analysis_->setAccessibleName(Text(text::AdcInformationPane));
    plot_->setAccessibleName(Text(text::AdcWavePane));
    live_->setAccessibleName(Text(text::AdcDataPane));
    settingsLine_->setAccessibleName(tr("ADC settings"));
    plot_->SetXLabel(QString::fromUtf8(LoadText(text::AdcTimeAxis)));
    dialog_->setWindowTitle(tr("ADC Setting"));
    UpdateCommands();
    ShowSettingsLine();
}

void CADCPanebar::UpdateCommands() {
    // The four commands that read or change the record are enabled only while paused, so the
    // record cannot grow under them.
    pause_->setText(IsPaused() ? Text(text::RestoreDisplay) : Text(text::PauseDisplay));
    for (QAction* action : {displayAll_, clear_, analyse_, save_})
        action->setEnabled(IsPaused());
}

void CADCPanebar::changeEvent(QEvent* event) {
    // Retranslate needs the menu and actions, which do not exist before CreateMenu.
    if (event->type() == QEvent::LanguageChange && menu_)
        Retranslate();
    QDockWidget::changeEvent(event);
}

// Point and range changes are made at once. Restarted, Cleared and Appended fall through to set
// dirty_, so their repaint waits for Refresh. Full, PauseChanged and SettingsChanged return early
// and update their own widgets.
void CADCPanebar::OnTraceChange(const CAdcTrace::Change& change) {
    const AdcSettings& settings = trace_->Settings();
    switch (change.kind) {
    case CAdcTrace::Change::Restarted:
    case CAdcTrace::Change::Cleared:
        ResetPlot();
        break;
    case CAdcTrace::Change::Appended:
        // Once the time passes 10 s the window slides. For example, elapsed 12500 shows
        // 2500–12500. Before that the range stays 0–10000 from ResetPlot, and the check keeps the
        // unsigned subtraction from wrapping.
        if (change.elapsedMs > kWindowMs)
            plot_->SetRanges(change.elapsedMs - kWindowMs, change.elapsedMs, settings.yMin,
                             settings.yMax);
        plot_->AppendPoint(change.elapsedMs, change.value);
        liveChanged_ = true;
        break;
    case CAdcTrace::Change::Full:
        UpdateCommands();
        ShowInformation(Text(text::WaveRecordFull));
        return;
    case CAdcTrace::Change::PauseChanged:
        UpdateCommands();
        return;
    case CAdcTrace::Change::SettingsChanged:
        plot_->SetRanges(0, kWindowMs, settings.yMin, settings.yMax);
        ShowSettingsLine();
        if (change.unitChanged) {
            // Existing points are rescaled to the new unit. Moving to uV multiplies by 1000 (0.5
            // mV becomes 500 uV), and moving to mV multiplies by 0.001.
            const double factor = settings.yUnit == 1 ? 1000.0 : 0.001;
            for (int i = 0; i < plot_->PointCount(); ++i)
                plot_->SetPointY(i, plot_->PointY(i) * factor);
        }
        plot_->update();
        return;
    }
    dirty_ = true;
}

void CADCPanebar::ResetPlot() {
    plot_->ClearPoints();
    plot_->SetRanges(0, kWindowMs, trace_->Settings().yMin, trace_->Settings().yMax);
    plot_->SetTraceColour(kTraceColour);
}

// Runs on every timer tick. However many samples came since the last tick, it does at most one
// label update and one repaint.
void CADCPanebar::Refresh() {
    if (liveChanged_) {
        // The table's format takes the last code and then the voltage, which is passed as a double
        // because it is a variadic argument.
        live_->setText(QString::asprintf(LoadText(text::AdcLiveLine), trace_->LastCode(),
                                         static_cast<double>(trace_->LastVoltage())));
        liveChanged_ = false;
    }
    if (dirty_) {
        plot_->update();
        dirty_ = false;
    }
}

void CADCPanebar::TogglePause() {
    // The pane's state is not touched here; UpdateCommands runs when the trace reports
    // PauseChanged.
    trace_->SetPaused(!trace_->IsPaused());
}

void CADCPanebar::DisplayAll() {
    // Shows the whole recording, from 0 to its total elapsed time. After a resume, the next sample
    // past 10 s narrows the view to the sliding window again.
    plot_->SetRanges(0, Record().ElapsedMs(), Settings().yMin, Settings().yMax);
    plot_->update();
}

void CADCPanebar::ClearWave() {
    // No is the default button, so pressing Enter keeps the wave.
    const auto answer = QMessageBox::question(this, QApplication::applicationDisplayName(),
                                              Text(text::ConfirmClearWave),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // The trace reports Cleared, and OnTraceChange then empties the plot.
    trace_->Clear();
}

void CADCPanebar::Analyse() {
    const std::optional<AdcAnalysis> analysis = AnalyseRecord(Record(), Settings());
    // With no result from AnalyseRecord, the same "too few points" message as Save Data is shown.
    if (!analysis) {
        ShowInformation(Text(text::TooFewAdcPoints));
        return;
    }
    analysis_->setText(QString::fromStdString(FormatAnalysisLine(*analysis)));
}

void CADCPanebar::SaveData() {
    // A file is written only when the record holds at least kAdcSettlingSamples samples.
    if (Record().Count() < kAdcSettlingSamples) {
        ShowInformation(Text(text::TooFewAdcPoints));
        return;
    }
    // The dialog asks no overwrite question; an empty path means it was cancelled.
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Data"), QString(),
                                                      FileFilter(Text(text::TextFileFilter)),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (!path.isEmpty())
        SaveDataTo(path);
}

bool CADCPanebar::SaveDataTo(const QString& path) {
    std::string error;
    // The writer's reason is shown on its own line under the failure message; the result is
    // returned to the caller as well.
    if (!WriteAdcSampleFile(path.toStdString(), Record(), &error)) {
        ShowInformation(Text(text::SaveFileFailed) + QStringLiteral("\n") +
                        QString::fromStdString(error));
        return false;
    }
    ShowInformation(Text(text::SaveFileDone));
    return true;
}

void CADCPanebar::RunSettingsDialog() {
    // Sampling is paused while the dialog is open, and the earlier pause state is restored whether
    // the dialog was accepted or cancelled.
    const bool wasPaused = IsPaused();
    trace_->SetPaused(true); // no sample is taken while the dialog is open
    // The fields are refilled from the dialog's own copy, so entries left from a cancelled run are
    // discarded.
    dialog_->ShowValues();
    if (dialog_->exec() == QDialog::Accepted)
        ApplySettings(dialog_->Values());
    trace_->SetPaused(wasPaused);
    // Sets the command states again after the pause state has been restored.
    UpdateCommands();
}

void CADCPanebar::ApplySettings(const AdcSettings& settings) {
    // The trace reports SettingsChanged, which rescales the plot and rewrites the settings line.
    trace_->SetSettings(settings);
}

// The unit picks both the axis label and the status format. The arguments must stay in the
// format's order: reference, gain, attenuation (as a double), bits, Y minimum, Y maximum.
void CADCPanebar::ShowSettingsLine() {
    const AdcSettings& settings = trace_->Settings();
    const bool micro = settings.yUnit == 1;
    plot_->SetYLabel(QString::fromUtf8(
        LoadText(micro ? text::AdcVoltAxisMicrovolts : text::AdcVoltAxisMillivolts)));
    const QByteArray format =
        LoadText(micro ? text::AdcStatusMicrovolts : text::AdcStatusMillivolts);
    settingsLine_->setText(QString::asprintf(format.constData(), settings.voltRef, settings.gain,
                                             static_cast<double>(settings.decline), settings.bits,
                                             settings.yMin, settings.yMax));
}

// open() shows the box without blocking. WA_DeleteOnClose frees the box once it is closed, and its
// text doubles as its accessible name.
void CADCPanebar::ShowInformation(const QString& text) {
    // Not modal to the run: samples keep arriving (and are ignored while
    // paused) while the box is open.
    auto* box = new QMessageBox(QMessageBox::Information, QApplication::applicationDisplayName(),
                                text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAccessibleName(text);
    box->open();
}

// Give the current text of the three lines.
QString CADCPanebar::AnalysisText() const {
    return analysis_->text();
}
QString CADCPanebar::LiveText() const {
    return live_->text();
}
QString CADCPanebar::SettingsText() const {
    return settingsLine_->text();
}

} // namespace zelt
