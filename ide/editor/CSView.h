// The view of one source document: a Scintilla control with the assembler
// lexer, the line-number margin and the error-line marker that message
// navigation places. GUI thread only; owned by its CChildFrame.
#pragma once

#include <Qsci/qsciscintilla.h>

namespace zelt {

class CDoc;

class CSView : public QsciScintilla {
    Q_OBJECT
public:
    explicit CSView(CDoc* document, QWidget* parent = nullptr);

    CDoc* GetDocument() const { return document_; }

    // Replaces the text without leaving an undo step or a modified flag.
    void SetDocumentText(const QString& text);

    // Moves the error-line marker to the 0-based `line`; with `scroll` the line
    // is brought into view and selected.
    void ShowErrorLine(int line, bool scroll);
    // Line of the error-line marker, -1 when there is none.
    int ErrorLine() const;

    // Puts the line-comment prefix "; " in front of every selected line, or
    // removes a leading ";" (and one blank after it) from each.
    void CommentLines(bool comment);

    // Applies a view hint (ViewHints.h).
    void OnUpdate(int hint);

private:
    void ApplyOptions();
    void UpdateLineNumberMargin();

    CDoc* document_;
    int errorMarker_ = -1;
};

} // namespace zelt
