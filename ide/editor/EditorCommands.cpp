#include "ide/editor/EditorCommands.h"

#include "ide/editor/CFindState.h"
#include "ide/editor/CSView.h"

#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>

namespace zelt {
namespace {

using ViewRule = bool (*)(CSView&);
using ViewAction = void (*)(CSView&);

bool Always(CSView&) {
    return true;
}
bool HasSelection(CSView& view) {
    return !view.TrimmedSelection().isEmpty();
}
bool HasBookmarks(CSView& view) {
    return view.HasBookmarks();
}

} // namespace

CommandTable EditorCommands(EditorCommandHost host) {
    const auto view = host.activeView;
    // Runs on the active view; does nothing when no document is active.
    const auto on = [view](ViewAction action) {
        return [view, action] {
            if (CSView* active = view())
                action(*active);
        };
    };
    const auto when = [view](ViewRule rule) {
        return [view, rule] {
            CSView* active = view();
            return active && rule(*active);
        };
    };
    const auto showFind = host.showFindDialog;

    return {
        {CommandId::Undo,
         QT_TRANSLATE_NOOP("CFrm", "Undo(&U)"),
         "Ctrl+Z",
         CommandIcon("undo"),
         on([](CSView& v) { v.undo(); }),
         when([](CSView& v) { return v.isUndoAvailable(); }),
         {}},
        {CommandId::Redo,
         QT_TRANSLATE_NOOP("CFrm", "Redo(&R)"),
         "Ctrl+Y",
         CommandIcon("redo"),
         on([](CSView& v) { v.redo(); }),
         when([](CSView& v) { return v.isRedoAvailable(); }),
         {}},
        {CommandId::Cut,
         QT_TRANSLATE_NOOP("CFrm", "Cut(&T)"),
         "Ctrl+X;Shift+Del",
         CommandIcon("cut"),
         on([](CSView& v) { v.cut(); }),
         when([](CSView& v) { return v.hasSelectedText() && !v.isReadOnly(); }),
         {}},
        {CommandId::Copy,
         QT_TRANSLATE_NOOP("CFrm", "Copy(&C)"),
         "Ctrl+C;Ctrl+Ins",
         CommandIcon("copy"),
         on([](CSView& v) { v.copy(); }),
         when([](CSView& v) { return v.hasSelectedText(); }),
         {}},
        {CommandId::Paste,
         QT_TRANSLATE_NOOP("CFrm", "Paste(&P)"),
         "Ctrl+V;Shift+Ins",
         CommandIcon("paste"),
         on([](CSView& v) { v.paste(); }),
         when([](CSView& v) { return v.SendScintilla(QsciScintilla::SCI_CANPASTE) != 0; }),
         {}},
        {CommandId::SelectAll,
         QT_TRANSLATE_NOOP("CFrm", "Select All(&A)"),
         "Ctrl+A",
         {},
         on([](CSView& v) { v.selectAll(true); }),
         when(Always),
         {}},
        {CommandId::WordWrap, QT_TRANSLATE_NOOP("CFrm", "Word Wrap(&W)"), "",
         CommandIcon("word-wrap"), on([](CSView& v) { v.ToggleWordWrap(); }), when(Always),
         when([](CSView& v) { return v.WordWrap(); })},
        {CommandId::SetLineComment,
         QT_TRANSLATE_NOOP("CFrm", "Set line comments"),
         "Ctrl+Alt+Q",
         CommandIcon("set-line-comment"),
         on([](CSView& v) { v.CommentLines(true); }),
         when(Always),
         {}},
        {CommandId::UncheckLineComment,
         QT_TRANSLATE_NOOP("CFrm", "Uncheck line comments"),
         "Ctrl+Alt+W",
         CommandIcon("uncheck-line-comment"),
         on([](CSView& v) { v.CommentLines(false); }),
         when(Always),
         {}},
        {CommandId::Find,
         QT_TRANSLATE_NOOP("CFrm", "Find(&F)..."),
         "Ctrl+F",
         CommandIcon("find"),
         [view, showFind] {
             if (view())
                 showFind(false);
         },
         when(Always),
         {}},
        {CommandId::FindNext,
         QT_TRANSLATE_NOOP("CFrm", "Find Next(&N)"),
         "F3",
         {},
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
         when(Always),
         {}},
        {CommandId::Replace,
         QT_TRANSLATE_NOOP("CFrm", "Replace(&R)..."),
         "Ctrl+H",
         {},
         [view, showFind] {
             if (view())
                 showFind(true);
         },
         when(Always),
         {}},
        {CommandId::GlobalSearch,
         QT_TRANSLATE_NOOP("CFrm", "Global Search(&G)..."),
         "Ctrl+Q",
         CommandIcon("find"),
         on([](CSView& v) {
             if (HasSelection(v))
                 v.GlobalSearch(v.TrimmedSelection());
         }),
         when(HasSelection),
         {}},
        {CommandId::FunctionJump,
         QT_TRANSLATE_NOOP("CFrm", "Function Jump(&J)..."),
         "Ctrl+W",
         {},
         on([](CSView& v) {
             if (HasSelection(v))
                 v.FunctionJump(v.TrimmedSelection());
         }),
         when(HasSelection),
         {}},
        // Checked while the caret line carries a bookmark.
        {CommandId::ToggleBookmark, QT_TRANSLATE_NOOP("CFrm", "Toggle Bookmark"), "Ctrl+F2",
         CommandIcon("toggle-bookmark"), on([](CSView& v) { v.ToggleBookmark(); }), when(Always),
         when([](CSView& v) { return v.CaretLineHasBookmark(); })},
        {CommandId::NextBookmark,
         QT_TRANSLATE_NOOP("CFrm", "Next Bookmark"),
         "F2",
         CommandIcon("next-bookmark"),
         on([](CSView& v) { v.NextBookmark(); }),
         when(HasBookmarks),
         {}},
        {CommandId::PreviousBookmark,
         QT_TRANSLATE_NOOP("CFrm", "Previous Bookmark"),
         "Alt+F2",
         CommandIcon("previous-bookmark"),
         on([](CSView& v) { v.PreviousBookmark(); }),
         when(HasBookmarks),
         {}},
        {CommandId::ClearBookmarks,
         QT_TRANSLATE_NOOP("CFrm", "Delete All Bookmarks"),
         "",
         CommandIcon("clear-bookmarks"),
         on([](CSView& v) { v.DeleteAllBookmarks(); }),
         when(HasBookmarks),
         {}},
        {CommandId::ToggleBreakpoint,
         QT_TRANSLATE_NOOP("CFrm", "Toggle Breakpoint"),
         "F9",
         CommandIcon("toggle-breakpoint"),
         on([](CSView& v) {
             int line = 0, index = 0;
             v.getCursorPosition(&line, &index);
             v.ToggleBreakpoint(line, CSView::BreakpointState::Toggle);
         }),
         when(Always),
         {}},
    };
}

} // namespace zelt
