#include "ide/debugger/EditorMarks.h"

#include "ide/editor/CDoc.h"
#include "ide/editor/CSView.h"

namespace zelt {
namespace {

template <typename Document> void ShowCurrentLineOf(Document* document, int line) {
    if constexpr (requires { document->ShowCurrentLine(line); }) {
        document->ShowCurrentLine(line);
    } else if constexpr (requires { document->ShowCurrentLine(line, true); }) {
        document->ShowCurrentLine(line, true);
    } else if (CSView* view = document->View()) {
        view->ensureLineVisible(line);
        view->setCursorPosition(line, 0);
    }
}

template <typename Document> void MarkTraceLineOf(Document* document, int line) {
    if constexpr (requires { document->MarkTraceLine(line); })
        document->MarkTraceLine(line);
}

template <typename Document> void GotoLineOf(Document* document, int line) {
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

void ShowCurrentLine(CDoc* document, int line) {
    if (document)
        ShowCurrentLineOf(document, line);
}

void MarkTraceLine(CDoc* document, int line) {
    if (document)
        MarkTraceLineOf(document, line);
}

int CaretLine(const CDoc* document) {
    if (!document || !document->View())
        return -1;
    int line = -1, index = 0;
    document->View()->getCursorPosition(&line, &index);
    return line;
}

} // namespace zelt
