// One ADC wave pane ("ADC wave" for the first channel, "ADC2 WAVE" for the
// second): takes the session's samples of its channel, records them, plots the
// last 10 seconds and offers Pause, Display All, Clear Wave, Analysis, Save
// Data and Set from its context menu ("AdcPane View").
//
// The pane draws its channel's trace (CAdcTrace: record, pause, settings),
// which CDebuggerData owns and feeds with the session's samples; the plot and
// the three text lines only show it, and the commands change it. Redraws are
// batched on a 40 ms timer, so a fast sample stream costs one repaint per
// tick. The first channel's pane writes the settings back to Setting.ini
// when it is destroyed. CDebuggerData and the pane share the trace; a pane
// made from Setting.ini alone (the tests) has a trace of its own.
// Made when first shown, owned by its dock in the main frame; GUI thread only.
#pragma once

#include "debugdriver/interface/DebugRecords.h"
#include "ide/debugger/adc/AdcSettings.h"
#include "ide/debugger/adc/CAdcRecord.h"
#include "ide/debugger/adc/CAdcTrace.h"
#include "ide/settings/CSettingIni.h"

#include <QDockWidget>

#include <cstdint>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QTimer;

namespace zelt {

class CAdcSetDlg;
class CAdcWavePlot;

class CADCPanebar : public QDockWidget {
    Q_OBJECT
public:
    // Message numbers of the two channels' samples.
    // Captions of the two panes (translated in the context "CADCPanebar").
    static constexpr const char* kAdc1Title = QT_TRANSLATE_NOOP("CADCPanebar", "ADC wave");
    static constexpr const char* kAdc2Title = QT_TRANSLATE_NOOP("CADCPanebar", "ADC2 WAVE");
    // The visible window in ms while recording.
    static constexpr uint32_t kWindowMs = 10000;
    static constexpr int kRefreshMs = 40;

    // `channel` 1 or 2; `settingFile` is Setting.ini as loaded: the pane reads
    // its section from it now and writes the section back to its path when it
    // goes.
    CADCPanebar(int channel, int paneId, const char* title, const CSettingIni& settingFile,
                QWidget* parent = nullptr);
    // Draws `trace`; `settingFile` is where the first channel's settings are
    // written back.
    CADCPanebar(std::shared_ptr<CAdcTrace> trace, int paneId, const char* title,
                std::string settingFile, QWidget* parent = nullptr);
    ~CADCPanebar() override;

    int Channel() const { return trace_->Channel(); }
    CAdcTrace& Trace() const { return *trace_; }
    // One sample of the channel, given to the trace.
    void OnSample(uint32_t intervalMs, uint32_t code) { trace_->Take(intervalMs, code); }
    // What the commands do; the tests call them too.
    void TogglePause();
    void DisplayAll();
    void ClearWave(); // asks first
    void Analyse();
    void SaveData();                      // asks for the file
    bool SaveDataTo(const QString& path); // shows the result
    void RunSettingsDialog();
    void ApplySettings(const AdcSettings& settings);

    bool IsPaused() const { return trace_->IsPaused(); }
    const CAdcRecord& Record() const { return trace_->Record(); }
    const AdcSettings& Settings() const { return trace_->Settings(); }
    CAdcWavePlot* Plot() const { return plot_; }
    CAdcSetDlg* SettingsDialog() const { return dialog_; }
    QString AnalysisText() const;
    QString LiveText() const;
    QString SettingsText() const;
    QMenu* ContextMenu() const { return menu_; }
    // Applies any batched change to the plot and the live line now.
    void Refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    void CreateContent();
    void CreateMenu();
    void OnTraceChange(const CAdcTrace::Change& change);
    void UpdateCommands();
    void ResetPlot();
    void ShowSettingsLine();
    void Retranslate();
    void ShowInformation(const QString& text);

    const std::shared_ptr<CAdcTrace> trace_;
    const char* title_;
    const std::string settingFile_;
    bool dirty_ = false;
    bool liveChanged_ = false;

    CAdcWavePlot* plot_ = nullptr;
    QLabel* analysis_ = nullptr;
    QLabel* settingsLine_ = nullptr;
    QLabel* live_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* pause_ = nullptr;
    QAction* displayAll_ = nullptr;
    QAction* clear_ = nullptr;
    QAction* analyse_ = nullptr;
    QAction* save_ = nullptr;
    QAction* set_ = nullptr;
    QTimer* refresh_ = nullptr;
    CAdcSetDlg* dialog_ = nullptr;
};

} // namespace zelt
