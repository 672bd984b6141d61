/*
 * Builds the editor's command table: each entry gives an id, a label, shortcuts and an icon, plus
 * a handler, an enabled test and sometimes a checked test. Every handler and test holds a copy of
 * the host's active-view function and calls it again each time it runs. A command therefore acts
 * on whichever view is active when it fires. With no view, the handler does nothing and the tests
 * answer false. Find, Find Next and Replace hand over to the host's dialog function; the other
 * commands call the view directly. The labels are only marked for translation with
 * QT_TRANSLATE_NOOP under "CFrm", so the table holds them untranslated.
 */
#include "ide/editor/EditorCommands.h"

#include "ide/editor/CFindState.h"
#include "ide/editor/CSView.h"

#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>

namespace zelt {
namespace {

using ViewRule = bool (*)(CSView&);
using ViewAction = void (*)(CSView&);

// Enabled rule for commands that need nothing beyond an active view, which `when` already tests.
bool Always(CSView&) {
    return true;
}
// A selection counts only when TrimmedSelection is non-empty. Global Search and Function Jump use
// this both for their enabled state and to guard their handlers.
bool HasSelection(CSView& view) {
    return !view.TrimmedSelection().isEmpty();
}
// Enables next, previous and delete-all; Toggle Bookmark stays on Always, so the first bookmark
// can still be set.
bool HasBookmarks(CSView& view) {
    return view.HasBookmarks();
}

} // namespace

// The host is taken by value and its functions are copied into the lambdas, so nothing refers to
// the argument after return. The functions themselves must stay callable for as long as the
// handlers can run.
CommandTable EditorCommands(EditorCommandHost host) {
    const auto view = host.activeView;
    // Runs on the active view; does nothing when no document is active.
    const auto on = [view](ViewAction action) {
        // The view is looked up when the command runs, not when the table is built, so the table
        // stays valid as documents open and close.
        return [view, action] {
            if (CSView* active = view())
                action(*active);
        };
    };
    // An enabled or checked test is false without an active view, so even the Always commands grey
    // out when no document is open.
    const auto when = [view](ViewRule rule) {
        return [view, rule] {
            CSView* active = view();
            return active && rule(*active);
        };
    };
    // Copied once so that the three Find handlers below each capture their own copy, as `view` is.
    const auto showFind = host.showFindDialog;

    return {
        {.id = CommandId::Undo,
         .text = QT_TRANSLATE_NOOP("CFrm", "Undo(&U)"),
         .shortcuts = "Ctrl+Z",
         .icon = CommandIcon("undo"),
         .handler = on([](CSView& v) { v.undo(); }),
         .enabled = when([](CSView& v) { return v.isUndoAvailable(); })},
        {.id = CommandId::Redo,
         .text = QT_TRANSLATE_NOOP("CFrm", "Redo(&R)"),
         .shortcuts = "Ctrl+Y",
         .icon = CommandIcon("redo"),
         .handler = on([](CSView& v) { v.redo(); }),
         .enabled = when([](CSView& v) { return v.isRedoAvailable(); })},
        {.id = CommandId::Cut,
         .text = QT_TRANSLATE_NOOP("CFrm", "Cut(&T)"),
         .shortcuts = "Ctrl+X;Shift+Del",
         .icon = CommandIcon("cut"),
         .handler = on([](CSView& v) { v.cut(); }),
         .enabled = when([](CSView& v) { return v.hasSelectedText() && !v.isReadOnly(); })},
        {.id = CommandId::Copy,
         .text = QT_TRANSLATE_NOOP("CFrm", "Copy(&C)"),
         .shortcuts = "Ctrl+C;Ctrl+Ins",
         .icon = CommandIcon("copy"),
         .handler = on([](CSView& v) { v.copy(); }),
         .enabled = when([](CSView& v) { return v.hasSelectedText(); })},
        {.id = CommandId::Paste,
         .text = QT_TRANSLATE_NOOP("CFrm", "Paste(&P)"),
         .shortcuts = "Ctrl+V;Shift+Ins",
         .icon = CommandIcon("paste"),
         .handler = on([](CSView& v) { v.paste(); }),
         .enabled =
             when([](CSView& v) { return v.SendScintilla(QsciScintilla::SCI_CANPASTE) != 0; })},
        {.id = CommandId::SelectAll,
         .text = QT_TRANSLATE_NOOP("CFrm", "Select All(&A)"),
         .shortcuts = "Ctrl+A",
         .handler = on([](CSView& v) { v.selectAll(true); }),
         .enabled = when(Always)},
        {.id = CommandId::WordWrap,
         .text = QT_TRANSLATE_NOOP("CFrm", "Word Wrap(&W)"),
         .icon = CommandIcon("word-wrap"),
         .handler = on([](CSView& v) { v.ToggleWordWrap(); }),
         .enabled = when(Always),
         .checked = when([](CSView& v) { return v.WordWrap(); })},
        {.id = CommandId::SetLineComment,
         .text = QT_TRANSLATE_NOOP("CFrm", "Set line comments"),
         .shortcuts = "Ctrl+Alt+Q",
         .icon = CommandIcon("set-line-comment"),
         .handler = on([](CSView& v) { v.CommentLines(true); }),
         .enabled = when(Always)},
        {.id = CommandId::UncheckLineComment,
         .text = QT_TRANSLATE_NOOP("CFrm", "Uncheck line comments"),
         .shortcuts = "Ctrl+Alt+W",
         .icon = CommandIcon("uncheck-line-comment"),
         .handler = on([](CSView& v) { v.CommentLines(false); }),
         .enabled = when(Always)},
        {.id = CommandId::Find,
         .text = QT_TRANSLATE_NOOP("CFrm", "Find(&F)..."),
         .shortcuts = "Ctrl+F",
         .icon = CommandIcon("find"),
         .handler =
             [view, showFind] {
                 // The dialog belongs to the frame, but it opens only with an active view,
                 // matching the command's enabled test.
                 if (view())
                     showFind(false);
             },
         .enabled = when(Always)},
        {.id = CommandId::FindNext,
         .text = QT_TRANSLATE_NOOP("CFrm", "Find Next(&N)"),
         .shortcuts = "F3",
         .handler =
             [view, showFind] {
                 CSView* active = view();
                 if (!active)
                     return;
                 // With nothing searched for yet, Find Next asks what to find.
                 if (CFindState::Current().findText.isEmpty())
                     showFind(false);
                 else
                     CFindState::Current().FindNext(active);
             },
         .enabled = when(Always)},
        {.id = CommandId::Replace,
         .text = QT_TRANSLATE_NOOP("CFrm", "Replace(&R)..."),
         .shortcuts = "Ctrl+H",
         .handler =
             [view, showFind] {
                 if (view())
                     showFind(true);
             },
         .enabled = when(Always)},
        {.id = CommandId::GlobalSearch,
         .text = QT_TRANSLATE_NOOP("CFrm", "Global Search(&G)..."),
         .shortcuts = "Ctrl+Q",
         .icon = CommandIcon("find"),
         .handler = on([](CSView& v) {
             // Checked again inside the handler so that an empty selection never reaches
             // GlobalSearch, whatever the enabled state last showed.
             if (HasSelection(v))
                 v.GlobalSearch(v.TrimmedSelection());
         }),
         .enabled = when(HasSelection)},
        {.id = CommandId::FunctionJump,
         .text = QT_TRANSLATE_NOOP("CFrm", "Function Jump(&J)..."),
         .shortcuts = "Ctrl+W",
         .handler = on([](CSView& v) {
             // Same guard as Global Search, for FunctionJump.
             if (HasSelection(v))
                 v.FunctionJump(v.TrimmedSelection());
         }),
         .enabled = when(HasSelection)},
        // Checked while the caret line carries a bookmark.
        {.id = CommandId::ToggleBookmark,
         .text = QT_TRANSLATE_NOOP("CFrm", "Toggle Bookmark"),
         .shortcuts = "Ctrl+F2",
         .icon = CommandIcon("toggle-bookmark"),
         .handler = on([](CSView& v) { v.ToggleBookmark(); }),
         .enabled = when(Always),
         .checked = when([](CSView& v) { return v.CaretLineHasBookmark(); })},
        {.id = CommandId::NextBookmark,
         .text = QT_TRANSLATE_NOOP("CFrm", "Next Bookmark"),
         .shortcuts = "F2",
         .icon = CommandIcon("next-bookmark"),
         .handler = on([](CSView& v) { v.NextBookmark(); }),
         .enabled = when(HasBookmarks)},
        {.id = CommandId::PreviousBookmark,
         .text = QT_TRANSLATE_NOOP("CFrm", "Previous Bookmark"),
         .shortcuts = "Alt+F2",
         .icon = CommandIcon("previous-bookmark"),
         .handler = on([](CSView& v) { v.PreviousBookmark(); }),
         .enabled = when(HasBookmarks)},
        {.id = CommandId::ClearBookmarks,
         .text = QT_TRANSLATE_NOOP("CFrm", "Delete All Bookmarks"),
         .icon = CommandIcon("clear-bookmarks"),
         .handler = on([](CSView& v) { v.DeleteAllBookmarks(); }),
         .enabled = when(HasBookmarks)},
        {.id = CommandId::ToggleBreakpoint,
         .text = QT_TRANSLATE_NOOP("CFrm", "Toggle Breakpoint"),
         .shortcuts = "F9",
         .icon = CommandIcon("toggle-breakpoint"),
         .handler = on([](CSView& v) {
             int line = 0, index = 0;
             // getCursorPosition gives the caret's 0-based line and index; only the line is used,
             // so the breakpoint toggles on the caret line at any column.
             v.getCursorPosition(&line, &index);
             v.ToggleBreakpoint(line);
         }),
         .enabled = when(Always)},
    };
}

} // namespace zelt
