// Window -> Window...: the open documents, to activate, save or close them.
#pragma once

#include <QDialog>

class QListWidget;

namespace zelt {

class CFrm;

class CWindowListDialog : public QDialog {
    Q_OBJECT
public:
    explicit CWindowListDialog(CFrm* frame);

private:
    void Fill();
    void ForSelected(const std::function<void(class CChildFrame*)>& action);

    CFrm* frame_;
    QListWidget* list_;
};

} // namespace zelt
