/*
 * Builds and runs one modal QMessageBox per call and returns the button pressed.
 */
#include "ide/project/ui/CMessageBox.h"

#include <QApplication>

namespace zelt {

QMessageBox::StandardButton CMessageBox::Show(QWidget* parent, const QString& text,
                                              const QString& caption,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::Icon icon) {
    QMessageBox box(parent);
    box.setWindowTitle(caption.isEmpty() ? QApplication::applicationDisplayName() : caption);
    // Windows line ends are reduced to "\n", so each line break is a single character.
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    box.setIcon(icon == QMessageBox::NoIcon ? QMessageBox::Question : icon);
    box.setStandardButtons(buttons);
    // exec returns the StandardButton value of the button pressed.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace zelt
