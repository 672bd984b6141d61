// The truth table of the LCD/LED pane: a grid with one row per COM line and
// one column per SEG line (in LED mode "LED-"/"LED+"), each cell listing the
// display elements lit by that pixel; below it the path of a ".lcd" file,
// "...", "Import", "Output" and "Display Data Reset".
//
// Cells are edited with a double-click (edit mode only) and checked when the
// edit ends: an invalid text is dropped. Import reads the file into the
// table's own cell store and name list and then asks the pane to rebuild
// (WM_LCD_REBUILD); export first asks the pane for the symbol names
// (WM_LCD_COLLECT_NAMES). Owned by the pane; GUI thread only.
#pragma once

#include "ide/debugger/lcd/CLcdCellStore.h"
#include "ide/debugger/lcd/LcdFile.h"
#include "ide/debugger/lcd/LcdSettings.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zelt {

class CLCDTable : public QWidget {
    Q_OBJECT
public:
    // `pane` receives the table's window messages.
    CLCDTable(QObject* pane, QWidget* parent = nullptr);

    // Rows, columns and headers for `settings`; `digitTotal`/`symbolTotal`
    // bound the references the cell editor accepts.
    void Configure(const LcdSettings& settings);
    int GridHeight() const;

    // The cell of COM `com`, SEG `seg` as the grid shows it ("" outside it).
    std::string CellText(int com, int seg) const;
    void SetCellText(int com, int seg, const std::string& text);
    CLcdCellStore GridCells() const;
    void ShowCells(const CLcdCellStore& cells);

    // The cell editor's rule: stores the upper-case text when it is valid.
    bool CommitCellText(int com, int seg, const QString& text);

    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return readOnly_; }

    QString PathText() const;
    void SetPathText(const QString& path);
    void SetProjectDirectory(const QString& folder) { projectDirectory_ = folder; }

    // The counts the table was built for; a complete import replaces them.
    const LcdSettings& Settings() const { return settings_; }
    // The store and names that import filled and export writes.
    CLcdCellStore& Cells() { return cells_; }
    LcdNames& Names() { return names_; }

    // Import from the path box; false when the file is missing or refused, or an invalid
    // line stopped it, with the reason in `reason` when given.
    bool Import(QString* reason = nullptr);
    // Export to `path` without asking; false when the file cannot be written.
    bool ExportTo(const QString& path);

    QTableWidget* Grid() const { return grid_; }
    QPushButton* BrowseButton() const { return browse_; }
    QPushButton* ImportButton() const { return import_; }
    QPushButton* ExportButton() const { return export_; }
    QPushButton* ResetButton() const { return reset_; }
    QLineEdit* PathBox() const { return path_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void Browse();
    // The Import button: imports and tells the user when nothing or only part was taken.
    void ImportAndReport();
    void Export();
    void Retranslate();
    void LayOut();

    QObject* pane_;
    LcdSettings settings_;
    CLcdCellStore cells_;
    LcdNames names_;
    bool readOnly_ = false;
    QString projectDirectory_;
    QTableWidget* grid_;
    QLineEdit* path_;
    QPushButton* browse_;
    QPushButton* import_;
    QPushButton* export_;
    QPushButton* reset_;
};

} // namespace zelt
