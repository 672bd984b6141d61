// The "Breakpoints" dialog: every project file with breakpoints and, under
// it, its breakpoints with their line and hit count; check boxes and the
// buttons enable, disable and delete them, the hit-count box changes the
// selected one's hit count (1 to 999999), Go To shows its line. It edits
// the project's breakpoint model and follows it: a change made elsewhere
// while it is open (a document opened by Go To drops a breakpoint on a blank
// line) is shown at once. Modal, GUI thread.
#pragma once

#include "ide/project/model/CBreakpointModel.h"

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zelt {

class CProjectMan;

class CBreakpointsDialog : public QDialog {
    Q_OBJECT
public:
    CBreakpointsDialog(CProjectMan& project, QWidget* parent = nullptr);

    // True when the dialog changed a breakpoint.
    bool Changed() const { return changed_; }
    QTreeWidget* Tree() const { return tree_; }
    QLineEdit* HitCountEdit() const { return hitCount_; }
    QPushButton* Button(const QString& objectName) const;

    // The dialog's actions, as the buttons run them.
    void EnableSelected(bool enable);
    void EnableAll(bool enable);
    void DeleteSelected();
    // Asks first; true when everything was removed.
    bool RemoveAll();
    void GoToSelected();
    // A hit count for the selected breakpoint; false (nothing stored) outside 1..999999.
    bool SetHitCount(const QString& text);

signals:
    void GoTo(const QString& file, int line);

public slots:
    void reject() override;

private:
    void Fill();
    void UpdateButtons();
    void SetItemEnabled(QTreeWidgetItem* item, bool enable);
    void RenewItem(QTreeWidgetItem* item);
    void OnItemChanged(QTreeWidgetItem* item, int column);
    std::string PathOf(QTreeWidgetItem* item) const;
    const BreakpointRecord* RecordOf(QTreeWidgetItem* item) const;
    bool CheckHitCountBeforeClose();

    CProjectMan& project_;
    CBreakpointModel& breakpoints_;
    CBreakpointModel::Subscription watch_;
    QTreeWidget* tree_;
    QLineEdit* hitCount_;
    QList<QPushButton*> selectionButtons_;
    bool changed_ = false;
    bool filling_ = false;
    bool editing_ = false; // the model's news are the dialog's own
};

} // namespace zelt
