/*
 * Implements the find commands on Scintilla target ranges: each search sets the flags and a range,
 * runs SCI_SEARCHINTARGET and reads back the found target. FindNext searches from the selection to
 * the end in the chosen direction. For the all-documents scope it then searches the other open
 * project documents in rotation, and finally wraps round in the starting view when Loop is on.
 * Replace rewrites the selection only when it is itself a hit, then moves on with FindNext.
 * ReplaceAll rewrites every hit in each writable view, one undo step per view.
 */
#include "ide/editor/CFindState.h"

#include "common/StringTable.h"
#include "ide/editor/CDoc.h"
#include "ide/editor/CSView.h"
#include "ide/editor/EditorHost.h"
#include "ide/project/model/ProjectFile.h"

#include <QApplication>
#include <QHash>
#include <QMessageBox>

namespace zelt {
namespace {

// Byte positions in the view's document; start -1 means no hit.
struct Range {
    long start;
    long end;
};

// The first hit inside [from, to) of the view (to < from searches backwards);
// start -1 when there is none.
Range Search(CSView* view, const QByteArray& needle, int flags, long from, long to) {
    // Flags and range must be set before SCI_SEARCHINTARGET, which searches only inside the
    // target; on success the target is moved onto the hit, so its start and end are read back.
    view->SendScintilla(QsciScintilla::SCI_SETSEARCHFLAGS, flags);
    view->SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, from, to);
    const long found =
        view->SendScintilla(QsciScintilla::SCI_SEARCHINTARGET,
                            static_cast<unsigned long>(needle.size()), needle.constData());
    if (found < 0)
        return {-1, -1};
    return {view->SendScintilla(QsciScintilla::SCI_GETTARGETSTART),
            view->SendScintilla(QsciScintilla::SCI_GETTARGETEND)};
}

long Length(CSView* view) {
    return view->SendScintilla(QsciScintilla::SCI_GETLENGTH);
}

// Search from the caret in the chosen direction to the end (or the start).
Range SearchFromCaret(CSView* view, const CFindState& state, const QByteArray& needle,
                      long* origin) {
    // Searching down starts after the selection and up before it, so a hit already selected is not
    // found again: with [10, 15) selected, down searches from 15 to the end, up from 10 back to 0.
    const long selStart = view->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
    const long selEnd = view->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND);
    *origin = state.searchUp ? selStart : selEnd;
    return state.searchUp ? Search(view, needle, state.SearchFlags(), selStart, 0)
                          : Search(view, needle, state.SearchFlags(), selEnd, Length(view));
}

// The part before the starting point, for "Loop lookup".
Range SearchWrapped(CSView* view, const CFindState& state, const QByteArray& needle, long origin) {
    // Covers what SearchFromCaret left out: down from 0 to the origin, up from the end back to the
    // origin.
    return state.searchUp ? Search(view, needle, state.SearchFlags(), Length(view), origin)
                          : Search(view, needle, state.SearchFlags(), 0, origin);
}

// The other open documents of the project, beginning after `current` in the
// project's list and coming round to the one before it.
QList<CDoc*> OtherOpenProjectDocuments(const CDoc* current) {
    QList<CDoc*> ordered;
    const auto& files = EditorHost::Current().projectFiles;
    if (!files)
        return ordered;
    // The project does not know its documents: each open one names its entry.
    QHash<const ProjectFile*, CDoc*> documentOf;
    if (const auto& openDocuments = EditorHost::Current().openDocuments)
        for (CDoc* open : openDocuments())
            if (const ProjectFile* entry = open->ProjectEntry())
                documentOf.insert(entry, open);
    // Open documents kept in project order; currentIndex becomes the number of documents listed
    // before the current one.
    QList<CDoc*> inList;
    int currentIndex = -1;
    for (ProjectFile* file : files()) {
        CDoc* document = documentOf.value(file);
        if (!document || !document->View())
            continue;
        if (document == current)
            currentIndex = static_cast<int>(inList.size());
        else
            inList << document;
    }
    // The rotation: with project order A, current, B, C the result is B, C, A. A current document
    // outside the project gives split 0, so the list stays in project order.
    const int split = currentIndex < 0 ? 0 : currentIndex;
    ordered << inList.mid(split) << inList.mid(0, split);
    return ordered;
}

// The string-table message with CRLF turned into LF and %s replaced by the search text.
void ShowNotFound(QWidget* parent, const QString& text) {
    QString message = QString::fromUtf8(LoadText(text::SearchTextNotFound))
                          .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    message.replace(QStringLiteral("%s"), text);
    QMessageBox::information(parent, QApplication::applicationDisplayName(), message.trimmed());
}

} // namespace

CFindState& CFindState::Current() {
    // One state for the whole program, created on first use.
    static CFindState state;
    return state;
}

int CFindState::SearchFlags() const {
    int flags = 0;
    if (wholeWord)
        flags |= QsciScintilla::SCFIND_WHOLEWORD;
    if (matchCase)
        flags |= QsciScintilla::SCFIND_MATCHCASE;
    if (regularExpression)
        flags |= QsciScintilla::SCFIND_REGEXP | QsciScintilla::SCFIND_POSIX;
    return flags;
}

bool CFindState::FindNext(CSView* view, bool quietly) const {
    // No view or an empty search text gives false without a message, even when not quiet.
    if (!view || findText.isEmpty())
        return false;
    const QByteArray needle = findText.toUtf8();
    long origin = 0;
    Range hit = SearchFromCaret(view, *this, needle, &origin);
    if (hit.start >= 0) {
        view->SelectRange(static_cast<int>(hit.start), static_cast<int>(hit.end));
        return true;
    }
    // Other documents are searched from their own selections, and only the first one with a hit is
    // activated; the starting view's wrap comes only after all of them miss.
    if (scope == kAllOpenDocuments) {
        for (CDoc* document : OtherOpenProjectDocuments(view->GetDocument())) {
            long ignored = 0;
            hit = SearchFromCaret(document->View(), *this, needle, &ignored);
            if (hit.start < 0)
                continue;
            if (const auto& activate = EditorHost::Current().activateDocument)
                activate(document);
            document->View()->SelectRange(static_cast<int>(hit.start), static_cast<int>(hit.end));
            return true;
        }
    }
    // The wrap searches only the skipped part of the starting view.
    if (loop) {
        hit = SearchWrapped(view, *this, needle, origin);
        if (hit.start >= 0) {
            view->SelectRange(static_cast<int>(hit.start), static_cast<int>(hit.end));
            return true;
        }
    }
    if (!quietly)
        ShowNotFound(view->window(), findText);
    return false;
}

bool CFindState::Replace(CSView* view) const {
    // Read-only views are left alone entirely; no search follows either.
    if (!view || findText.isEmpty() || view->isReadOnly())
        return false;
    const long selStart = view->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
    const long selEnd = view->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND);
    const QByteArray needle = findText.toUtf8();
    // Searching only inside the selection tells whether the selection is exactly one hit; a hit
    // somewhere inside a larger selection does not count.
    const Range hit = Search(view, needle, SearchFlags(), selStart, selEnd);
    if (selStart != selEnd && hit.start == selStart && hit.end == selEnd) {
        const QByteArray replacement = replaceText.toUtf8();
        // With a regular expression the replacement may refer to the hit's tagged groups.
        view->SendScintilla(regularExpression ? QsciScintilla::SCI_REPLACETARGETRE
                                              : QsciScintilla::SCI_REPLACETARGET,
                            static_cast<unsigned long>(replacement.size()),
                            replacement.constData());
        // The target now covers the inserted text; the caret goes after it, or to the hit's start
        // when searching up, so FindNext does not find the replacement itself.
        const long end = view->SendScintilla(QsciScintilla::SCI_GETTARGETEND);
        view->SendScintilla(QsciScintilla::SCI_SETSEL, searchUp ? selStart : end,
                            searchUp ? selStart : end);
    }
    return FindNext(view);
}

int CFindState::ReplaceAll(CSView* view) const {
    if (!view || findText.isEmpty())
        return 0;
    // The current view comes first, then the other open project documents in FindNext's rotation.
    QList<CSView*> views{view};
    if (scope == kAllOpenDocuments)
        for (CDoc* document : OtherOpenProjectDocuments(view->GetDocument()))
            views << document->View();
    const QByteArray needle = findText.toUtf8();
    const QByteArray replacement = replaceText.toUtf8();
    int replaced = 0;
    for (CSView* target : views) {
        if (target->isReadOnly())
            continue;
        // All replacements in one view form a single undo step.
        target->SendScintilla(QsciScintilla::SCI_BEGINUNDOACTION);
        long from = 0;
        // The length is read again on each turn because every replacement changes it.
        while (from <= Length(target)) {
            const Range hit = Search(target, needle, SearchFlags(), from, Length(target));
            if (hit.start < 0)
                break;
            target->SendScintilla(regularExpression ? QsciScintilla::SCI_REPLACETARGETRE
                                                    : QsciScintilla::SCI_REPLACETARGET,
                                  static_cast<unsigned long>(replacement.size()),
                                  replacement.constData());
            ++replaced;
            // The next search starts after the inserted text: replacing hit [4, 6) with "xyz"
            // leaves the target at [4, 7), so the search goes on from 7 and the new text is not
            // scanned again.
            const long end = target->SendScintilla(QsciScintilla::SCI_GETTARGETEND);
            // An empty hit (a regular expression such as "^") moves on by one.
            from = hit.end > hit.start ? end : end + 1;
        }
        target->SendScintilla(QsciScintilla::SCI_ENDUNDOACTION);
    }
    return replaced;
}

} // namespace zelt
