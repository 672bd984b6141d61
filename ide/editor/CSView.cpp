/*
 * Builds the editor view of one source document on a Scintilla control and keeps its markers in
 * step with the rest of the program. The constructor sets up the control in a fixed order
 * (control, lexer and styles, margins, font hint, markers) and only then attaches the view to its
 * document. Breakpoint markers are drawn from the breakpoint model. Model changes reach the view
 * through a subscription, and line moves made by edits go back to the model through SCN_MODIFIED.
 * The replacingText_ and followingLines_ flags keep those two paths from feeding each other.
 * Debugger line markers, bookmarks, line comments and view-hint handling work directly on
 * Scintilla markers and the selection.
 */
#include "ide/editor/CSView.h"

#include "ide/editor/CDoc.h"
#include "ide/editor/CEditorOptions.h"
#include "ide/editor/CProjectSearch.h"
#include "ide/editor/EditorDebugLink.h"
#include "ide/editor/EditorHost.h"
#include "ide/editor/ViewHints.h"
#include "ide/project/model/ProjectFile.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QUrl>

namespace zelt {
namespace {

// Instructions and directives in one list, so that both take the keyword
// style; "config" twice and the trailing blank are as the list was given.
constexpr const char* kAssemblerKeywords =
    "addwf addwfc andwf addlw andlw clrf setf decf comf decfsz incf incfsz iorwf movf movwf rlcf "
    "rrcf "
    "rlncf rrncf subwf subwfb swapf tstfsz xorwf bcf bsf btfsc btfss btg rcall bra nop nop0 nop1 "
    "retfie "
    "retlw return sleep clrwdt reset iorlw movlw sublw xorlw tblrd tblwt bc bn bnc bnn bnov bnz "
    "bov bz "
    "call cpfseq cpfsgt cpfslt daw dcfsnz goto infsnz lfsr movff movlb mullw mulwf negf pop push "
    "subfwb "
    "badram config idlocs maxram maxrom banksel config cblock code code_pack constant data db "
    "define dw "
    "else end endc endif endm endw equ error errorlevel extern exitm expand fill global idata if "
    "ifdef "
    "ifndef include list local macro messg noexpand nolist org page processor radix res set space "
    "subtitle title udata udata_acs undefine variable while ";

// Characters Scintilla treats as part of a word, so a name such as "loop_1" or "a.b" counts as one
// word for word-wise moves and selection.
constexpr const char* kWordCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._";
// CommentLines inserts this prefix; its byte length, 2, is the shift it applies to the selection
// ends.
constexpr const char* kCommentPrefix = "; ";

// Margin 1 shows only the seven Marker values, never the fold markers.
constexpr int kMarkerMarginMask = 0x7F; // markers 0 to 6
// Bits 25 to 31, the numbers of Scintilla's SC_MARKNUM_FOLDER markers; the cast keeps the unsigned
// constant's bit pattern in an int.
constexpr int kFoldMarginMask = static_cast<int>(0xFE000000u);
// The fold margin width is set once in SetUpMargins; the marker margin width is set only when the
// kMarkerMargin hint is applied.
constexpr int kMarkerMarginWidth = 20; // pixels
constexpr int kFoldMarginWidth = 16;   // pixels

QColor Rgb(int r, int g, int b) {
    return QColor(r, g, b);
}

// One row of the DefineMarkers table: the marker number, its Scintilla symbol, the outline colour
// (fore) and the fill colour (back).
struct MarkerDef {
    int number;
    int symbol;
    QColor outline;
    QColor fill;
};

// The first visible line and the lines on screen when the code-line markers
// were last refreshed; one pair for the whole program.
struct ScreenLines {
    // -1 matches no real line or count, so the first OnUiUpdated of the program always refreshes.
    int first = -1;
    int count = -1;
};
// A function-local static, so every view compares against the same last pair.
ScreenLines& LastScreenLines() {
    static ScreenLines lines;
    return lines;
}

// How far a selection end at `position` moves when `delta` bytes are
// inserted (positive) or removed (negative) at `changedAt`. An insertion at
// the end itself moves it only when `followInsert` (the selection's own
// start stays before a prefix put in front of its first line).
long ShiftOf(long changedAt, long delta, long position, bool followInsert) {
    // Example: changedAt 10, delta 2 gives 2 for position 15 and 0 for position 5. Position 10
    // gets 2 only with followInsert.
    if (delta > 0)
        return changedAt < position || (followInsert && changedAt == position) ? delta : 0;
    // A removal at or after the position leaves it where it is.
    if (changedAt >= position)
        return 0;
    // A removal before the position pulls it back by the removed length, but never past changedAt.
    // Removing 2 bytes at 10 moves 15 to 13 and moves 11 to 10.
    return -std::min(-delta, position - changedAt);
}

} // namespace

// The control must be fully configured before AttachView, so that the document meets a ready view.
CSView::CSView(CDoc* document, QWidget* parent) : QsciScintilla(parent), document_(document) {
    setObjectName(QStringLiteral("SourceView"));
    setAccessibleName(tr("Source editor"));
    SetUpControl();
    SetUpLexerAndStyles();
    SetUpMargins();
    OnUpdate(ViewHint::kFontChanged);
    DefineMarkers();
    connect(this, &QsciScintilla::marginClicked, this, &CSView::OnMarginClicked);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int, const char*, int, int linesAdded) {
                // Only edits that add or remove lines can move markers across lines. During
                // SetDocumentBytes the clear and append would report every marker as moved, so
                // those moves are ignored and DrawBreakpoints redraws afterwards.
                if (linesAdded != 0 && !replacingText_)
                    FollowMovedBreakpoints();
            });
    // An empty path is taken as a change for every document. While FollowMovedBreakpoints reports
    // moves, the markers already stand where the model puts them, so no redraw is done.
    breakpointWatch_ = BreakpointStore().Subscribe([this](const std::string& path) {
        if (!followingLines_ && (path.empty() || path == BreakpointPath()))
            DrawBreakpoints();
    });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { OnUiUpdated(); });
    // Only local files are opened, and only when the host supplies openDocument; other dropped
    // URLs are ignored.
    connect(this, &QsciScintillaBase::SCN_URIDROPPED, this, [](const QUrl& url) {
        if (url.isLocalFile() && EditorHost::Current().openDocument)
            EditorHost::Current().openDocument(url.toLocalFile());
    });
    // The document learns of the view last, once the control is set up.
    document->AttachView(this);
}

// ---- set-up ---------------------------------------------------------------

void CSView::SetUpControl() {
    // Drag and drop events of a scroll area arrive at its viewport, so both widgets must accept
    // drops.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // The control always holds UTF-8; files in GBK are converted on the way
    // in and out (SourceEncoding), since the control draws no other code page.
    setUtf8(true);
    // New line ends typed or pasted into the control are CR LF.
    setEolMode(QsciScintilla::EolWindows);
    SendScintilla(SCI_SETCARETPERIOD, 500);
    SendScintilla(SCI_SETCARETWIDTH, 2);
    SendScintilla(SCI_SETCARETFORE, Rgb(0, 0, 250));
    SendScintilla(SCI_SETCARETLINEVISIBLE, 1);
    SendScintilla(SCI_SETCARETLINEBACK, Rgb(255, 255, 0));
    // Tab pressed within indentation indents to the next tab stop instead of inserting a tab
    // character at the caret.
    SendScintilla(SCI_SETTABINDENTS, 1);
    SendScintilla(SCI_SETINDENTATIONGUIDES, SC_IV_LOOKBOTH);
}

void CSView::SetUpLexerAndStyles() {
    SendScintilla(SCI_SETLEXER, SCLEX_ASM);
    SendScintilla(SCI_SETKEYWORDS, 0UL, kAssemblerKeywords);
    SendScintilla(SCI_SETWORDCHARS, 0UL, kWordCharacters);

    const CEditorOptions& options = CEditorOptions::Current();
    // Uses the system fixed font unless the options name a face. The size comes from the options
    // when it is at least 1, otherwise from the font's own point size.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!options.fontFace.isEmpty())
        font.setFamily(options.fontFace);
    SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, Rgb(0, 0, 0));
    SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, Rgb(255, 255, 255));
    SendScintilla(SCI_STYLESETFONT, STYLE_DEFAULT, font.family().toUtf8().constData());
    SendScintilla(SCI_STYLESETSIZE, STYLE_DEFAULT,
                  options.fontSize >= 1 ? options.fontSize : font.pointSize());
    // Copies STYLE_DEFAULT into every style, so it must follow the default settings and precede
    // the per-style colours; styles missing from the table below keep black on white.
    SendScintilla(SCI_STYLECLEARALL);

    const struct {
        int style;
        QColor colour;
    } colours[] = {
        {0, Rgb(0, 0, 0)},        {1, Rgb(0, 128, 0)},      {2, Rgb(240, 0, 240)},
        {3, Rgb(128, 128, 128)},  {15, Rgb(128, 128, 128)}, {17, Rgb(128, 128, 128)},
        {18, Rgb(128, 128, 128)}, {4, Rgb(128, 0, 128)},    {5, Rgb(0, 0, 0)},
        {6, Rgb(0, 0, 240)},      {9, Rgb(128, 0, 0)},      {10, Rgb(128, 128, 0)},
        {11, Rgb(0, 0, 0)},
    };
    // Each listed lexer style gets its own foreground and a white background.
    for (const auto& [style, colour] : colours) {
        SendScintilla(SCI_STYLESETFORE, style, colour);
        SendScintilla(SCI_STYLESETBACK, style, Rgb(255, 255, 255));
    }
}

void CSView::SetUpMargins() {
    // Margin 0 shows line numbers and, with mask 0, no markers. Its width is set by
    // UpdateLineNumberMargin, and margin 1's width by the kMarkerMargin hint.
    SendScintilla(SCI_SETMARGINTYPEN, 0, SC_MARGIN_NUMBER);
    SendScintilla(SCI_SETMARGINMASKN, 0, 0L);
    SendScintilla(SCI_SETMARGINTYPEN, 1, SC_MARGIN_SYMBOL);
    SendScintilla(SCI_SETMARGINMASKN, 1, kMarkerMarginMask);
    // Margins 1 and 2 report clicks to OnMarginClicked. Folding on a click is done there, since
    // SC_AUTOMATICFOLD_CLICK is not set.
    SendScintilla(SCI_SETMARGINSENSITIVEN, 1, 1);
    SendScintilla(SCI_SETMARGINTYPEN, 2, SC_MARGIN_SYMBOL);
    SendScintilla(SCI_SETMARGINMASKN, 2, kFoldMarginMask);
    SendScintilla(SCI_SETMARGINWIDTHN, 2, kFoldMarginWidth);
    SendScintilla(SCI_SETMARGINSENSITIVEN, 2, 1);
    // The lexer computes fold levels only when the "fold" property is set; without it margin 2
    // stays empty.
    SendScintilla(SCI_SETPROPERTY, "fold", "1");
    SendScintilla(SCI_SETAUTOMATICFOLD, SC_AUTOMATICFOLD_SHOW | SC_AUTOMATICFOLD_CHANGE);
}

void CSView::DefineMarkers() {
    const QColor black = Rgb(0, 0, 0);
    const QColor white = Rgb(255, 255, 255);
    // The fold marker rows whose symbol is SC_MARK_EMPTY draw nothing, so only open and closed
    // fold headers show a minus or a plus.
    const MarkerDef markers[] = {
        {kBookmarkMarker, SC_MARK_ROUNDRECT, black, Rgb(0, 255, 255)},
        {kBreakpointMarker, SC_MARK_CIRCLE, black, Rgb(120, 0, 0)},
        {kDisabledBreakpointMarker, SC_MARK_CIRCLE, black, Rgb(150, 150, 150)},
        {kErrorLineMarker, SC_MARK_ARROWS, Rgb(255, 0, 0), Rgb(255, 0, 0)},
        {kCurrentLineMarker, SC_MARK_ARROW, Rgb(0, 150, 0), Rgb(0, 150, 0)},
        {kTraceMarker, SC_MARK_VLINE, Rgb(0, 100, 0), Rgb(0, 100, 0)},
        {kCodeLineMarker, SC_MARK_MINUS, Rgb(100, 100, 100), white},
        {SC_MARKNUM_FOLDEROPEN, SC_MARK_MINUS, white, Rgb(0, 0, 255)},
        {SC_MARKNUM_FOLDER, SC_MARK_PLUS, white, black},
        {SC_MARKNUM_FOLDERSUB, SC_MARK_EMPTY, white, black},
        {SC_MARKNUM_FOLDERTAIL, SC_MARK_EMPTY, white, black},
        {SC_MARKNUM_FOLDERMIDTAIL, SC_MARK_EMPTY, white, black},
        {SC_MARKNUM_FOLDEROPENMID, SC_MARK_EMPTY, white, black},
        {SC_MARKNUM_FOLDEREND, SC_MARK_EMPTY, white, black},
    };
    for (const MarkerDef& marker : markers) {
        SendScintilla(SCI_MARKERDEFINE, marker.number, marker.symbol);
        SendScintilla(SCI_MARKERSETFORE, marker.number, marker.outline);
        SendScintilla(SCI_MARKERSETBACK, marker.number, marker.fill);
    }
    SendScintilla(SCI_MARKERSETALPHA, kCodeLineMarker, 4);
}

// ---- text -----------------------------------------------------------------

void CSView::SetDocumentBytes(const QByteArray& utf8) {
    // Scintilla refuses to change a read-only document, so read-only is lifted for the replacement
    // and then restored.
    const bool wasReadOnly = isReadOnly();
    setReadOnly(false);
    replacingText_ = true;
    SendScintilla(SCI_CLEARALL);
    // With its length, so that a NUL byte is text like any other.
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
    replacingText_ = false;
    // Emptying the undo buffer and setting the save point make the load neither undoable nor a
    // modification.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0L);
    setReadOnly(wasReadOnly);
    // Clearing the text removed every marker and left breakpointHandles_ stale, so the breakpoints
    // are drawn again.
    DrawBreakpoints();
}

QByteArray CSView::DocumentBytes() const {
    const long length = SendScintilla(SCI_GETLENGTH);
    // SCI_GETCHARACTERPOINTER gives the text as one contiguous buffer. It is copied with the
    // length so that NUL bytes survive; a null pointer yields an empty array.
    const auto* bytes = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return bytes ? QByteArray(bytes, static_cast<qsizetype>(length)) : QByteArray();
}

// Byte count of the line without its line end, so an empty line gives 0.
int CSView::LineLength(int line) const {
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    return static_cast<int>(end - start);
}

bool CSView::LineIsBlank(int line) const {
    // Lines outside the document count as blank, so ToggleBreakpoint refuses them and
    // DropBreakpointsOnBlankLines removes breakpoints standing there.
    if (line < 0 || line >= lines())
        return true;
    return text(line).trimmed().isEmpty();
}

// ---- line markers of other components -------------------------------------

void CSView::SelectLine(int line, bool caretAtEnd) {
    // SCI_SETSEL takes the anchor first. With caretAtEnd the caret ends up at the line end,
    // otherwise at its start. Ensuring visibility first unfolds the line; SCI_SCROLLCARET then
    // brings the caret on screen.
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    SendScintilla(SCI_ENSUREVISIBLEENFORCEPOLICY, line);
    if (caretAtEnd)
        SendScintilla(SCI_SETSEL, start, end);
    else
        SendScintilla(SCI_SETSEL, end, start);
    SendScintilla(SCI_SCROLLCARET);
}

void CSView::GotoLine(int line) {
    if (line < 0 || line >= lines())
        return;
    SelectLine(line, false);
}

void CSView::MoveLineMarker(int* rememberedLine, Marker marker, int line, bool scroll, bool remove,
                            bool caretAtEnd) {
    if (*rememberedLine >= 0)
        SendScintilla(SCI_MARKERDELETE, *rememberedLine, marker);
    if (remove) {
        SendScintilla(SCI_MARKERDELETE, line, marker);
        *rememberedLine = -1;
        return;
    }
    // An out-of-range line leaves no marker and forgets the remembered line.
    if (line < 0 || line >= lines()) {
        *rememberedLine = -1;
        return;
    }
    SendScintilla(SCI_MARKERADD, line, marker);
    if (scroll)
        SelectLine(line, caretAtEnd);
    *rememberedLine = line;
}

void CSView::ShowCurrentLine(int line, bool scroll, bool remove) {
    // Passes scroll false so that no line is selected. SCI_GOTOLINE then puts the caret at the
    // line's start and scrolls, but only when the marker was placed.
    MoveLineMarker(&currentLine_, kCurrentLineMarker, line, false, remove, false);
    if (scroll && !remove && currentLine_ >= 0) {
        SendScintilla(SCI_ENSUREVISIBLEENFORCEPOLICY, line);
        SendScintilla(SCI_GOTOLINE, line);
    }
}

void CSView::ShowErrorLine(int line, bool scroll, bool remove) {
    // The assembler reports a missing last line end at a line past the end.
    if (line >= lines())
        line = lines() - 1;
    MoveLineMarker(&errorLine_, kErrorLineMarker, line, scroll, remove, true);
    if (scroll && !remove)
        setFocus();
}

// Unlike the error and current lines, any number of trace markers can stand at once; the
// kClearTraceMarkers hint removes them all.
void CSView::MarkTraceLine(int line, bool add) {
    if (line < 0 || line >= lines())
        return;
    SendScintilla(add ? SCI_MARKERADD : SCI_MARKERDELETE, line, kTraceMarker);
}

// ---- breakpoints and bookmarks ---------------------------------------------

bool CSView::HasMarker(int line, Marker marker) const {
    // SCI_MARKERGET returns the line's markers as a bit mask, with bit n for marker n.
    return (SendScintilla(SCI_MARKERGET, line) & (1 << marker)) != 0;
}

QList<int> CSView::LinesWithMarker(Marker marker) const {
    QList<int> found;
    // SCI_MARKERNEXT returns the first line at or after its start that bears a marker in the mask,
    // or -1 when there is none, so the list comes out in ascending order.
    for (long line = SendScintilla(SCI_MARKERNEXT, 0L, 1L << marker); line >= 0;
         line = SendScintilla(SCI_MARKERNEXT, line + 1, 1L << marker))
        found << static_cast<int>(line);
    return found;
}

CBreakpointModel& CSView::BreakpointStore() const {
    // The host's model is used when the host supplies the accessor; otherwise a function-static
    // model is shared by all views without a frame.
    if (const auto& model = EditorHost::Current().breakpoints)
        return *model();
    // A view without a frame (the tests) keeps its breakpoints in a model of its own kind.
    static CBreakpointModel alone;
    return alone;
}

std::string CSView::BreakpointPath() const {
    return document_->BreakpointPath();
}

void CSView::ToggleBreakpoint(int line) {
    if (LineIsBlank(line))
        return;
    // Nothing is drawn here; the model's change reaches DrawBreakpoints through the subscription
    // made in the constructor.
    BreakpointStore().Toggle(BreakpointPath(), line);
}

void CSView::DrawBreakpoints() {
    SendScintilla(SCI_MARKERDELETEALL, kBreakpointMarker);
    SendScintilla(SCI_MARKERDELETEALL, kDisabledBreakpointMarker);
    breakpointHandles_.clear();
    // One marker per model record of this document. A line at or past the end gets no marker and
    // no handle, so it is not followed when text moves.
    for (const auto& [line, record] : BreakpointStore().Of(BreakpointPath())) {
        const Marker marker = record.enabled ? kBreakpointMarker : kDisabledBreakpointMarker;
        // SCI_MARKERADD returns -1 when it adds nothing, and such a marker is not recorded.
        const long handle = line < lines() ? SendScintilla(SCI_MARKERADD, line, marker) : -1;
        if (handle >= 0)
            breakpointHandles_[static_cast<int>(handle)] = line;
    }
}

// Scintilla has moved the markers with the lines (a deleted line's marker
// joins the line before it); the model learns where each went.
void CSView::FollowMovedBreakpoints() {
    std::vector<std::pair<int, int>> moves;
    // SCI_MARKERLINEFROMHANDLE gives a marker's current line, or -1 once the marker is gone.
    // Example: a breakpoint at 12 with two lines inserted above yields the pair (12, 14). A
    // vanished marker's pair has -1, and its handle is dropped.
    for (auto it = breakpointHandles_.begin(); it != breakpointHandles_.end();) {
        const int now = static_cast<int>(SendScintilla(SCI_MARKERLINEFROMHANDLE, it->first));
        if (now != it->second)
            moves.emplace_back(it->second, now);
        it->second = now;
        it = now < 0 ? breakpointHandles_.erase(it) : std::next(it);
    }
    if (moves.empty())
        return;
    // The markers already stand where the model now puts them: no drawing
    // inside Scintilla's own notice; when two joined on one line, one drawing
    // once the edit is over.
    followingLines_ = true;
    BreakpointStore().MoveLines(BreakpointPath(), moves);
    followingLines_ = false;
    if (BreakpointStore().Of(BreakpointPath()).size() != breakpointHandles_.size())
        QMetaObject::invokeMethod(this, &CSView::DrawBreakpoints, Qt::QueuedConnection);
}

void CSView::DropBreakpointsOnBlankLines() {
    // The blank lines are collected first, so the model is not changed while its records are
    // walked.
    std::vector<int> blank;
    for (const auto& [line, record] : BreakpointStore().Of(BreakpointPath()))
        if (LineIsBlank(line))
            blank.push_back(line);
    for (int line : blank)
        BreakpointStore().Remove(BreakpointPath(), line);
}

std::map<int, bool> CSView::Breakpoints() const {
    std::map<int, bool> breakpoints;
    // Read from the markers as drawn, not from the model. Enabled markers are read second, so a
    // line bearing both kinds reports true.
    for (int line : LinesWithMarker(kDisabledBreakpointMarker))
        breakpoints[line] = false;
    for (int line : LinesWithMarker(kBreakpointMarker))
        breakpoints[line] = true;
    return breakpoints;
}

std::map<int, int> CSView::Bookmarks() const {
    // Each bookmark line maps to itself, the form kept in ProjectFile::Bookmarks.
    std::map<int, int> bookmarks;
    for (int line : LinesWithMarker(kBookmarkMarker))
        bookmarks[line] = line;
    return bookmarks;
}

void CSView::SetBookmark(int line, bool on) {
    if (line < 0 || line >= lines())
        return;
    SendScintilla(on ? SCI_MARKERADD : SCI_MARKERDELETE, line, kBookmarkMarker);
}

bool CSView::HasBookmarks() const {
    return SendScintilla(SCI_MARKERNEXT, 0L, 1L << kBookmarkMarker) >= 0;
}

bool CSView::CaretLineHasBookmark() const {
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    return HasMarker(line, kBookmarkMarker);
}

void CSView::ToggleBookmark() {
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    SetBookmark(line, !HasMarker(line, kBookmarkMarker));
}

void CSView::NextBookmark() {
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    // Searches from the line after the caret and wraps to the top. Example: caret on 7 with
    // bookmarks at 2 and 5 finds nothing from 8, then 2 from 0.
    long next = SendScintilla(SCI_MARKERNEXT, line + 1, 1L << kBookmarkMarker);
    if (next < 0)
        next = SendScintilla(SCI_MARKERNEXT, 0L, 1L << kBookmarkMarker);
    if (next >= 0)
        GotoLine(static_cast<int>(next));
}

void CSView::PreviousBookmark() {
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    long previous =
        line > 0 ? SendScintilla(SCI_MARKERPREVIOUS, line - 1, 1L << kBookmarkMarker) : -1;
    if (previous < 0)
        previous = SendScintilla(SCI_MARKERPREVIOUS, lines() - 1, 1L << kBookmarkMarker);
    if (previous >= 0)
        GotoLine(static_cast<int>(previous));
}

void CSView::DeleteAllBookmarks() {
    SendScintilla(SCI_MARKERDELETEALL, kBookmarkMarker);
}

void CSView::CollectIntoProject() {
    // Only bookmarks are stored in the project entry; breakpoints stay in the model.
    if (ProjectFile* entry = document_->ProjectEntry())
        entry->Bookmarks = Bookmarks();
}

void CSView::RestoreFromProject() {
    const ProjectFile* entry = document_->ProjectEntry();
    if (!entry)
        return;
    // Breakpoints that now fall on blank or out-of-range lines are removed before drawing. The
    // view's bookmarks are then replaced by the project's set.
    DropBreakpointsOnBlankLines();
    DrawBreakpoints();
    DeleteAllBookmarks();
    for (const auto& [line, unused] : entry->Bookmarks)
        SetBookmark(line, true);
}

// ---- line comments --------------------------------------------------------

// The prefix "; " is written; removing takes the first ";" of a line when only
// blanks and tabs stand before it, with the one blank after it when that blank
// is followed by more text, so that lines commented here or by hand (";")
// come back as they were.
void CSView::CommentLines(bool add) {
    long anchor = SendScintilla(SCI_GETANCHOR);
    long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long selStart = std::min(anchor, caret);
    const long selEnd = std::max(anchor, caret);
    const int firstLine = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, selStart));
    int lastLine = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, selEnd));
    // A selection ending at the very start of a line, as when whole lines are dragged over, leaves
    // that line out.
    if (lastLine > firstLine && SendScintilla(SCI_POSITIONFROMLINE, lastLine) == selEnd)
        --lastLine;

    const int prefixLength = static_cast<int>(qstrlen(kCommentPrefix));
    long startShift = 0;
    long endShift = 0;
    SendScintilla(SCI_BEGINUNDOACTION);
    for (int line = firstLine; line <= lastLine; ++line) {
        // A line of length 0 is skipped both ways; a line holding only blanks still gets the
        // prefix.
        if (LineLength(line) == 0)
            continue;
        const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, line);
        long changedAt = lineStart;
        long delta = 0;
        if (add) {
            SendScintilla(SCI_INSERTTEXT, lineStart, kCommentPrefix);
            delta = prefixLength;
        } else {
            // text(line) includes the line end, so the check against '\r' and '\n' sees whether
            // anything follows the blank.
            const QByteArray bytes = text(line).toUtf8();
            int at = 0;
            while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t'))
                ++at;
            if (at >= bytes.size() || bytes[at] != ';')
                continue;
            int length = 1;
            // Example: "  ; mov" gives at 2 and length 2, leaving "  mov"; "  ;mov" loses only the
            // ";".
            if (at + 2 < bytes.size() && bytes[at + 1] == ' ' && bytes[at + 2] != '\r' &&
                bytes[at + 2] != '\n')
                length = 2;
            changedAt = lineStart + at;
            SendScintilla(SCI_DELETERANGE, changedAt, static_cast<long>(length));
            delta = -length;
        }
        // Only the first line's edit can lie at or before selStart, so the unshifted selStart is
        // enough. followInsert is used only for an empty selection, so a caret at a line start
        // moves past the new prefix while a selection's start stays in front of it.
        startShift += ShiftOf(changedAt, delta, selStart, selStart == selEnd);
        endShift += ShiftOf(changedAt, delta, selEnd + endShift, true);
    }
    SendScintilla(SCI_ENDUNDOACTION);
    // The selection keeps its text: each end moves with the changes before it.
    const long newStart = selStart + startShift;
    // The max keeps the end from falling before the start when removals pull it back.
    const long newEnd = std::max(newStart, selEnd + endShift);
    // The caret is put back at the same end of the selection it was at.
    if (caret >= anchor)
        SendScintilla(SCI_SETSEL, newStart, newEnd);
    else
        SendScintilla(SCI_SETSEL, newEnd, newStart);
}

// ---- searches over the project --------------------------------------------

QString CSView::TrimmedSelection() const {
    return selectedText().trimmed();
}

void CSView::GlobalSearch(const QString& text) {
    CProjectSearch::GlobalSearch(this, text);
}

bool CSView::FunctionJump(const QString& text) {
    return CProjectSearch::FunctionJump(this, text);
}

// The line is made visible (unfolded) before the selection is set, so the caret can scroll into
// view.
void CSView::SelectRange(int start, int end) {
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<long>(start));
    SendScintilla(SCI_ENSUREVISIBLEENFORCEPOLICY, line);
    SendScintilla(SCI_SETSEL, static_cast<long>(start), static_cast<long>(end));
    SendScintilla(SCI_SCROLLCARET);
}

void CSView::ToggleWordWrap() {
    wordWrap_ = !wordWrap_;
    // Wrapped continuations get a visual flag at their start, so they can be told apart from real
    // lines.
    SendScintilla(SCI_SETWRAPMODE, wordWrap_ ? SC_WRAP_WORD : SC_WRAP_NONE);
    SendScintilla(SCI_SETWRAPVISUALFLAGS,
                  wordWrap_ ? SC_WRAPVISUALFLAG_START : SC_WRAPVISUALFLAG_NONE);
}

// ---- view hints -----------------------------------------------------------

void CSView::OnUpdate(int hint) {
    // Bits are applied in kHintOrder's sequence, not in bit order; bits missing from kHintOrder
    // are ignored.
    for (int bit : ViewHint::kHintOrder)
        if (hint & bit)
            ApplyHintBit(bit);
}

void CSView::ApplyHintBit(int bit) {
    // Bits that read or write the project entry do nothing for a document without one.
    const bool hasEntry = document_->ProjectEntry() != nullptr;
    switch (bit) {
    case ViewHint::kLineNumbers:
        UpdateLineNumberMargin();
        break;
    case ViewHint::kTabWidth:
        // The option is clamped: 0 becomes 1 and 20 becomes 12.
        SendScintilla(SCI_SETTABWIDTH, qBound(1, CEditorOptions::Current().tabSize, 12));
        break;
    case ViewHint::kMarkerMargin:
        SendScintilla(SCI_SETMARGINWIDTHN, 1, kMarkerMarginWidth);
        break;
    case ViewHint::kDisableBreakpoints:
        // Only the model is changed here; the markers follow through the subscription made in the
        // constructor.
        BreakpointStore().SetAllEnabled(BreakpointPath(), false);
        break;
    case ViewHint::kRemoveBreakpoints:
        BreakpointStore().RemoveAll(BreakpointPath());
        break;
    case ViewHint::kClearTraceMarkers:
        SendScintilla(SCI_MARKERDELETEALL, kTraceMarker);
        break;
    case ViewHint::kClearErrorMarker:
        SendScintilla(SCI_MARKERDELETEALL, kErrorLineMarker);
        errorLine_ = -1;
        break;
    case ViewHint::kClearCurrentLine:
        SendScintilla(SCI_MARKERDELETEALL, kCurrentLineMarker);
        currentLine_ = -1;
        break;
    case ViewHint::kClearCodeLineMarkers:
        SendScintilla(SCI_MARKERDELETEALL, kCodeLineMarker);
        break;
    case ViewHint::kRefreshCodeLineMarkers:
        RefreshCodeLineMarkers();
        break;
    case ViewHint::kCollectBreakpoints:
        if (hasEntry)
            CollectIntoProject();
        break;
    case ViewHint::kRestoreBreakpoints:
        if (hasEntry)
            RestoreFromProject();
        break;
    case ViewHint::kRemoveAllMarks:
        BreakpointStore().RemoveAll(BreakpointPath());
        DeleteAllBookmarks();
        break;
    case ViewHint::kStoreScrollLine:
        if (hasEntry)
            document_->ProjectEntry()->ScrollLine =
                static_cast<int>(SendScintilla(SCI_GETFIRSTVISIBLELINE));
        break;
    case ViewHint::kRestoreScrollLine:
        if (hasEntry) {
            // Clamped to the document's lines, with 0 as the floor. The line is unfolded before it
            // is made the first visible line.
            const int line =
                std::clamp(document_->ProjectEntry()->ScrollLine, 0, std::max(0, lines() - 1));
            SendScintilla(SCI_ENSUREVISIBLE, line);
            SendScintilla(SCI_SETFIRSTVISIBLELINE, line);
        }
        break;
    default:
        break;
    }
}

void CSView::UpdateLineNumberMargin() {
    if (!CEditorOptions::Current().lineNumbers) {
        SendScintilla(SCI_SETMARGINWIDTHN, 0, 0L);
        return;
    }
    // Room for five digits in the line-number style; a width of 0 hides the margin.
    const long width = SendScintilla(SCI_TEXTWIDTH, STYLE_LINENUMBER, "99999");
    SendScintilla(SCI_SETMARGINWIDTHN, 0, width);
}

void CSView::RefreshCodeLineMarkers() {
    const auto& lineHasCode = EditorDebugLink::Current().lineHasCode;
    // Nothing is done without a debug link callback, or for a document without a path.
    if (!lineHasCode || document_->PathName().isEmpty())
        return;
    const std::string path = document_->PathName().toStdString();
    // The first visible display line is turned into a document line. The range then runs one line
    // past the lines on screen, capped at the document's last line.
    const long first =
        SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE));
    const long onScreen = SendScintilla(SCI_LINESONSCREEN);
    const long last = std::min<long>(lines() - 1, first + onScreen);
    for (long line = first; line <= last; ++line) {
        const int code = lineHasCode(path, static_cast<int>(line));
        if (code < 0)
            return; // the debug information does not know this file
        // A positive answer adds the marker and zero removes it, so lines outside the visible
        // range keep their old state.
        SendScintilla(code > 0 ? SCI_MARKERADD : SCI_MARKERDELETE, line, kCodeLineMarker);
    }
}

void CSView::OnUiUpdated() {
    ScreenLines& last = LastScreenLines();
    const int first = static_cast<int>(SendScintilla(SCI_GETFIRSTVISIBLELINE));
    const int count = static_cast<int>(SendScintilla(SCI_LINESONSCREEN));
    // SCN_UPDATEUI also fires for caret and selection changes; comparing with the last pair limits
    // refreshes to scrolling and resizing.
    if (first == last.first && count == last.count)
        return;
    last = {first, count};
    RefreshCodeLineMarkers();
}

// ---- events ---------------------------------------------------------------

void CSView::OnMarginClicked(int margin, int line, Qt::KeyboardModifiers) {
    if (margin == 1) {
        ToggleBreakpoint(line);
    } else if (margin == 2) {
        // Only fold header lines toggle; clicks on other lines of margin 2 are ignored.
        if (SendScintilla(SCI_GETFOLDLEVEL, line) & SC_FOLDLEVELHEADERFLAG)
            SendScintilla(SCI_TOGGLEFOLD, line);
    }
}

void CSView::focusInEvent(QFocusEvent* event) {
    // The base handler runs first, then the document is told its view became active.
    QsciScintilla::focusInEvent(event);
    document_->OnActivated();
}

void CSView::contextMenuEvent(QContextMenuEvent* event) {
    const auto& show = EditorHost::Current().showContextMenu;
    // Without a host menu, QScintilla's own context menu is shown.
    if (!show) {
        QsciScintilla::contextMenuEvent(event);
        return;
    }
    const auto& sessionOpen = EditorDebugLink::Current().sessionOpen;
    // The second argument is true only when a sessionOpen callback exists and returns true.
    show(event->globalPos(), sessionOpen && sessionOpen());
    event->accept();
}

} // namespace zelt
