/*
 * Answers the project lifecycle's questions and messages through Qt dialogs whose parent is the
 * window of the widget given at construction. Message texts have "\r\n" turned into "\n", and the
 * "Description|patterns" filters become Qt filter strings for the open dialog.
 */
#include "ide/project/ui/CProjectQuestions.h"

#include "ide/project/ui/CMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace zelt {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Messages of the system use "\r\n"; a message box wants "\n".
QString MessageText(const std::string& text) {
    return Q(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

QString CProjectQuestions::QtFilter(const std::string& filter) {
    // Parts pair up as a description and its patterns. Semicolons become spaces, and a last part
    // with no pair is dropped. "Source|*.asm;*.inc" gives "Source (*.asm *.inc)", and filters are
    // joined by ";;".
    const QStringList parts = Q(filter).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(
            parts[i], QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return filters.join(QStringLiteral(";;"));
}

// The icon is ignored. Only Yes returns true, so closing the box answers no.
bool CProjectQuestions::AskYesNo(const std::string& text, Icon) {
    return CMessageBox::Show(parent_->window(), MessageText(text), QString(),
                             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void CProjectQuestions::ShowMessage(const std::string& text, const std::string& caption,
                                    Icon icon) {
    QMessageBox box(parent_->window());
    // An empty caption falls back to the application's display name.
    box.setWindowTitle(caption.empty() ? QApplication::applicationDisplayName() : Q(caption));
    box.setText(MessageText(text));
    switch (icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    box.exec();
}

std::string CProjectQuestions::ChooseOpenFile(const std::string& title, const std::string& filter) {
    // The dialog starts in the process's current directory; a cancel returns an empty string.
    return QFileDialog::getOpenFileName(parent_->window(), Q(title), QDir::currentPath(),
                                        QtFilter(filter))
        .toStdString();
}

} // namespace zelt
