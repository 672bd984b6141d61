// The content of the "RAM Window" pane: "Address(HEX):" with the start
// address edit above the byte grid (a view of the session's CMemoryModel),
// and the pane's context menu: Update, Auto Update, bytes shown, columns,
// base and "Save memory to file". The start address and the byte count are
// global settings. GUI thread; owned by its dock.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QTableView;

namespace zelt {

class CDebugSession;
class CGlobalSettings;
class CMemoryModel;

class CMemoryPane : public QWidget {
    Q_OBJECT
public:
    CMemoryPane(CDebugSession& session, CMemoryModel& model, CGlobalSettings& settings,
                QWidget* parent = nullptr);

    QTableView* Grid() const { return grid_; }
    QLineEdit* AddressEdit() const { return address_; }
    void FillContextMenu(QMenu& menu);
    // Appends the shown block to `path`; false (and a red message) when it cannot be written.
    bool SaveToFile(const QString& path);
    // Lays the grid's columns out for the model's base.
    void ResizeColumns();

protected:
    void changeEvent(QEvent* event) override;

private:
    void ShowContextMenu(const QPoint& position);
    void OnAddressEdited(const QString& text);
    void SetByteCount(int bytes);
    void Retranslate();

    CDebugSession& session_;
    CMemoryModel& model_;
    CGlobalSettings& settings_;
    QLabel* label_;
    QLineEdit* address_;
    QTableView* grid_;
};

} // namespace zelt
