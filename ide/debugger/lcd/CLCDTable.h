// The truth table of the LCD/LED pane: a grid with one row per COM line and
// one column per SEG line (in LED mode "LED-"/"LED+"), each cell listing the
// display elements lit by that pixel; below it the path of a ".lcd" file,
// "...", "Import", "Output" and "Display Data Reset".
//
// It shows the LCD model's table and display file and sends the user's
// edits to the model: a cell edited with a double-click (edit mode only) is
// checked by the model when the edit ends, and an invalid text is dropped;
// the buttons import, export and clear through the model. It follows the
// model's cells, display file and mode by itself, its counts when the pane
// tells it (FollowModel). Owned by the pane; GUI thread only.
#pragma once

#include <QWidget>

#include <string>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zelt {

class CLcdModel;

class CLCDTable : public QWidget {
    Q_OBJECT
public:
    CLCDTable(CLcdModel& model, QWidget* parent = nullptr);

    // Rows, columns, headers and cells for the model's counts.
    void FollowModel();
    int GridHeight() const;

    // The cell of COM `com`, SEG `seg` as the grid shows it ("" outside it).
    std::string CellText(int com, int seg) const;
    // What the cell editor does when an edit ends.
    bool CommitCellText(int com, int seg, const QString& text);

    QTableWidget* Grid() const { return grid_; }
    QPushButton* BrowseButton() const { return browse_; }
    QPushButton* ImportButton() const { return import_; }
    QPushButton* ExportButton() const { return export_; }
    QPushButton* ResetButton() const { return reset_; }
    QLineEdit* PathBox() const { return path_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void ShowCell(int com, int seg);
    void FollowMode();
    void Browse();
    // The Import button: imports and tells the user when nothing or only part was taken.
    void ImportAndReport();
    void Export();
    void Retranslate();
    void LayOut();

    CLcdModel& model_;
    QTableWidget* grid_;
    QLineEdit* path_;
    QPushButton* browse_;
    QPushButton* import_;
    QPushButton* export_;
    QPushButton* reset_;
};

} // namespace zelt
