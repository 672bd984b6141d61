// The application's message boxes. As every message box of the IDE goes
// through this one place, a box whose caller names no icon shows the
// question mark. GUI thread only.
#pragma once

#include <QMessageBox>

namespace zelt {

class CMessageBox {
public:
    // Shows `text` ("\r\n" line ends allowed) and returns the button chosen.
    // An empty caption means the application's title.
    static QMessageBox::StandardButton Show(QWidget* parent, const QString& text,
                                            const QString& caption = QString(),
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::Icon icon = QMessageBox::NoIcon);
};

} // namespace zelt
