// The view of one source document: a Scintilla control set up for the
// assembler (lexer and keywords, styles, margins, folding), the seven
// markers of bookmarks, breakpoints and the debugger's lines, the reactions
// to the view hints (ViewHints.h), line comments, Global Search and Function
// Jump. The markers are the truth: the bookmark and breakpoint maps are read
// from them, so they follow the lines as text is edited.
//
// Owned by its CChildFrame; refers to its document (CDoc), the main frame
// through EditorHost and the debug session through EditorDebugLink. GUI
// thread only.
#pragma once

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
    // How ToggleBreakpoint reads the line: its present markers (Toggle), or
    // as if it had none or an enabled breakpoint (a restore).
    enum class BreakpointState { Toggle, None, Enabled };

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

    void ToggleBreakpoint(int line, BreakpointState state);
    // Line -> line of every bookmark; line -> enabled of every breakpoint.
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

    // Tells the debug session (and BreakpointsChanged) that the breakpoints
    // must be sent again before the next run.
    void NotifyBreakpointsChanged();

    // Selects [start, end) (byte positions) and shows it.
    void SelectRange(int start, int end);

signals:
    // A marker of a breakpoint was added, removed, enabled or disabled.
    void BreakpointsChanged();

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
    void RemoveAllBreakpoints();
    void DisableAllBreakpoints();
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
};

} // namespace zelt
