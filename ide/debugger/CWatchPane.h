// The content of the "Watch Window" pane: one tab "Watch1" holding the watch
// grid (a view of the session's CWatchModel), its context menu (Update, Auto
// Update, the four bases) and the keys of the grid (Enter edits, Delete
// removes a row, a double-click below the last row adds one). The column
// widths are kept in the profile. GUI thread; owned by its dock.
#pragma once

#include <QWidget>

class QTabWidget;
class QTableView;

namespace zelt {

class CDebugSession;
class CWatchModel;

class CWatchPane : public QWidget {
    Q_OBJECT
public:
    CWatchPane(CDebugSession& session, CWatchModel& model, QWidget* parent = nullptr);
    ~CWatchPane() override;

    QTableView* Grid() const { return grid_; }
    QTabWidget* Tabs() const { return tabs_; }
    // The context menu as it would open now (tests read its items).
    void FillContextMenu(class QMenu& menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ShowContextMenu(const QPoint& position);
    void Retranslate();
    void SaveColumnWidths() const;

    CDebugSession& session_;
    CWatchModel& model_;
    QTabWidget* tabs_;
    QTableView* grid_;
};

} // namespace zelt
