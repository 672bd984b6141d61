// The editor view as a user drives it: breakpoints by F9 and margin clicks,
// bookmarks, line comments, the view hints against the project's entry,
// Function Jump and Global Search over real files.
#include "ide/editor/ViewHints.h"
#include "ide/project/model/ProjectFile.h"
#include "tests/ide/editor/EditorTestSupport.h"

#include <QMessageBox>

namespace zelt {
namespace {

using test::EditorFixture;

const QByteArray kSource = "; timer\r\n"           // 0
                           "        movlw 1\r\n"   // 1
                           "\r\n"                  // 2
                           "   \t \r\n"            // 3
                           "loop:   goto loop\r\n" // 4
                           "        nop\r\n"       // 5
                           "        end\r\n";      // 6

// The fixture adds nothing of its own: OpenNew, Open, Write, AddToProject, frames_, project_,
// breakpointsChanged_, activated_, rows_ and ranges_ all come from EditorFixture.
class CSViewTest : public EditorFixture {};

TEST_F(CSViewTest, F9AndMarginClicksCycleBreakpointsAndLeaveBlankLinesAlone) {
    const struct {
        int line;
        int presses;
        bool viaMargin;
        int expected; // -1 none, 1 enabled, 0 disabled
    } cases[] = {
        {1, 1, false, 1},  {1, 2, false, 0},  {1, 3, false, -1}, {4, 4, false, 1},
        {2, 1, false, -1}, {3, 1, false, -1}, {5, 1, true, 1},   {5, 2, true, 0},
    };
    // Each case opens its own view, so marks never carry over from the case before.
    for (const auto& c : cases) {
        CSView* view = OpenNew(QStringLiteral("f9.asm"), kSource)->View();
        // Counted from here so that only this case's presses are measured.
        const int before = breakpointsChanged_;
        for (int i = 0; i < c.presses; ++i) {
            if (c.viaMargin)
                emit view->marginClicked(1, c.line, Qt::NoModifier);
            else
                view->ToggleBreakpoint(c.line);
        }
        // The map's key is the line and its value is whether the breakpoint is enabled.
        const auto breakpoints = view->Breakpoints();
        SCOPED_TRACE(testing::Message() << "line " << c.line << ", " << c.presses << " presses");
        if (c.expected < 0) {
            EXPECT_TRUE(breakpoints.empty());
        } else {
            ASSERT_EQ(breakpoints.size(), 1u);
            EXPECT_EQ(breakpoints.begin()->first, c.line);
            EXPECT_EQ(breakpoints.begin()->second, c.expected == 1);
            // An enabled breakpoint shows only the enabled marker and a disabled one only the
            // disabled marker, never both at once.
            EXPECT_EQ(view->HasMarker(c.line, CSView::kBreakpointMarker), c.expected == 1);
            EXPECT_EQ(view->HasMarker(c.line, CSView::kDisabledBreakpointMarker), c.expected == 0);
        }
        // The debug session hears of every change and of nothing else.
        EXPECT_EQ(breakpointsChanged_ - before,
                  view->text(c.line).trimmed().isEmpty() ? 0 : c.presses);
        // Deleting the case's frame leaves frames_ as it was before the case and closes the
        // document before the next OpenNew.
        delete frames_.takeLast().data();
    }
}

// Both kinds of word must get style 6, while a name (5), a number (2) and a comment (1) are
// checked to stay apart from them.
TEST_F(CSViewTest, InstructionsAndDirectivesBothTakeTheKeywordStyle) {
    const QByteArray text = "TICKS equ 0x20 ; note\r\n  cblock 0x20\r\n  movlw 1\r\n  endc\r\n";
    CSView* view = OpenNew(QStringLiteral("styles.asm"), text)->View();
    // Colours the whole document at once, from 0 to the end (-1), so the style reads below see
    // styled bytes.
    view->SendScintilla(QsciScintilla::SCI_COLOURISE, 0L, -1L);
    const struct {
        const char* word;
        int style;
    } words[] = {{"equ", 6},   {"cblock", 6}, {"movlw", 6}, {"endc", 6},
                 {"TICKS", 5}, {"0x20", 2},   {"; note", 1}};
    for (const auto& w : words) {
        // indexOf takes the first occurrence, so "0x20" is checked where it follows equ on the
        // first line.
        const int at = static_cast<int>(text.indexOf(w.word));
        EXPECT_EQ(view->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, static_cast<long>(at)),
                  w.style)
            << w.word;
    }
    // Scintilla packs a colour with red in the low byte and blue in bits 16 to 23, so blue 240
    // alone is 240 << 16.
    EXPECT_EQ(view->SendScintilla(QsciScintilla::SCI_STYLEGETFORE, 6L), 240 << 16); // RGB(0,0,240)
}

TEST_F(CSViewTest, BookmarksToggleAndWrapAroundBothWays) {
    CSView* view = OpenNew(QStringLiteral("marks.asm"), kSource)->View();
    EXPECT_FALSE(view->HasBookmarks());
    for (int line : {1, 4}) {
        view->setCursorPosition(line, 0);
        view->ToggleBookmark();
    }
    // Here each bookmark maps its line to the same number.
    EXPECT_EQ(view->Bookmarks(), (std::map<int, int>{{1, 1}, {4, 4}}));
    int line = 0, index = 0;
    // Moves look strictly after or before the caret's line and wrap at the ends. Next from 4 finds
    // nothing after it and wraps to 1, and previous from 1 wraps to 4. Previous from 6, past the
    // last mark, lands on 4.
    const struct {
        bool next;
        int from;
        int to;
    } moves[] = {{true, 0, 1},  {true, 1, 4},  {true, 4, 1},
                 {false, 4, 1}, {false, 1, 4}, {false, 6, 4}};
    for (const auto& move : moves) {
        view->setCursorPosition(move.from, 0);
        move.next ? view->NextBookmark() : view->PreviousBookmark();
        view->getCursorPosition(&line, &index);
        EXPECT_EQ(line, move.to) << (move.next ? "next" : "previous") << " from " << move.from;
    }
    view->setCursorPosition(4, 0);
    EXPECT_TRUE(view->CaretLineHasBookmark());
    view->ToggleBookmark();
    EXPECT_EQ(view->Bookmarks(), (std::map<int, int>{{1, 1}}));
    view->DeleteAllBookmarks();
    EXPECT_FALSE(view->HasBookmarks());
}

// Adding writes "; " at column 0 of each selected line that is not empty. Removing takes a ';'
// that comes first on the line after any blanks, with one following space when there is one, and
// leaves a ';' after other text alone. A selection ending at column 0 leaves out that line, and a
// bare caret acts on its own line.
TEST_F(CSViewTest, LineCommentsFollowTheSelectionRules) {
    const struct {
        const char* name;
        QByteArray text;
        int fromLine, fromIndex, toLine, toIndex;
        bool add;
        QByteArray expected;
    } cases[] = {
        // From the middle of line 3 to the start of line 6 (1-based): lines 3, 4 and 5.
        {"partial lines", "a\r\nb\r\nc c\r\nd\r\ne\r\nf\r\n", 2, 1, 5, 0, true,
         "a\r\nb\r\n; c c\r\n; d\r\n; e\r\nf\r\n"},
        {"empty lines are skipped", "a\r\n\r\nb\r\n", 0, 0, 2, 1, true, "; a\r\n\r\n; b\r\n"},
        {"caret only", "  movlw 1\r\n", 0, 3, 0, 3, true, ";   movlw 1\r\n"},
        {"after blanks", "  ;x\r\n", 0, 0, 0, 0, false, "  x\r\n"},
        {"not at the start", "a ; b\r\n", 0, 0, 0, 0, false, "a ; b\r\n"},
        {"prefix written here", ";   movlw 1\r\nlabel\r\n; label\r\n", 0, 0, 2, 3, false,
         "  movlw 1\r\nlabel\r\nlabel\r\n"},
        {"bare semicolon", ";movlw 1\r\n;\r\n", 0, 0, 1, 1, false, "movlw 1\r\n\r\n"},
    };
    // Each case runs on a fresh view whose frame is deleted at the end, so the undo stack holds
    // only this case's edit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSView* view = OpenNew(QStringLiteral("comments.asm"), c.text)->View();
        // setSelection takes 0-based line and index pairs for the anchor and the end.
        view->setSelection(c.fromLine, c.fromIndex, c.toLine, c.toIndex);
        const QString selectedBefore = view->selectedText();
        view->CommentLines(c.add);
        EXPECT_EQ(view->DocumentBytes(), c.expected);
        // A caret without a selection stays without one after the edit.
        if (c.fromLine == c.toLine && c.fromIndex == c.toIndex) {
            EXPECT_FALSE(view->hasSelectedText());
        } else if (c.add) {
            // After adding, the selection still reaches the same last character, so it has grown
            // with the inserted prefixes rather than been cut short.
            EXPECT_TRUE(view->selectedText().endsWith(selectedBefore.right(1)));
        }
        // One undo step brings the text back.
        view->undo();
        EXPECT_EQ(view->DocumentBytes(), c.text);
        delete frames_.takeLast().data();
    }
    // Adding then removing gives every line back as it was.
    const QByteArray text = "label\r\n  movlw 1\r\n\tnop\r\n; note\r\n";
    CSView* view = OpenNew(QStringLiteral("roundtrip.asm"), text)->View();
    view->selectAll();
    view->CommentLines(true);
    view->CommentLines(false);
    EXPECT_EQ(view->DocumentBytes(), text);
    // The whole text is still selected after both edits.
    EXPECT_EQ(view->selectedText().toUtf8(), text);
}

// Marks go from the project's breakpoint model and the entry into the view on open, back on
// kStoreMarkers, and follow their lines as text is inserted above them.
TEST_F(CSViewTest, HintsCollectAndRestoreMarksThroughTheProjectEntry) {
    const QString path = Write(QStringLiteral("main.asm"), kSource);
    ProjectFile* entry = AddToProject(path);
    BreakpointRecord kept;
    kept.line = 4;
    kept.enabled = 1;
    kept.hitCount = 7;
    project_.Breakpoints().Put(entry->Path, kept);
    BreakpointRecord onBlankLine;
    onBlankLine.line = 2; // the line has become empty: the breakpoint goes
    project_.Breakpoints().Put(entry->Path, onBlankLine);
    BreakpointRecord disabled;
    disabled.line = 5;
    disabled.enabled = 0;
    project_.Breakpoints().Put(entry->Path, disabled);
    entry->Bookmarks = {{1, 1}, {6, 6}};
    entry->ScrollLine = 3;

    // Opening attaches the entry and restores (0xA00) its marks.
    CSView* view = Open(path)->View();
    ASSERT_EQ(view->GetDocument()->ProjectEntry(), entry);
    EXPECT_EQ(view->Breakpoints(), (std::map<int, bool>{{4, true}, {5, false}}));
    EXPECT_EQ(view->Bookmarks(), (std::map<int, int>{{1, 1}, {6, 6}}));

    // The model follows edits with each breakpoint's hit count; collect
    // (0x1400) writes the bookmarks and the first visible line.
    const CBreakpointModel::Lines& breakpoints = project_.Breakpoints().Of(entry->Path);
    view->setCursorPosition(0, 0);
    view->insert(QStringLiteral("\r\n"));
    view->ToggleBreakpoint(1 + 1);
    view->OnUpdate(ViewHint::kStoreMarkers);
    // Three entries: the new one at 2 and the two moved ones at 5 and 6.
    ASSERT_EQ(breakpoints.size(), 3u);
    EXPECT_EQ(breakpoints.at(2).enabled, 1);
    // The new breakpoint starts with a hit count of 1, while the moved one keeps its 7.
    EXPECT_EQ(breakpoints.at(2).hitCount, 1);
    EXPECT_EQ(breakpoints.at(5).hitCount, 7);
    EXPECT_EQ(breakpoints.at(6).enabled, 0);
    EXPECT_EQ(entry->Bookmarks, (std::map<int, int>{{2, 2}, {7, 7}}));
    EXPECT_EQ(entry->ScrollLine,
              static_cast<int>(view->SendScintilla(QsciScintilla::SCI_GETFIRSTVISIBLELINE)));

    // Combined hints act bit by bit: 0x100 disables, 0x80 removes, 0x2000
    // also removes bookmarks; each tells the debug session.
    const int before = breakpointsChanged_;
    // Only the disable bit touches breakpoints; every breakpoint ends disabled, in the view and in
    // the model.
    view->OnUpdate(ViewHint::kDisableBreakpoints | ViewHint::kClearErrorMarker);
    EXPECT_EQ(view->Breakpoints(), (std::map<int, bool>{{2, false}, {5, false}, {6, false}}));
    EXPECT_EQ(breakpoints.at(5).enabled, 0);
    view->OnUpdate(ViewHint::kRemoveAllMarks);
    EXPECT_TRUE(view->Breakpoints().empty());
    EXPECT_TRUE(breakpoints.empty()) << "the markers are drawn from the model, not copied";
    EXPECT_FALSE(view->HasBookmarks());
    // At least one notification for disabling and one for removing.
    EXPECT_GE(breakpointsChanged_ - before, 2);
    // Restoring finds no breakpoints in the now empty model but brings the bookmarks back.
    // Removing the marks from the view left the entry's stored bookmarks at 2 and 7.
    view->OnUpdate(ViewHint::kRestoreMarkers);
    EXPECT_TRUE(view->Breakpoints().empty());
    EXPECT_EQ(view->Bookmarks(), (std::map<int, int>{{2, 2}, {7, 7}}));

    // Closing hands the marks to the entry and lets it go.
    view->ToggleBreakpoint(1);
    // Closing asks whether to keep the modified document, and No discards the inserted line.
    test::AnswerNextMessageBox(QMessageBox::No); // the inserted line is not kept
    frames_.last()->close();
    // frames_ holds guarded pointers, which turn null once the closed frame is deleted.
    ASSERT_TRUE(test::WaitFor([&] { return frames_.last().isNull(); }));
    // The breakpoint set just before closing reached the model, so closing stores the view's
    // marks.
    EXPECT_EQ(breakpoints.count(1), 1u);
}

// Error, current-line, trace and code-line markers are set by other parts of the IDE through the
// view and cleared by hint bits.
TEST_F(CSViewTest, LineMarkersOfOtherComponentsMoveAndClear) {
    CSView* view = OpenNew(QStringLiteral("lines.asm"), kSource)->View();
    // With true the view also selects the error line and leaves the caret at its end.
    view->ShowErrorLine(1, true);
    EXPECT_EQ(view->ErrorLine(), 1);
    EXPECT_EQ(view->selectedText(), QStringLiteral("        movlw 1"));
    int line = 0, index = 0;
    view->getCursorPosition(&line, &index);
    // 15 is the length of "        movlw 1": eight blanks followed by seven characters.
    EXPECT_EQ(index, 15); // the caret at the end of the line
    // A second error line moves the one marker rather than adding another.
    view->ShowErrorLine(4, false);
    EXPECT_FALSE(view->HasMarker(1, CSView::kErrorLineMarker));
    EXPECT_TRUE(view->HasMarker(4, CSView::kErrorLineMarker));
    view->ShowCurrentLine(5, true, false);
    view->ShowCurrentLine(6, false, false);
    EXPECT_EQ(view->LinesWithMarker(CSView::kCurrentLineMarker), QList<int>{6});
    // The third argument true clears the marker instead of moving it.
    view->ShowCurrentLine(6, false, true);
    EXPECT_TRUE(view->LinesWithMarker(CSView::kCurrentLineMarker).isEmpty());
    view->MarkTraceLine(1, true);
    view->MarkTraceLine(4, true);
    view->ShowCurrentLine(5, false, false);
    // One OnUpdate with three bits clears the trace markers on two lines, the error marker and the
    // current line together.
    view->OnUpdate(ViewHint::kClearTraceMarkers | ViewHint::kClearErrorMarker |
                   ViewHint::kClearCurrentLine);
    for (CSView::Marker marker :
         {CSView::kTraceMarker, CSView::kErrorLineMarker, CSView::kCurrentLineMarker})
        EXPECT_TRUE(view->LinesWithMarker(marker).isEmpty()) << marker;
    // GotoLine selects the whole text of the line, without its line end.
    view->GotoLine(4);
    EXPECT_EQ(view->selectedText(), QStringLiteral("loop:   goto loop"));

    // Word wrap toggles, with a marker at the start of continued lines.
    view->ToggleWordWrap();
    EXPECT_TRUE(view->WordWrap());
    EXPECT_EQ(view->SendScintilla(QsciScintilla::SCI_GETWRAPMODE), QsciScintilla::SC_WRAP_WORD);
    EXPECT_EQ(view->SendScintilla(QsciScintilla::SCI_GETWRAPVISUALFLAGS),
              QsciScintilla::SC_WRAPVISUALFLAG_START);
    view->ToggleWordWrap();
    EXPECT_EQ(view->SendScintilla(QsciScintilla::SCI_GETWRAPMODE), QsciScintilla::SC_WRAP_NONE);

    // Code-line markers come from the debug session for the lines on screen.
    EditorDebugLink::Current().lineHasCode = [](const std::string&, int l) {
        return l == 1 || l == 4 ? 1 : 0;
    };
    view->OnUpdate(ViewHint::kRefreshCodeLineMarkers);
    EXPECT_EQ(view->LinesWithMarker(CSView::kCodeLineMarker), (QList<int>{1, 4}));
    view->OnUpdate(ViewHint::kClearCodeLineMarkers);
    EXPECT_TRUE(view->LinesWithMarker(CSView::kCodeLineMarker).isEmpty());
}

// The label "init:" sits in two files that count as include files, a chip .INC and inc_macros.asm,
// and the jump passes both over. In lib.asm, "init2:" is a different label and "INIT:" matches
// without regard to case.
TEST_F(CSViewTest, FunctionJumpLooksForTheLabelAndSkipsIncludeFiles) {
    const QString main = Write(QStringLiteral("main.asm"), "        call init\r\n        end\r\n");
    const QString chip = Write(QStringLiteral("QX101.INC"), "init:   equ 1\r\n");
    const QString macros = Write(QStringLiteral("inc_macros.asm"), "init:\r\n");
    const QString library =
        Write(QStringLiteral("lib.asm"), "; lib\r\ninit2:  nop\r\n\r\nINIT:   clrf 0\r\n");
    for (const QString& path : {main, chip, macros, library})
        AddToProject(path);
    CSView* view = Open(main)->View();
    // Columns 13 to 17 of "        call init" are the word init, since eight blanks and "call "
    // come first.
    view->setSelection(0, 13, 0, 17);
    ASSERT_EQ(view->TrimmedSelection(), QStringLiteral("init"));
    ASSERT_TRUE(view->FunctionJump(view->TrimmedSelection()));
    // lib.asm was opened with its label selected; neither include file was searched.
    ASSERT_EQ(frames_.size(), 2);
    CSView* found = frames_.last()->View();
    EXPECT_EQ(found->GetDocument()->PathName(), QFileInfo(library).absoluteFilePath());
    EXPECT_EQ(found->selectedText(), QStringLiteral("INIT:"));

    // Nothing found: the origin is active again and the user is told.
    project_.RemoveFile(project_.FindFile(QFileInfo(library).absoluteFilePath().toStdString()));
    QString message;
    test::AnswerNextMessageBox(QMessageBox::Ok, &message);
    // Cleared so that only activations during the failing jump are recorded.
    activated_.clear();
    EXPECT_FALSE(view->FunctionJump(QStringLiteral("init")));
    // The message names the label it looked for, with its colon.
    EXPECT_TRUE(message.contains(QStringLiteral("init:"))) << message.toStdString();
    // The first document activated after the failure is the one the jump started from.
    EXPECT_EQ(activated_.value(0), view->GetDocument());
}

// The origin row comes first, then whole-word hits file by file with 1-based line numbers, matched
// regardless of case.
TEST_F(CSViewTest, GlobalSearchListsTheOriginThenEveryWholeWordHit) {
    const QString main = Write(QStringLiteral("main.asm"), "start:  call Delay\r\n        end\r\n");
    const QString other =
        Write(QStringLiteral("delay.asm"),
              "; delay loop\r\nDELAY:  decfsz n\r\n        bra delay\r\n delay_2: nop\r\n");
    // The file is added to the project but never written, and it produces no row.
    const QString unreadable = dir_.path() + QStringLiteral("/gone.asm");
    for (const QString& path : {main, other, unreadable})
        AddToProject(path);
    CSView* view = Open(main)->View();
    // Columns 13 to 18 of the first line are "Delay".
    view->setSelection(0, 13, 0, 18);
    view->GlobalSearch(view->TrimmedSelection());
    const QStringList expected{
        QStringLiteral("Delay - %1(1)")
            .arg(QDir::toNativeSeparators(QFileInfo(main).absoluteFilePath())),
        QStringLiteral("main.asm(1): start:  call Delay"),
        QStringLiteral("delay.asm(1): ; delay loop"),
        QStringLiteral("delay.asm(2): DELAY:  decfsz n"),
        QStringLiteral("delay.asm(3):         bra delay"),
    };
    // "delay_2" gives no row because '_' belongs to the word, so "delay" is not a whole word
    // there.
    EXPECT_EQ(rows_, expected);
    // There is one range for each row.
    ASSERT_EQ(ranges_.size(), expected.size());
    EXPECT_EQ(ranges_[0], qMakePair(13, 18));
    // "; delay loop\r\n" is 14 bytes, so DELAY spans bytes 14 to 19 of the file. The origin's 13
    // to 18 likewise counts the bytes of "start:  call " before Delay in main.asm.
    EXPECT_EQ(ranges_[3], qMakePair(14, 19)); // bytes of "DELAY" in delay.asm
    EXPECT_EQ(frames_.size(), 1);             // files were read, not opened

    // The origin row comes even when the text is nowhere else.
    view->setSelection(1, 8, 1, 11);
    view->GlobalSearch(QStringLiteral("xyz"));
    ASSERT_EQ(rows_.size(), 1);
    EXPECT_TRUE(rows_[0].startsWith(QStringLiteral("xyz - ")));
}

} // namespace
} // namespace zelt
