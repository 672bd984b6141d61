// Tool -> Customize: shows or hides toolbars, creates and deletes user-defined
// toolbars (at most 10) and puts commands on them. Works directly on the
// frame's toolbars; the frame saves them with its layout.
#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QToolBar;

namespace zelt {

class CFrm;

class CCustomizeDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxUserToolBars = 10;
    static constexpr int kMaxUserTools = 10;

    explicit CCustomizeDialog(CFrm* frame);

private:
    void FillToolBars();
    QToolBar* SelectedToolBar() const;
    void NewToolBar();
    void DeleteToolBar();
    void AddCommand();
    void RemoveCommand();
    void FillButtons();
    QWidget* CreateToolsPage();
    void ShowTool(int row);
    void StoreTools();

    CFrm* frame_;
    QListWidget* toolBars_;
    QListWidget* commands_;
    QListWidget* buttons_;
    QListWidget* tools_ = nullptr;
    QLineEdit* toolName_ = nullptr;
    QLineEdit* toolProgram_ = nullptr;
    QLineEdit* toolArguments_ = nullptr;
};

} // namespace zelt
