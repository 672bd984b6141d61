#include "ide/shell/dialogs/CWindowListDialog.h"

#include "ide/editor/CChildFrame.h"
#include "ide/editor/CDoc.h"
#include "ide/shell/CFrm.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelt {

// Lists the frame's child windows by title or native path and applies Activate, Save or Close to
// the selected rows. Each row stores a pointer to its child frame. ForSelected turns the selection
// into guarded pointers before running an action. Save and Close refill the list afterwards,
// because titles, paths and the set of windows may have changed.
CWindowListDialog::CWindowListDialog(CFrm* frame)
    : QDialog(frame), frame_(frame), list_(new QListWidget) {
    setWindowTitle(tr("Window List"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* activate = new QPushButton(tr("&Activate"));
    auto* save = new QPushButton(tr("&Save"));
    auto* close = new QPushButton(tr("&Close Window"));
    connect(activate, &QPushButton::clicked, this, [this] {
        // With several rows selected, each child becomes active in turn, and the last one handled
        // stays active.
        ForSelected(
            [this](CChildFrame* child) { frame_->DocumentArea()->setActiveSubWindow(child); });
        accept();
    });
    // A double click runs the same handler as Activate, which also closes the dialog with accept.
    connect(list_, &QListWidget::itemDoubleClicked, activate, &QPushButton::click);
    connect(save, &QPushButton::clicked, this, [this] {
        ForSelected([](CChildFrame* child) { child->SaveDocument(); });
        Fill();
    });
    connect(close, &QPushButton::clicked, this, [this] {
        ForSelected([](CChildFrame* child) { child->close(); });
        Fill();
    });
    auto* side = new QVBoxLayout;
    side->addWidget(activate);
    side->addWidget(save);
    side->addWidget(close);
    side->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    side->addWidget(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(side);
    Fill();
    resize(520, 320);
}

void CWindowListDialog::Fill() {
    list_->clear();
    for (CChildFrame* child : frame_->ChildFrames()) {
        const CDoc* document = child->Document();
        auto* item = new QListWidgetItem(document->IsUntitled()
                                             ? document->Title()
                                             : QDir::toNativeSeparators(document->PathName()),
                                         list_);
        // The child is stored as a QObject* so that ForSelected can recover it with qobject_cast.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(child)));
    }
    if (list_->count() > 0)
        list_->setCurrentRow(0);
}

void CWindowListDialog::ForSelected(const std::function<void(CChildFrame*)>& action) {
    // All pointers are collected before any action runs, because an action may close windows or
    // refill the list. Each is held as a QPointer, so a child destroyed meanwhile reads as null
    // and is skipped.
    QList<QPointer<CChildFrame>> children;
    for (QListWidgetItem* item : list_->selectedItems())
        children << qobject_cast<CChildFrame*>(item->data(Qt::UserRole).value<QObject*>());
    for (const QPointer<CChildFrame>& child : children)
        if (child)
            action(child);
}

} // namespace zelt
