// The "LCD/LED simu" pane: the drawing of the display, the truth table and
// the settings dialog. In edit mode (the start) the drawing shows every
// element lit and the table, the symbol names and the settings can be
// changed; in simulation mode the drawing follows the display-RAM samples
// that the session hands to OnData, decoded into the state table at once
// and repainted every 120 ms. The context menu ("Lcd/LedPane View") switches
// the mode and opens the settings.
//
// The segment map is read from the installation's Cfg/Register/ for the
// project's processor when simulation starts. Counts are read from Setting.ini when
// the pane is created and written back when it is destroyed.
// Owned by the main frame; GUI thread only.
#pragma once

#include "ide/settings/CSettingIni.h"
#include "ide/debugger/lcd/CLcdCellStore.h"
#include "ide/debugger/lcd/CLcdDisplay.h"
#include "ide/debugger/lcd/LcdSettings.h"

#include <QDockWidget>

#include <memory>
#include <string>

class QAction;
class QMenu;
class QTimer;

namespace zelt {

class CLCDGraph;
class CLCDTable;

class CLCDPanebar : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kRepaintMs = 120;
    static constexpr const char* kTitle = QT_TRANSLATE_NOOP("CLCDPanebar", "LCD/LED simu");

    // `settingFile` is Setting.ini as loaded: the pane reads its section from
    // it now and writes the section back to its path when it goes.
    CLCDPanebar(int paneId, const char* title, const CSettingIni& settingFile,
                QWidget* parent = nullptr);
    ~CLCDPanebar() override;

    // The project's processor and folder, for the segment map file and the
    // file dialogs; set by the debug session. Unless the user chose another
    // display file, the chip's own is imported (ChipDisplayFile).
    void SetProject(const QString& processor, const QString& projectDirectory);
    // The chip's display file: the project's copy "<chip>.lcd", else the
    // installation's "INC/LCD/<chip>.lcd"; empty when neither exists.
    QString ChipDisplayFile() const;
    // The installation folder (default: the parent of the program folder).
    void SetInstallationFolder(const QString& folder);

    void ToggleMode();
    bool IsSimulation() const { return display_->IsSimulation(); }
    // The settings dialog (edit mode only).
    void RunSettingsDialog();
    // What the dialog's OK does: keep the cells inside both grids and the
    // symbol names in their order, and rebuild for the new counts.
    void ApplySettings(const LcdSettings& settings);

    // A display-RAM sample: decoded unless in edit mode or while an update
    // runs; the last one is kept and shown when simulation mode starts, so
    // the order of Simu Mode, the run and an import does not matter.
    void OnData(const uint8_t* bytes, size_t count);
    // The display-RAM addresses the segment map reads, one per row.
    std::vector<uint32_t> DisplayRamAddresses() const;

    const LcdSettings& Settings() const { return settings_; }
    const CLcdDisplay& Display() const { return *display_; }
    CLCDGraph* Graph() const { return graph_; }
    CLCDTable* Table() const { return table_; }
    QMenu* ContextMenu() const { return menu_; }
    QString SegmentMapFile() const;
    int RepaintCount() const { return repaints_; }

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateContent();
    void CreateMenu();
    void Rebuild(const LcdSettings& settings, const CLcdCellStore& cells,
                 const std::vector<std::string>& names);
    void RebuildAfterImport();
    void CollectNames();
    void ClearDisplay();
    void PlaceWindows();
    void Retranslate();
    void Repaint();
    void ImportChipDisplayFile();

    const char* title_;
    const std::string settingFile_;
    LcdSettings settings_;
    CLcdCellStore cells_;
    std::unique_ptr<CLcdDisplay> display_;
    bool updating_ = false;
    int repaints_ = 0;
    QString processor_;
    QString projectDirectory_;
    QString installationFolder_;
    QString chipDisplayFile_; // the file SetProject imported, while the path box holds it
    std::vector<uint8_t> lastData_;

    QWidget* canvas_ = nullptr;
    CLCDGraph* graph_ = nullptr;
    CLCDTable* table_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* mode_ = nullptr;
    QAction* set_ = nullptr;
    QTimer* repaint_ = nullptr;
};

} // namespace zelt
