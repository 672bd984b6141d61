#include "ide/debugger/EditorMarks.h"

#include "ide/editor/CDoc.h"
#include "ide/editor/CSView.h"

namespace zelt {

void GotoLine(CDoc* document, int line) {
    if (CSView* view = document ? document->View() : nullptr)
        view->GotoLine(line);
}

void ShowCurrentLine(CDoc* document, int line) {
    if (CSView* view = document ? document->View() : nullptr)
        view->ShowCurrentLine(line, true, false);
}

void MarkTraceLine(CDoc* document, int line) {
    if (CSView* view = document ? document->View() : nullptr)
        view->MarkTraceLine(line, true);
}

int CaretLine(const CDoc* document) {
    if (!document || !document->View())
        return -1;
    int line = -1, index = 0;
    document->View()->getCursorPosition(&line, &index);
    return line;
}

} // namespace zelt
