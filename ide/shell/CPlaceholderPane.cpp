/*
 * Makes an empty dock with a fixed object name ("Pane" plus the identifier), an icon and a
 * translated caption. The caption is retranslated on each language change from the untranslated
 * title kept in title_.
 */
#include "ide/shell/CPlaceholderPane.h"

#include "ide/shell/ShellIcons.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace zelt {

CPlaceholderPane::CPlaceholderPane(int paneId, const char* title, QWidget* parent)
    : QDockWidget(parent), title_(title) {
    setObjectName(QStringLiteral("Pane%1").arg(paneId));
    setWindowTitle(QCoreApplication::translate("CPlaceholderPane", title_));
    setWindowIcon(PaneIcon(paneId));
    auto* content = new QWidget(this);
    // The empty content paints in the Base role, like an empty view.
    content->setAutoFillBackground(true);
    content->setBackgroundRole(QPalette::Base);
    setWidget(content);
}

void CPlaceholderPane::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(QCoreApplication::translate("CPlaceholderPane", title_));
    QDockWidget::changeEvent(event);
}

} // namespace zelt
