/*
 * Runs project-wide searches from an editor view through EditorHost callbacks, each of which may
 * be unset and is then skipped. GlobalSearch saves all documents, clears the results pane and
 * lists every whole-word hit in each project file as a row with file name, line number, line text
 * and byte range. FunctionJump looks for the text followed by a colon, first in the view's own
 * document, then in the project files, and opens or activates the document holding the first hit.
 * A file's text comes from its open view when there is one, otherwise from disk as CDoc reads it.
 */
#include "ide/editor/CProjectSearch.h"

#include "common/StringTable.h"
#include "ide/editor/CDoc.h"
#include "ide/editor/CSView.h"
#include "ide/editor/EditorHost.h"
#include "ide/editor/WordSearch.h"
#include "ide/project/model/ProjectFile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>

namespace zelt {
namespace {

constexpr qint64 kYieldIntervalMs = 40;

// Shows the busy cursor for its lifetime; the destructor restores it on every return path.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

void SaveAll() {
    if (const auto& saveAll = EditorHost::Current().saveAll)
        saveAll();
}

std::vector<ProjectFile*> ProjectFiles() {
    const auto& files = EditorHost::Current().projectFiles;
    return files ? files() : std::vector<ProjectFile*>();
}

// Matches open documents by exact path string; null when none has the file's path or the host
// gives no list.
CDoc* OpenDocumentOf(const ProjectFile& file) {
    const auto& openDocuments = EditorHost::Current().openDocuments;
    if (!openDocuments)
        return nullptr;
    const QString path = QString::fromStdString(file.Path);
    for (CDoc* open : openDocuments())
        if (open->PathName() == path)
            return open;
    return nullptr;
}

// The text of a project file: its open view's, or the file's as CDoc reads it.
bool TextOf(const ProjectFile& file, QByteArray* utf8) {
    if (CDoc* document = OpenDocumentOf(file)) {
        *utf8 = document->View()->DocumentBytes();
        return true;
    }
    return CDoc::ReadSourceText(QString::fromStdString(file.Path), utf8);
}

// Both separators are handled; without one lastIndexOf gives -1 and the whole string is kept.
// "src\a.asm" gives "a.asm".
QString FileNameOf(const std::string& path) {
    const QString native = QString::fromStdString(path);
    const int slash =
        std::max(native.lastIndexOf(QLatin1Char('/')), native.lastIndexOf(QLatin1Char('\\')));
    return native.mid(slash + 1);
}

QString WithoutLineEnd(QByteArray line) {
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

// Each row carries the hit's byte range in its file.
void AddRow(const QString& row, int start, int end) {
    if (const auto& add = EditorHost::Current().addSearchResult)
        add(row, start, end);
}

} // namespace

void CProjectSearch::GlobalSearch(CSView* origin, const QString& text) {
    if (text.isEmpty())
        return;
    // Saving first makes the files on disk match the open documents before they are read.
    SaveAll();
    WaitCursor wait;
    EditorHost& host = EditorHost::Current();
    if (host.clearSearchResults)
        host.clearSearchResults();
    // Updating of the results pane is off while rows are added and turned back on at the end.
    if (host.setSearchResultsUpdating)
        host.setSearchResultsUpdating(false);

    const long selectionStart = origin->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
    const long selectionEnd = origin->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND);
    const long originLine =
        origin->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, selectionStart);
    // The first row names the text, the origin file and the 1-based line of the selection start,
    // with the selection's range.
    AddRow(QStringLiteral("%1 - %2(%3)")
               .arg(text, QDir::toNativeSeparators(origin->GetDocument()->PathName()))
               .arg(originLine + 1),
           static_cast<int>(selectionStart), static_cast<int>(selectionEnd));

    const QByteArray needle = text.toUtf8();
    QElapsedTimer sinceYield;
    sinceYield.start();
    for (const ProjectFile* file : ProjectFiles()) {
        // Many hits take a while to list: between files the window repaints,
        // so that it never looks hung (input waits until the search ends).
        if (sinceYield.elapsed() >= kYieldIntervalMs) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sinceYield.restart();
        }
        QByteArray content;
        if (!TextOf(*file, &content))
            continue; // a file that cannot be read is skipped
        const QString name = FileNameOf(file->Path);
        int countedUpTo = 0;
        int line = 0;
        for (const WordHit& hit : FindWholeWords(content, needle)) {
            line += static_cast<int>(std::count(content.constBegin() + countedUpTo,
                                                content.constBegin() + hit.start, '\n'));
            countedUpTo = hit.start;
            AddRow(QStringLiteral("%1(%2): %3")
                       .arg(name)
                       .arg(line + 1)
                       .arg(WithoutLineEnd(LineTextAt(content, hit.start))),
                   hit.start, hit.end);
        }
    }

    CDoc* start = origin->GetDocument();
    // The origin is activated again only when it belongs to the project.
    if (start->ProjectEntry() && host.activateDocument)
        host.activateDocument(start);
    if (host.setSearchResultsUpdating)
        host.setSearchResultsUpdating(true);
}

bool CProjectSearch::FunctionJump(CSView* origin, const QString& text) {
    if (text.isEmpty())
        return false;
    // A label is the name followed by a colon, matched as a whole word.
    const QString label = text + QLatin1Char(':');
    const QByteArray needle = label.toUtf8();
    SaveAll();
    EditorHost& host = EditorHost::Current();
    {
        // The wait cursor's block ends before the message box, so the box appears with the normal
        // cursor.
        WaitCursor wait;
        // The origin's own document is searched first, from its view's text, and the first hit is
        // selected.
        const auto here = FindWholeWords(origin->DocumentBytes(), needle, 0, 1);
        if (!here.empty()) {
            origin->SelectRange(here.front().start, here.front().end);
            return true;
        }
        for (const ProjectFile* file : ProjectFiles()) {
            // Include files declare the chip's names; a label is never there.
            if (FileNameOf(file->Path).toUpper().contains(QStringLiteral("INC")))
                continue;
            CDoc* document = OpenDocumentOf(*file);
            // The origin's document was already searched above.
            if (document == origin->GetDocument())
                continue;
            QByteArray content;
            if (!TextOf(*file, &content))
                continue;
            const auto hits = FindWholeWords(content, needle, 0, 1);
            if (hits.empty())
                continue;
            // A file not yet open is opened through the host; an open one is brought to the front.
            if (!document && host.openDocument)
                document = host.openDocument(QString::fromStdString(file->Path));
            else if (document && host.activateDocument)
                host.activateDocument(document);
            // When opening fails there is no view, and the search goes on with the next file.
            if (!document || !document->View())
                continue;
            document->View()->SelectRange(hits.front().start, hits.front().end);
            document->View()->setFocus();
            return true;
        }
    }
    // With no hit anywhere the origin is brought back to the front before the message names the
    // label.
    if (host.activateDocument)
        host.activateDocument(origin->GetDocument());
    QString message = QString::fromUtf8(LoadText(text::FunctionNotFound))
                          .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    message.replace(QStringLiteral("%s"), label);
    QMessageBox::information(origin->window(), QApplication::applicationDisplayName(),
                             message.trimmed());
    return false;
}

} // namespace zelt
