// Help -> About: the program's name, version, build and components.
#pragma once

#include <QDialog>

namespace zelt {

class CAboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDialog(QWidget* parent = nullptr);
};

} // namespace zelt
