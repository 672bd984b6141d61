// The view of one source document: a Scintilla control set up for the
// assembler (lexer and keywords, styles, margins, folding), the seven
// markers of bookmarks, breakpoints and the debugger's lines, the reactions
// to the view hints (ViewHints.h), line comments, Global Search and Function
// Jump. Bookmarks are markers only and follow the lines by themselves. The
// breakpoint markers are drawn from the breakpoint model (CBreakpointModel,
// through EditorHost): F9 and margin clicks change the model, the view draws
// whatever it holds for its document, and when edited text moves the markers
// the view tells the model their new lines.
//
// Owned by its CChildFrame; refers to its document (CDoc), the main frame
// through EditorHost and the debug session through EditorDebugLink. GUI
// thread only.
#pragma once

#include "ide/project/model/CBreakpointModel.h"

#include <Qsci/qsciscintilla.h>

#include <map>

namespace zelt {

class CDoc;

class CSView : public QsciScintilla {
    Q_OBJECT
public:
    enum Marker {
        kBookmarkMarker = 0,
        kBreakpointMarker = 1,
        kDisabledBreakpointMarker = 2,
        kErrorLineMarker = 3,
        kCurrentLineMarker = 4,
        kTraceMarker = 5,
        kCodeLineMarker = 6,
    };
    explicit CSView(CDoc* document, QWidget* parent = nullptr);

    CDoc* GetDocument() const { return document_; }

    // The control's bytes (UTF-8, NUL bytes included), replaced without an
    // undo step or a modified flag, and read back.
    void SetDocumentBytes(const QByteArray& utf8);
    QByteArray DocumentBytes() const;

    // Line numbers are 0-based.
    void GotoLine(int line);
    void ShowCurrentLine(int line, bool scroll, bool remove);
    void ShowErrorLine(int line, bool scroll, bool remove = false);
    void MarkTraceLine(int line, bool add);
    int ErrorLine() const { return errorLine_; }
    int CurrentLine() const { return currentLine_; }

    // None -> enabled -> disabled -> none in the model; a blank line takes none.
    void ToggleBreakpoint(int line);
    // Line -> line of every bookmark; line -> enabled of every breakpoint
    // marker as drawn.
    std::map<int, int> Bookmarks() const;
    std::map<int, bool> Breakpoints() const;
    bool HasMarker(int line, Marker marker) const;
    QList<int> LinesWithMarker(Marker marker) const;

    void SetBookmark(int line, bool on);
    void ToggleBookmark();
    void NextBookmark();
    void PreviousBookmark();
    void DeleteAllBookmarks();
    bool HasBookmarks() const;
    bool CaretLineHasBookmark() const;

    // Line comments with the prefix "; ", one undo step; removing also takes
    // a bare ";" (see CommentLines in the .cpp).
    void CommentLines(bool add);

    // The selection without blanks at its ends; the text of Global Search
    // and Function Jump.
    QString TrimmedSelection() const;
    void GlobalSearch(const QString& text);
    // True when the label `text` + ":" was found and selected (possibly in
    // another document); otherwise tells the user.
    bool FunctionJump(const QString& text);

    bool WordWrap() const { return wordWrap_; }
    void ToggleWordWrap();

    // Applies a view hint (ViewHints.h), bit by bit in kHintOrder.
    void OnUpdate(int hint);
    void RefreshCodeLineMarkers();

    // Draws the breakpoint markers of the document from the model.
    void DrawBreakpoints();

    // Selects [start, end) (byte positions) and shows it.
    void SelectRange(int start, int end);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void SetUpControl();
    void SetUpLexerAndStyles();
    void SetUpMargins();
    void DefineMarkers();
    void ApplyHintBit(int bit);
    void UpdateLineNumberMargin();
    CBreakpointModel& BreakpointStore() const;
    std::string BreakpointPath() const;
    void FollowMovedBreakpoints();
    void DropBreakpointsOnBlankLines();
    void CollectIntoProject();
    void RestoreFromProject();
    void OnMarginClicked(int margin, int line, Qt::KeyboardModifiers modifiers);
    void OnUiUpdated();
    void MoveLineMarker(int* rememberedLine, Marker marker, int line, bool scroll, bool remove,
                        bool caretAtEnd);
    void SelectLine(int line, bool caretAtEnd);
    int LineLength(int line) const;
    bool LineIsBlank(int line) const;

    CDoc* document_;
    int errorLine_ = -1;
    int currentLine_ = -1;
    bool wordWrap_ = false;
    // Each drawn breakpoint marker's handle and the model line it shows.
    std::map<int, int> breakpointHandles_;
    // True while the whole text is replaced: the markers' moves then mean nothing.
    bool replacingText_ = false;
    // True while the model hears of moves the markers have already made.
    bool followingLines_ = false;
    CBreakpointModel::Subscription breakpointWatch_;
};

} // namespace zelt
