// Help -> Keyboard Shortcuts Map: every command with its keys.
#pragma once

#include <QDialog>

class QAction;

namespace zelt {

class CKeyboardMapDialog : public QDialog {
    Q_OBJECT
public:
    CKeyboardMapDialog(const QList<QAction*>& actions, QWidget* parent = nullptr);
};

} // namespace zelt
