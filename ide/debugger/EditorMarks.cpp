/*
 * Forwards the debug session's line requests to a document's view, which owns the markers and the
 * caret. A null document, or one without a view, is left untouched. GotoLine uses the document's
 * own GotoLine when the type has one, and otherwise moves the view's caret itself.
 */
#include "ide/debugger/EditorMarks.h"

#include "ide/editor/CDoc.h"
#include "ide/editor/CSView.h"

namespace zelt {
namespace {

template <typename Document> void GotoLineOf(Document* document, int line) {
    // The requires-expression is checked at compile time, so only the matching branch is
    // instantiated for the document type.
    if constexpr (requires { document->GotoLine(line); }) {
        document->GotoLine(line);
    } else if (CSView* view = document->View()) {
        view->ensureLineVisible(line);
        view->setCursorPosition(line, 0);
    }
}

} // namespace

void GotoLine(CDoc* document, int line) {
    if (document)
        GotoLineOf(document, line);
}

// The marker lives in the view: it is the view's margin that shows it.
void ShowCurrentLine(CDoc* document, int line) {
    if (CSView* view = document ? document->View() : nullptr)
        view->ShowCurrentLine(line, true, false);
}

void MarkTraceLine(CDoc* document, int line) {
    if (CSView* view = document ? document->View() : nullptr)
        view->MarkTraceLine(line, true);
}

// -1 is the no-view answer; with a view, getCursorPosition overwrites `line`.
int CaretLine(const CDoc* document) {
    if (!document || !document->View())
        return -1;
    int line = -1, index = 0;
    document->View()->getCursorPosition(&line, &index);
    return line;
}

} // namespace zelt
