// Tool -> Customize: shows or hides toolbars, creates and deletes user-defined
// toolbars (at most 10) and puts commands on them. Works directly on the
// frame's toolbars; the frame saves them with its layout.
#pragma once

#include <QDialog>

class QListWidget;
class QToolBar;

namespace zelt {

class CFrm;

class CCustomizeDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxUserToolBars = 10;

    explicit CCustomizeDialog(CFrm* frame);

private:
    void FillToolBars();
    QToolBar* SelectedToolBar() const;
    void NewToolBar();
    void DeleteToolBar();
    void AddCommand();
    void RemoveCommand();
    void FillButtons();

    CFrm* frame_;
    QListWidget* toolBars_;
    QListWidget* commands_;
    QListWidget* buttons_;
};

} // namespace zelt
