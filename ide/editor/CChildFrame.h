// The frame of one source editor inside the main window's tabbed document
// area. It owns its document and view, always shows itself maximised and has
// no system menu. Closing asks to save a modified document. GUI thread only.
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

    // Asks to save when the document is modified; false when the user cancels
    // or the save fails.
    bool SaveModified();
    // Saves the document, asking for a name when it has none; false on failure or cancel.
    bool SaveDocument();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateTitle();

    CDoc* document_;
    CSView* view_;
};

} // namespace zelt
