/*
 * Lists reference books with the system's file icons and keeps each book's full path on its item.
 * Both activation and the context menu's Open go to OpenBook, which hands the file to the
 * desktop's default viewer or shows an error box.
 */
#include "ide/shell/CReferencePane.h"

#include "ide/project/ui/CMessageBox.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

namespace zelt {

CReferencePane::CReferencePane(QWidget* parent)
    : QDockWidget(parent), list_(new QListWidget(this)) {
    // A fixed object name with the same number as the reference-books case of PaneIcon.
    setObjectName(QStringLiteral("Pane32792"));
    setWindowTitle(tr("Reference"));
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    setWidget(list_);
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OpenBook(list_->row(item)); });
    connect(list_, &QWidget::customContextMenuRequested, this, &CReferencePane::ShowMenu);
}

void CReferencePane::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Reference"));
    QDockWidget::changeEvent(event);
}

void CReferencePane::SetBooks(const std::vector<Book>& books) {
    list_->clear();
    QFileIconProvider icons;
    for (const Book& book : books) {
        // Items are appended in the order given, so row i is books[i]; the path stored in
        // Qt::UserRole is what OpenBook later opens.
        auto* item = new QListWidgetItem(icons.icon(QFileInfo(book.fullPath)), book.title, list_);
        item->setData(Qt::UserRole, book.fullPath);
        item->setToolTip(book.fullPath);
    }
}

int CReferencePane::BookCount() const {
    return list_->count();
}

bool CReferencePane::OpenBook(int row) {
    QListWidgetItem* item = list_->item(row);
    // A row out of range gives no item, so the call returns false without a message.
    if (!item)
        return false;
    const QString path = item->data(Qt::UserRole).toString();
    // The existence check comes first, so a missing file goes straight to the error box without
    // asking the desktop to open it.
    if (QFileInfo::exists(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return true;
    CMessageBox::Show(this, tr("Open file error") + QStringLiteral("\n") + path, tr("Error"));
    return false;
}

void CReferencePane::ShowMenu(const QPoint& pos) {
    QListWidgetItem* item = list_->itemAt(pos);
    if (!item)
        return;
    QMenu menu(this);
    menu.addAction(tr("&Open"), this, [this, item] { OpenBook(list_->row(item)); });
    menu.exec(list_->viewport()->mapToGlobal(pos));
}

} // namespace zelt
