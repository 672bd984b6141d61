// One ADC wave pane ("ADC wave" for the first channel, "ADC2 WAVE" for the
// second): takes the session's samples of its channel, records them, plots the
// last 10 seconds and offers Pause, Display All, Clear Wave, Analysis, Save
// Data and Set from its context menu ("AdcPane View").
//
// The session hands each sample to OnSample on the GUI thread. The
// record and the settings are the models; the plot and the three text lines
// only show them. Redraws are batched on a 40 ms timer, so a fast sample
// stream costs one repaint per tick. Settings are read from Setting.ini when
// the pane is created; the first channel's pane writes them back when it is
// destroyed.
// Owned by the main frame; GUI thread only.
#pragma once

#include "debugdriver/interface/DebugRecords.h"
#include "ide/debugger/adc/AdcSettings.h"
#include "ide/debugger/adc/CAdcRecord.h"
#include "ide/debugger/adc/CSettingIni.h"

#include <QDockWidget>

#include <cstdint>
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
    ~CADCPanebar() override;

    int Channel() const { return channel_; }
    // One sample of the channel; a gap longer than the record's 16 bits is
    // kept as the longest interval (cut to 16 bits it could read as 0 and
    // restart the recording).
    void OnSample(uint32_t intervalMs, uint32_t code);
    // What the commands do; the tests call them too.
    void TogglePause();
    void DisplayAll();
    void ClearWave(); // asks first
    void Analyse();
    void SaveData();                      // asks for the file
    bool SaveDataTo(const QString& path); // shows the result
    void RunSettingsDialog();
    void ApplySettings(const AdcSettings& settings);

    bool IsPaused() const { return paused_; }
    const CAdcRecord& Record() const { return record_; }
    const AdcSettings& Settings() const { return settings_; }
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
    void UpdateCommands();
    void StartRecording();
    void ResetPlot();
    void ShowSettingsLine();
    void Retranslate();
    void ShowInformation(const QString& text);

    const int channel_;
    const char* title_;
    const std::string settingFile_;
    AdcSettings settings_;
    CAdcRecord record_;
    bool paused_ = false;
    bool dirty_ = false;
    uint32_t lastCode_ = 0;
    float lastVoltage_ = 0;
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
