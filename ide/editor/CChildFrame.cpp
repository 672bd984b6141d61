#include "ide/editor/CChildFrame.h"

#include "ide/editor/CDoc.h"
#include "ide/editor/CSView.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QMessageBox>

namespace zelt {

CChildFrame::CChildFrame(QWidget* parent)
    : QMdiSubWindow(parent), document_(new CDoc(this)), view_(new CSView(document_, this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() & ~Qt::WindowSystemMenuHint);
    setSystemMenu(nullptr);
    setWidget(view_);
    connect(document_, &CDoc::TitleChanged, this, &CChildFrame::UpdateTitle);
    UpdateTitle();
}

void CChildFrame::UpdateTitle()
{
    setWindowTitle(document_->Title() + (document_->IsModified() ? QStringLiteral(" *") : QString()));
    setWindowFilePath(document_->PathName());
}

bool CChildFrame::SaveDocument()
{
    QString error;
    if (document_->IsUntitled()) {
        const QString path = QFileDialog::getSaveFileName(this, tr("Save As"), QString(),
                                                          tr("Assembly file (*.asm *.inc);;All Files (*)"));
        if (path.isEmpty())
            return false;
        if (document_->SaveAs(path, &error))
            return true;
    } else if (document_->Save(&error)) {
        return true;
    }
    QMessageBox::warning(this, tr("Save"), tr("Cannot save %1:\n%2").arg(document_->Title(), error));
    return false;
}

bool CChildFrame::SaveModified()
{
    if (!document_->IsModified())
        return true;
    const auto answer = QMessageBox::question(
        this, tr("Save"), tr("Save changes to %1?").arg(document_->Title()),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::No)
        return true;
    return SaveDocument();
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    if (!SaveModified()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

} // namespace zelt
