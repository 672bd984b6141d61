// The main frame's part of the source editor: the hooks through which the
// views reach the frame, the project and the output pane (EditorHost), the
// Find and Replace dialogs, and the "Edit" and "Edit-Debug" context menus.
// The editor's commands themselves are declared in ide/editor/EditorCommands.
#include "ide/editor/NativePath.h"
#include "ide/shell/CFrm.h"

#include "ide/editor/CChildFrame.h"
#include "ide/editor/CDoc.h"
#include "ide/editor/CFindDialog.h"
#include "ide/editor/CSView.h"
#include "ide/editor/EditorHost.h"
#include "ide/project/model/CProjectMan.h"
#include "ide/output/COutputBar.h"
#include "ide/project/ui/CProjectTree.h"

#include <QAction>
#include <QDir>
#include <QStatusBar>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>

namespace zelt {

// Each callback is a lambda that captures this, so the host is usable only while the frame lives.
// The project callbacks call ProjectTree() when they run, not when they are installed, so they
// always see the project that is open at that moment.
void CFrm::InstallEditorHost() {
    EditorHost& host = EditorHost::Current();
    // The pointers come from entry.get() and do not own anything. They belong to the project's
    // file list and are valid only while that list stays unchanged.
    host.projectFiles = [this] {
        std::vector<ProjectFile*> files;
        for (const auto& entry : ProjectTree()->Project().Files())
            files.push_back(entry.get());
        return files;
    };
    host.findProjectFile = [this](const QString& path) {
        return ProjectTree()->Project().FindFile(PathBytes(path));
    };
    // Hands out the project's own breakpoint collection, not a snapshot, so changes made through
    // this pointer change the project.
    host.breakpoints = [this] { return &ProjectTree()->Project().Breakpoints(); };
    // Documents come back in ChildFrames() order, one per child frame.
    host.openDocuments = [this] {
        QList<CDoc*> documents;
        for (CChildFrame* child : ChildFrames())
            documents << child->Document();
        return documents;
    };
    host.openDocument = [this](const QString& path) { return OpenDocumentFile(path); };
    // The loop does not stop at the first match, so if one document is shown by several children
    // the last match ends up active. A document with no child does nothing. activeChild_ is set
    // together with the MDI area so the frame's record agrees with the active subwindow.
    host.activateDocument = [this](CDoc* document) {
        for (CChildFrame* child : ChildFrames())
            if (child->Document() == document) {
                mdiArea_->setActiveSubWindow(child);
                activeChild_ = child;
            }
    };
    host.saveAll = [this] { return SaveAllDocuments(); };
    // The output pane is shown before the list is cleared, so a new search is visible even if the
    // pane was hidden.
    host.clearSearchResults = [this] {
        ShowPane(kOutputPaneId, true);
        OutputBar()->ClearFindResults();
    };
    host.addSearchResult = [this](const QString& row, int start, int end) {
        OutputBar()->AddFindResult(row, start, end);
    };
    // Lets a search freeze repaints of the find list while it adds many rows. Each call with false
    // needs a later call with true, or the list stays frozen.
    host.setSearchResultsUpdating = [this](bool enabled) {
        OutputBar()->FindList()->setUpdatesEnabled(enabled);
    };
    host.addRecentFile = [this](const QString& path) { AddRecentFile(path); };
    host.showContextMenu = [this](const QPoint& pos, bool debugSession) {
        ShowEditContextMenu(pos, debugSession);
    };
}

// Find and Replace each keep one lazily created dialog that is reused. The QPointer becomes null
// if that dialog is destroyed, and the next call then creates a new one. The dialog is given a
// getter rather than a view, so each search reaches whatever view is active then. When no source
// view is active, the dialog starts with an empty string instead of a selection.
void CFrm::ShowFindDialog(bool replace) {
    QPointer<CFindDialog>& dialog = replace ? replaceDialog_ : findDialog_;
    if (!dialog)
        dialog = new CFindDialog(
            replace ? CFindDialog::Mode::Replace : CFindDialog::Mode::Find,
            [this] { return ActiveSourceView(); }, this);
    const CSView* view = ActiveSourceView();
    dialog->Start(view ? view->selectedText() : QString());
}

// Command states are refreshed first so the shared actions show the current enabled and checked
// states. The add helper puts a separator before every group except the first. In a debug session
// the menu starts with the run, jump and breakpoint group, then Undo and Redo.
void CFrm::ShowEditContextMenu(const QPoint& globalPos, bool debugSession) {
    UpdateCommandStates();
    QMenu menu(this);
    menu.setObjectName(debugSession ? QStringLiteral("Edit-Debug") : QStringLiteral("Edit"));
    menu.setAccessibleName(debugSession ? tr("Edit-Debug") : tr("Edit"));
    const auto add = [this, &menu](std::initializer_list<CommandId> ids) {
        if (!menu.isEmpty())
            menu.addSeparator();
        for (CommandId id : ids)
            menu.addAction(Action(id));
    };
    if (debugSession)
        add({CommandId::RunToCursor, CommandId::JumpToCursor, CommandId::ToggleBreakpoint});
    add({CommandId::Undo, CommandId::Redo});
    add({CommandId::Cut, CommandId::Copy, CommandId::Paste, CommandId::SelectAll});
    add({CommandId::SetLineComment, CommandId::UncheckLineComment});
    add({CommandId::GlobalSearch, CommandId::FunctionJump});
    add({CommandId::ToggleBookmark});
    // Added without a separator, so outside a session Toggle Breakpoint shares the bookmark group
    // instead of leading the menu.
    if (!debugSession)
        menu.addAction(Action(CommandId::ToggleBreakpoint));
    // exec blocks until the menu closes. The menu lives on the stack and is destroyed when this
    // method returns.
    menu.exec(globalPos);
}

// An empty note shows nothing. Most encodings get a one-line status message for 15 seconds;
// simplified() folds the blank line into a space. Only RawBytes gets a box, which is modeless and
// deletes itself when closed so editing is not blocked.
void CFrm::ShowEncodingNote(const CDoc* document) {
    const QString note = document->EncodingNote();
    if (note.isEmpty())
        return;
    const QString text =
        QDir::toNativeSeparators(document->PathName()) + QStringLiteral("\n\n") + note;
    if (document->Encoding() != SourceEncoding::RawBytes) {
        statusBar()->showMessage(text.simplified(), 15000);
        return;
    }
    auto* box =
        new QMessageBox(QMessageBox::Information, windowTitle(), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

// Asks each child in order. A false result from SaveModified stops at once and returns false.
// Children answered "no" are remembered, and only after every child has answered are they marked
// unmodified, so a stop partway leaves them still modified and they are asked again next time.
bool CFrm::AskToSaveAllDocuments() {
    QList<CChildFrame*> discarded;
    for (CChildFrame* child : ChildFrames()) {
        bool no = false;
        if (!child->SaveModified(&no))
            return false;
        if (no)
            discarded << child;
    }
    for (CChildFrame* child : discarded)
        child->View()->setModified(false);
    return true;
}

} // namespace zelt
