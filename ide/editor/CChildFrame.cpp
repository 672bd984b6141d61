/*
 * Hosts one CDoc and its CSView in an MDI sub-window that deletes itself when closed, and holds
 * the dialogs around saving. SaveModified asks Yes, No or Cancel and falls through to
 * SaveDocument, which sends an untitled document to SaveDocumentAs. The dialog form of
 * SaveDocumentAs picks a path and hands it to the path form. That form normalises the name,
 * refuses a path another open document holds, asks before overwriting, and only then calls
 * CDoc::SaveAs. closeEvent runs SaveModified first and ignores the close when it returns false,
 * while the title, file path and tooltip follow the document through TitleChanged.
 */
#include "ide/editor/CChildFrame.h"

#include "common/StringTable.h"
#include "ide/editor/CDoc.h"
#include "ide/editor/CSView.h"
#include "ide/editor/EditorHost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace zelt {
namespace {

// A numbered text with its "%s" filled, its line ends and padding as a
// message box wants them.
QString Message(int id, const QString& argument = QString()) {
    QString text = QString::fromUtf8(LoadText(id));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const int at = text.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        text.replace(at, 2, argument);
    QStringList lines = text.split(QLatin1Char('\n'));
    // Each line is trimmed, so indentation and trailing blanks in the stored text do not show in
    // the box.
    for (QString& line : lines)
        line = line.trimmed();
    return lines.join(QLatin1Char('\n')).trimmed();
}

// "Assembly file|*.asm;*.inc|All Files|*.*|" as a Qt file-dialog filter.
QString DialogFilter(const QString& pairs) {
    // Example: "Assembly file|*.asm;*.inc|All Files|*.*|" splits into four parts and gives
    // "Assembly file (*.asm *.inc);;All Files (*.*)"; a last part that has no pattern after it is
    // dropped.
    const QStringList parts = pairs.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(
            parts[i], QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return filters.join(QStringLiteral(";;"));
}

} // namespace

CChildFrame::CChildFrame(QWidget* parent)
    : QMdiSubWindow(parent), document_(new CDoc(this)), view_(new CSView(document_, this)) {
    // The document and view are parented to this frame, so deleting the frame on close takes them
    // with it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Both the window flag and the system menu are removed, so the sub-window offers no system
    // menu.
    setWindowFlags(windowFlags() & ~Qt::WindowSystemMenuHint);
    setSystemMenu(nullptr);
    setWidget(view_);
    connect(document_, &CDoc::TitleChanged, this, &CChildFrame::UpdateTitle);
    UpdateTitle();
}

void CChildFrame::UpdateTitle() {
    // The document tab reads "&" as a mnemonic; doubled, a name shows as it is.
    QString title = document_->Title();
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    setWindowTitle(title);
    setWindowFilePath(document_->PathName());
    setToolTip(QDir::toNativeSeparators(document_->PathName()));
    // The accessible name uses the real title, with single ampersands, because only the visible
    // tab text reads them as mnemonics.
    setAccessibleName(document_->Title());
}

void CChildFrame::ShowSaveError(const QString& error) {
    QString text = QString::fromUtf8(LoadText(text::CallFailed))
                       .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The CallFailed text takes two "%s" markers: the first is filled with the operation name, the
    // second with the error text.
    const int first = text.indexOf(QStringLiteral("%s"));
    if (first >= 0)
        text.replace(first, 2, QStringLiteral("SaveDocument"));
    const int second = text.indexOf(QStringLiteral("%s"));
    if (second >= 0)
        text.replace(second, 2, error);
    QMessageBox::warning(this, QApplication::applicationDisplayName(), text.trimmed());
}

bool CChildFrame::SaveDocument() {
    if (document_->IsUntitled())
        return SaveDocumentAs();
    QString error;
    if (document_->Save(&error))
        return true;
    ShowSaveError(error);
    return false;
}

QString CChildFrame::SaveAsName(const QString& chosenPath) {
    // A name typed with a dot has its extension, even an empty one ("test.").
    QString path = chosenPath;
    // The dot is looked for in the file name only, before trailing dots are removed, so a dot in a
    // folder name does not count. Example: "notes" gives "notes.asm", "notes." gives "notes", and
    // "a.inc" stays as it is.
    const bool hasDot = QFileInfo(path).fileName().contains(QLatin1Char('.'));
    while (path.endsWith(QLatin1Char('.')))
        path.chop(1);
    if (!hasDot)
        path += QStringLiteral(".asm");
    return path;
}

bool CChildFrame::SaveDocumentAs() {
    // The dialog opens in the document's own folder, or in the current directory for an untitled
    // document.
    const QString folder = document_->IsUntitled()
                               ? QDir::currentPath()
                               : QFileInfo(document_->PathName()).absolutePath();
    QFileDialog dialog(this, Message(text::SaveAs), folder,
                       DialogFilter(QString::fromUtf8(LoadText(text::AssemblyFileFilter))));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The questions of Save As are this frame's own (the name may still change).
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!document_->IsUntitled())
        dialog.selectFile(QFileInfo(document_->PathName()).fileName());
    // A cancelled dialog, or one that returns no file, saves nothing and reports false.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return SaveDocumentAs(dialog.selectedFiles().constFirst());
}

bool CChildFrame::SaveDocumentAs(const QString& chosenPath) {
    // The name is settled first, so that the questions are about the file
    // that will be written.
    const QString path = QFileInfo(SaveAsName(chosenPath)).absoluteFilePath();
    // Without an openDocuments callback there is no list to compare against, so the clash check is
    // skipped.
    if (const auto& openDocuments = EditorHost::Current().openDocuments) {
        for (const CDoc* other : openDocuments()) {
            if (other != document_ && other->PathName() == path) {
                QMessageBox::warning(this, QApplication::applicationDisplayName(),
                                     Message(text::SaveAsFileOpen, QDir::toNativeSeparators(path)));
                return false;
            }
        }
    }
    // Saving to the document's own path asks nothing; a different file that already exists needs
    // an explicit Yes, and No is the default button.
    if (path != document_->PathName() && QFileInfo::exists(path) &&
        QMessageBox::question(this, QApplication::applicationDisplayName(),
                              Message(text::ConfirmOverwriteFile, QDir::toNativeSeparators(path)),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return false;
    QString error;
    if (document_->SaveAs(path, &error))
        return true;
    ShowSaveError(error);
    return false;
}

bool CChildFrame::SaveModified(bool* discarded) {
    if (discarded)
        *discarded = false;
    if (!document_->IsModified())
        return true;
    // An untitled document is named by its title, with the trailing "*" that marks it modified
    // removed.
    QString name = document_->PathName();
    if (name.isEmpty()) {
        name = document_->Title();
        if (name.endsWith(QLatin1Char('*')))
            name.chop(1);
    }
    const auto answer = QMessageBox::question(
        this, QApplication::applicationDisplayName(),
        Message(text::ConfirmSaveModified, QDir::toNativeSeparators(name)),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::No) {
        if (discarded)
            *discarded = true;
        return true;
    }
    // Yes saves; a failed or cancelled Save As makes this false, and that keeps the frame open.
    return SaveDocument();
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    bool discarded = false;
    if (!SaveModified(&discarded)) {
        event->ignore();
        return;
    }
    // After No, the view's modified flag is cleared so the document reports unmodified while the
    // frame is torn down.
    if (discarded)
        view_->setModified(false);
    // Detaching before the base close lets the document store its markers into the project entry
    // while the view still exists.
    document_->DetachProjectEntry();
    QMdiSubWindow::closeEvent(event);
}

} // namespace zelt
