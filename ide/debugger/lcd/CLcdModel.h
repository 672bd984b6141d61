// CLcdModel: the LCD/LED simulation apart from any window. It holds the
// chip and its project folder, the segment map read for them (and the
// display-RAM addresses it names), the truth table (the counts, the cells
// and the symbol names), the display file (".lcd") the table is exchanged
// with, the mode (edit or simulation) and the lit state decoded from the
// display-RAM samples.
//
// It exists without a debug session and without its pane: the frame owns it
// and hands it the session's chip and samples; the pane shares it, draws it
// and sends the user's edits here. The last sample is kept in either mode
// and decoded whenever simulation starts or the table is rebuilt, so the
// order of Simu Mode, the run and an import does not matter, and a sample
// that comes while the pane was never shown is not lost. A decoded sample
// tells nobody: a view repaints on its own clock (the pane every 120 ms in
// simulation mode), so a fast stream of samples costs no more paints.
//
// In edit mode (the start) every element is lit and the table, the names
// and the counts can change; in simulation mode they cannot. The counts
// come from Setting.ini ("LcdSetting") when the model is made and go back
// there when it is destroyed. No widgets; GUI thread only.
#pragma once

#include "ide/debugger/lcd/CLcdCellStore.h"
#include "ide/debugger/lcd/CLcdDisplay.h"
#include "ide/debugger/lcd/LcdSettings.h"
#include "ide/debugger/lcd/SegmentMap.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace zelt {

class CSettingIni;

class CLcdModel : public QObject {
    Q_OBJECT
public:
    // The counts of `settingFile` (Setting.ini as loaded), written back to
    // its path when the model goes.
    explicit CLcdModel(const CSettingIni& settingFile, QObject* parent = nullptr);
    // The given counts, written nowhere.
    explicit CLcdModel(const LcdSettings& settings = LcdSettings(), QObject* parent = nullptr);
    ~CLcdModel() override;

    // ---- the chip
    // The installation folder (default: the parent of the program folder),
    // where the segment maps and the installed display files lie.
    void SetInstallationFolder(const QString& folder);
    // The project's processor and folder, set by the debug session. Unless
    // the user chose another display file, the chip's own is imported
    // (ChipDisplayFile); in simulation mode the chip's map is bound again.
    void SetProject(const QString& processor, const QString& projectDirectory);
    const QString& Processor() const { return processor_; }
    const QString& ProjectDirectory() const { return projectDirectory_; }
    // The chip's display file: the project's copy "<chip>.lcd", else the
    // installation's "INC/LCD/<chip>.lcd"; empty when neither exists.
    QString ChipDisplayFile() const;
    // The chip's segment map below the installation's "Cfg/Register/",
    // read when the chip or the installation is set and when new counts
    // switch the LED mode on or off; a missing one binds nothing and names
    // no address.
    QString SegmentMapFile() const;
    // The display-RAM addresses the segment map reads, one per row.
    const std::vector<uint32_t>& DisplayRamAddresses() const { return addresses_; }

    // ---- the truth table
    const LcdSettings& Settings() const { return display_.Settings(); }
    // The cells, inside the grid of the counts.
    const CLcdCellStore& Cells() const { return cells_; }
    // The cell editor's rule (edit mode only): a valid text inside the grid
    // is stored in upper case; false when it is dropped.
    bool SetCell(int com, int seg, const std::string& text);
    // Any text (edit mode only).
    void SetSymbolName(int line, int index, std::string name);
    // New counts (edit mode only): the cells inside both grids and the
    // symbol names in their order stay.
    void ApplySettings(const LcdSettings& settings);

    // ---- the display file
    const QString& DisplayFile() const { return displayFile_; }
    void SetDisplayFile(const QString& path);
    // Reads the display file. A complete file replaces the counts, the cells
    // and the names; one stopped by an invalid line leaves the cells it read
    // up to there. False when the file is missing, refused or stopped, with
    // the reason in `reason` when given.
    bool Import(QString* reason = nullptr);
    // The ".lcd" text of the table, headed in the user's language.
    std::string FileText() const;
    // Writes FileText to `path`; false when the file cannot be written.
    bool ExportTo(const QString& path) const;

    // ---- the mode and the display
    bool IsSimulation() const { return display_.IsSimulation(); }
    void SetSimulation(bool simulation);
    void ToggleMode() { SetSimulation(!IsSimulation()); }
    // A display-RAM sample, one byte per map row: kept, and decoded in
    // simulation mode; no bytes turn everything off.
    void TakeSample(const std::vector<uint8_t>& bytes);
    // "Display Data Reset": everything off until the next sample.
    void ClearDisplay();
    const CLcdDisplay& Display() const { return display_; }

signals:
    // The counts, the cells and the names were replaced (settings, import).
    void Rebuilt();
    void CellChanged(int com, int seg);
    void SymbolNameChanged(int line, int index);
    void ModeChanged();
    void DisplayCleared();
    void DisplayFileChanged();

private:
    void Rebuild(LcdSettings settings, CLcdCellStore cells, const std::vector<std::string>& names);
    void ReadSegmentMap();
    void BindSegmentMap();
    bool ImportChipDisplayFile();
    bool CanEdit() const { return !IsSimulation(); }

    const std::string settingFile_; // empty: nothing written back
    CLcdCellStore cells_;
    CLcdDisplay display_;
    QString installationFolder_;
    QString processor_;
    QString projectDirectory_;
    QString displayFile_;
    QString chipDisplayFile_; // the file SetProject imported, while DisplayFile names it
    std::vector<SegmentRow> map_;
    std::vector<uint32_t> addresses_;
    std::vector<uint8_t> lastSample_;
};

} // namespace zelt
