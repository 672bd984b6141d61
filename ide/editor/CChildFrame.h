// The frame of one source editor inside the main window's tabbed document
// area. It owns its document and view, always shows itself maximised and has
// no system menu. It carries the questions of saving: Save As with its naming
// rules and refusals, and the question when a modified document closes.
// GUI thread only.
#pragma once

#include <QMdiSubWindow>

namespace zelt {

class CDoc;
class CSView;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr);

    CDoc* Document() const { return document_; }
    CSView* View() const { return view_; }

    // Asks to save when the document is modified (Yes, No, Cancel); false on
    // Cancel or when the save fails. With No, `discarded` (when given) is
    // set and the document stays modified until the caller closes it.
    bool SaveModified(bool* discarded = nullptr);
    // Save: Save As for a new document, else the file when modified.
    bool SaveDocument();
    // Save As with the file dialog.
    bool SaveDocumentAs();
    // Save As to a chosen path: the name gets its extension, a path another
    // document has is refused, an existing file needs a Yes.
    bool SaveDocumentAs(const QString& chosenPath);

    // The Save As name of a chosen path: trailing dots removed, ".asm" added
    // to a name typed without any dot.
    static QString SaveAsName(const QString& chosenPath);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateTitle();
    void ShowSaveError(const QString& error);

    CDoc* document_;
    CSView* view_;
};

} // namespace zelt
