/*
 * Manages the output dock, which has three tabs: a Scintilla control for build messages, a
 * read-only text edit for debug messages, and a list of search results. Each append brings its tab
 * to the front. Build text from another thread is queued to the pane's own thread. Double-clicking
 * a build or debug line parses the "file:line" before an error or warning marker, then opens that
 * file through host_ and marks the line. Double-clicking a result row opens that row's file and
 * selects the range kept for it in findRanges_, which runs parallel to the list rows. While the
 * list lacks focus, it keeps its current row highlighted.
 */
#include "ide/output/COutputBar.h"

#include "common/StringTable.h"
#include "ide/editor/CDoc.h"
#include "ide/editor/CSView.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QThread>

namespace zelt {
namespace {

constexpr int kOutputPaneId = 32804;

// The colour is packed with red in the low byte, green next and blue above it. For example,
// 0x00FF0000 gives blue.
QColor FromColorRef(uint32_t colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The row icons of the Search Result tab: the first row (the search itself)
// gets a magnifier, each hit a small arrow.
QIcon FindRowIcon(bool firstRow) {
    QPixmap pixmap(15, 15);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (firstRow) {
        painter.setPen(QPen(QColor(0, 0, 160), 2));
        painter.drawEllipse(QRectF(2, 2, 7, 7));
        painter.drawLine(QPointF(8.5, 8.5), QPointF(13, 13));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 120, 0));
        const QPointF arrow[] = {{4, 3}, {12, 7.5}, {4, 12}};
        painter.drawPolygon(arrow, 3);
    }
    return QIcon(pixmap);
}

QString FromLocalText(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

COutputBar::COutputBar(QWidget* parent)
    : QDockWidget(parent), tabs_(new QTabWidget(this)), buildView_(new QsciScintilla),
      debugView_(new QTextEdit), findList_(new QListWidget) {
    // A fixed object name, which QMainWindow::saveState and restoreState use to identify a dock
    // widget.
    setObjectName(QStringLiteral("Pane%1").arg(kOutputPaneId));
    tabs_->setTabPosition(QTabWidget::South);
    tabs_->setDocumentMode(true);
    tabs_->setMovable(false);
    // The tabs must be added in the order that kBuildTab, kDebugTab and kFindTab index, because
    // SetActiveTab and ActiveTab convert those values directly to tab indexes.
    tabs_->addTab(buildView_, QString());
    tabs_->addTab(debugView_, QString());
    tabs_->addTab(findList_, QString());
    setWidget(tabs_);
    SetUpBuildView();
    SetUpDebugView();
    SetUpFindList();
    // Called last, once all three tabs exist, because it sets each tab's text by index.
    RetranslateUi();
}

void COutputBar::RetranslateUi() {
    setWindowTitle(tr("Output"));
    tabs_->setTabText(kBuildTab, FromLocalText(LoadText(text::BuildTab)));
    tabs_->setTabText(kDebugTab, FromLocalText(LoadText(text::DebugTab)));
    tabs_->setTabText(kFindTab, FromLocalText(LoadText(text::SearchResultTab)));
}

void COutputBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QDockWidget::changeEvent(event);
}

void COutputBar::SetUpBuildView() {
    QsciScintilla* view = buildView_;
    view->SendScintilla(QsciScintilla::SCI_SETLEXER, QsciScintilla::SCLEX_ASM);
    // The assembler lexer styles "error" and "warning" as keywords. The word characters set below
    // are exactly the letters of those two words.
    view->SendScintilla(QsciScintilla::SCI_SETKEYWORDS, 0UL, " error warning ");
    view->SendScintilla(QsciScintilla::SCI_SETWORDCHARS, 0UL, "eorwanig");
    view->setUtf8(true);
    view->SendScintilla(QsciScintilla::SCI_SETCARETPERIOD, 500);
    view->SendScintilla(QsciScintilla::SCI_SETCARETWIDTH, 2);
    view->setCaretForegroundColor(QColor(0, 0, 250));
    view->setCaretLineVisible(true);
    view->setCaretLineBackgroundColor(QColor(255, 255, 0));
    view->setContextMenuPolicy(Qt::CustomContextMenu);

    // The font is set on STYLE_DEFAULT first, because SCI_STYLECLEARALL copies the default style
    // into every style and would overwrite earlier per-style settings.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    const QByteArray family = font.family().toUtf8();
    view->SendScintilla(QsciScintilla::SCI_STYLESETFONT, QsciScintilla::STYLE_DEFAULT,
                        family.constData());
    view->SendScintilla(QsciScintilla::SCI_STYLESETSIZE, QsciScintilla::STYLE_DEFAULT, 10);
    view->SendScintilla(QsciScintilla::SCI_STYLESETFORE, QsciScintilla::STYLE_DEFAULT,
                        QColor(Qt::black));
    view->SendScintilla(QsciScintilla::SCI_STYLESETBACK, QsciScintilla::STYLE_DEFAULT,
                        QColor(Qt::white));
    view->SendScintilla(QsciScintilla::SCI_STYLECLEARALL);
    // Per-style colours come after SCI_STYLECLEARALL for the same reason; every listed style keeps
    // the white background.
    const std::pair<int, QColor> styles[] = {{0, QColor(0, 0, 0)},
                                             {1, QColor(0, 128, 0)},
                                             {2, QColor(0, 0, 120)},
                                             {6, QColor(255, 0, 0)},
                                             {8, QColor(150, 0, 0)}};
    for (const auto& [style, colour] : styles) {
        view->SendScintilla(QsciScintilla::SCI_STYLESETFORE, style, colour);
        view->SendScintilla(QsciScintilla::SCI_STYLESETBACK, style, QColor(Qt::white));
    }
    view->setMarginLineNumbers(0, true);
    // Margin 0 is sized for five digits of line numbers. Margins 1 and 2 are hidden.
    view->setMarginWidth(0, QStringLiteral("99999"));
    view->setMarginWidth(1, 0);
    view->setMarginWidth(2, 0);
    ApplyBuildWrap();

    connect(view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ShowBuildMenu(buildView_->mapToGlobal(pos)); });
    // The filter on the viewport, which receives the mouse events, lets eventFilter react to
    // double-clicks.
    view->viewport()->installEventFilter(this);
}

void COutputBar::SetUpDebugView() {
    debugView_->setReadOnly(true);
    debugView_->setUndoRedoEnabled(false);
    QFont font(QStringLiteral("Arial"), 10);
    font.setStyleHint(QFont::SansSerif);
    debugView_->setFont(font);
    debugView_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(debugView_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ShowDebugMenu(debugView_->mapToGlobal(pos)); });
    // Same double-click hook as the build view, here for debug messages.
    debugView_->viewport()->installEventFilter(this);
    ApplyDebugWrap();
}

void COutputBar::SetUpFindList() {
    // Single selection also means CopyFindRows copies at most one row.
    findList_->setSelectionMode(QAbstractItemView::SingleSelection);
    findList_->setContextMenuPolicy(Qt::CustomContextMenu);
    findList_->setIconSize(QSize(15, 15));
    // Every row is one line: the list need not measure each one it adds.
    findList_->setUniformItemSizes(true);
    // Context-menu positions of a list arrive in viewport coordinates; ShowFindMenu maps them to
    // global itself.
    connect(findList_, &QWidget::customContextMenuRequested, this, &COutputBar::ShowFindMenu);
    connect(findList_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { JumpReference(findList_->row(item)); });
    // The filter is on the list itself, not its viewport, because focus events reach the list
    // widget.
    findList_->installEventFilter(this);
}

// While the list has no focus, its current row stays marked, so that the
// user sees which hit the editor shows.
void COutputBar::MarkRememberedRow(bool mark) {
    // item() returns null for row -1, so an unset remembered row paints nothing.
    if (QListWidgetItem* item = findList_->item(rememberedRow_))
        item->setBackground(mark ? palette().brush(QPalette::Inactive, QPalette::Highlight)
                                 : QBrush());
    // Unmarking also forgets the row, so a later mark cannot paint a stale row.
    if (!mark)
        rememberedRow_ = -1;
}

bool COutputBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == findList_ && event->type() == QEvent::FocusOut) {
        // The current row at focus loss is the hit the editor now shows, so it stays visibly
        // marked.
        rememberedRow_ = findList_->currentRow();
        MarkRememberedRow(true);
    } else if (watched == findList_ && event->type() == QEvent::FocusIn) {
        MarkRememberedRow(false);
    }
    // Only double-clicks go on. Every event is still passed to the base filter afterwards, so the
    // controls receive it as usual.
    if (event->type() != QEvent::MouseButtonDblClick)
        return QDockWidget::eventFilter(watched, event);
    // Queued so the control handles the click and moves the caret first; reading the caret now
    // would give the old line.
    if (watched == buildView_->viewport()) {
        // Let the control place the caret first, then act on the caret line.
        QMetaObject::invokeMethod(
            this,
            [this] {
                int line = 0, index = 0;
                buildView_->getCursorPosition(&line, &index);
                GotoMessageLine(line);
            },
            Qt::QueuedConnection);
    } else if (watched == debugView_->viewport()) {
        // After the click is handled, the text cursor's selection start lies in the clicked block.
        QMetaObject::invokeMethod(
            this, [this] { GotoDebugMessageAt(debugView_->textCursor().selectionStart()); },
            Qt::QueuedConnection);
    }
    return QDockWidget::eventFilter(watched, event);
}

void COutputBar::AppendBuildText(const QString& text) {
    // Widgets may only be touched on their own thread. The text is captured by value so the queued
    // call owns its copy.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, text] { AppendBuildTextNow(text); }, Qt::QueuedConnection);
        return;
    }
    AppendBuildTextNow(text);
}

void COutputBar::AppendBuildTextNow(const QString& text) {
    SetActiveTab(kBuildTab);
    // Appending at the end leaves the caret and the scroll position alone.
    const QByteArray bytes = text.toUtf8();
    // SCI_APPENDTEXT takes a byte length, so the UTF-8 size is passed, not the QString's length.
    buildView_->SendScintilla(QsciScintilla::SCI_APPENDTEXT,
                              static_cast<unsigned long>(bytes.size()), bytes.constData());
}

void COutputBar::ClearBuildText() {
    buildView_->clear();
}

void COutputBar::AppendDebugText(uint32_t colour, const QString& text) {
    SetActiveTab(kDebugTab);
    // A separate cursor at the end inserts without moving the user's cursor or selection.
    QTextCursor cursor(debugView_->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(FromColorRef(colour));
    QString plain = text;
    // CRLF becomes a single newline so each message line becomes exactly one text block.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    cursor.insertText(plain, format);
    // Scrolls to the newest message after every append.
    debugView_->verticalScrollBar()->setValue(debugView_->verticalScrollBar()->maximum());
}

void COutputBar::ClearDebugText() {
    debugView_->clear();
}

void COutputBar::AddFindResult(const QString& text, int start, int end) {
    SetActiveTab(kFindTab);
    const int row = findList_->count();
    // Drawn once: a search can add tens of thousands of rows.
    static const QIcon originIcon = FindRowIcon(true);
    static const QIcon hitIcon = FindRowIcon(false);
    auto* item = new QListWidgetItem(row == 0 ? originIcon : hitIcon, text);
    findList_->addItem(item);
    // findRanges_ is indexed by list row and only grows here, so it always has an entry for each
    // row added.
    if (static_cast<int>(findRanges_.size()) <= row)
        findRanges_.resize(row + 1);
    // The start and end are stored unchanged and later passed to SCI_SETSEL by JumpReference.
    findRanges_[row] = {start, end};
}

void COutputBar::ClearFindResults() {
    // All three are reset together so the row indexes of findRanges_ keep matching the list.
    rememberedRow_ = -1;
    findRanges_.clear();
    findList_->clear();
}

bool COutputBar::ParseMessageLine(const QString& text, const QStringList& markers, QString* file,
                                  int* line) {
    const QString trimmed = text.trimmed();
    const QString lower = trimmed.toLower();
    int marker = -1;
    // Markers are tried in list order, and the first one found anywhere wins, even if a later
    // marker appears earlier in the text.
    for (const QString& candidate : markers) {
        marker = lower.indexOf(candidate);
        if (marker >= 0)
            break;
    }
    if (marker < 0)
        return false;
    // Positions of the lower-cased text index the original text: the file
    // name keeps its letter case, which matters on this file system.
    const QString before = trimmed.left(marker);
    // The last colon before the marker separates the file from the number, so a drive letter's
    // colon stays in the file name.
    const int lastColon = before.lastIndexOf(QLatin1Char(':'));
    if (lastColon < 0)
        return false;
    const QString number = before.mid(lastColon + 1).trimmed();
    int digits = 0;
    // Only leading digits are read, with an optional minus sign first: "12abc" gives 12. No digits
    // gives 0, because toInt of an empty string returns 0.
    while (digits < number.size() &&
           (number[digits].isDigit() || (digits == 0 && number[0] == u'-')))
        ++digits;
    *line = number.left(digits).toInt();
    *file = before.left(lastColon).trimmed();
    return true;
}

void COutputBar::OpenMessageSource(const QString& file, int line, bool requireExisting) {
    QString path = file;
    // Backslashes become slashes and a leading "./" is dropped before the host sees the path.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1String("./")))
        path = path.mid(2);
    // A relative path is checked against the current working directory. Build messages require the
    // file to exist; debug messages do not.
    if (requireExisting && !QFileInfo::exists(path))
        return;
    if (!host_.openDocument)
        return;
    CDoc* document = host_.openDocument(path);
    // Message lines are 1-based, while ShowErrorLine takes a 0-based line.
    if (document && document->View())
        document->View()->ShowErrorLine(line - 1, true);
}

void COutputBar::GotoNextMessageLine() {
    int line = 0, index = 0;
    buildView_->getCursorPosition(&line, &index);
    const int next = line + 1 < buildView_->lines() ? line + 1 : 0;
    GotoMessageLine(next);
}

int COutputBar::GotoMessageLine(int line) {
    if (line < 0 || line >= buildView_->lines())
        return -1;
    QString text = buildView_->text(line);
    // The line end is stripped so the selection covers only the text and the parser sees a clean
    // line.
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    buildView_->ensureLineVisible(line);
    // The line is shown and selected even when it holds no message, in which case the method
    // returns -1.
    buildView_->setSelection(line, 0, line, text.length());
    QString file;
    int number = 0;
    if (!ParseMessageLine(text, {QStringLiteral(":error "), QStringLiteral(":warning ")}, &file,
                          &number))
        return -1;
    OpenMessageSource(file, number, true);
    return line;
}

void COutputBar::GotoDebugMessageAt(int position) {
    const QTextBlock block = debugView_->document()->findBlock(position);
    if (!block.isValid())
        return;
    QString file;
    int number = 0;
    // Debug lines use different markers from build lines, including breakpoint-stop lines.
    const QStringList markers = {QStringLiteral(": error:"), QStringLiteral(": warning"),
                                 QStringLiteral(": debug"), QStringLiteral(": bpstopped")};
    if (ParseMessageLine(block.text(), markers, &file, &number))
        OpenMessageSource(file, number, false);
}

void COutputBar::JumpReference(int row) {
    // Both the list and findRanges_ must hold the row before it can be used.
    if (row < 0 || row >= findList_->count() || row >= static_cast<int>(findRanges_.size()))
        return;
    const QString text = findList_->item(row)->text().trimmed();
    if (text.isEmpty() || !host_.findProjectFile || !host_.openDocument)
        return;
    // A row's text before the first '(' is taken as its file name; the whole text is used when
    // there is no '('.
    QString name = text.left(text.indexOf(QLatin1Char('(')) < 0 ? text.size()
                                                                : text.indexOf(QLatin1Char('(')));
    // Row 0 is the search line itself, so only the part after the last slash or backslash is kept.
    if (row == 0) {
        const int slash =
            std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
        name = name.mid(slash + 1);
    }
    const QString path = host_.findProjectFile(name);
    // An empty answer from the host means no project file matches, so nothing opens.
    if (path.isEmpty())
        return;
    CDoc* document = host_.openDocument(path);
    if (!document || !document->View())
        return;
    // The stored range becomes the editor's selection, and focus moves to the view so the user
    // sees the hit.
    const auto [start, end] = findRanges_[row];
    document->View()->SendScintilla(QsciScintilla::SCI_SETSEL, start, end);
    document->View()->setFocus();
}

void COutputBar::SetActiveTab(Tab tab) {
    tabs_->setCurrentIndex(tab);
}

COutputBar::Tab COutputBar::ActiveTab() const {
    return static_cast<Tab>(tabs_->currentIndex());
}

void COutputBar::ToggleWordWrap() {
    // Each tab keeps its own wrap flag. The menus call this on the tab they were opened from,
    // which is the visible one.
    switch (ActiveTab()) {
    case kBuildTab:
        buildWrap_ = !buildWrap_;
        ApplyBuildWrap();
        break;
    case kDebugTab:
        debugWrap_ = !debugWrap_;
        ApplyDebugWrap();
        break;
    case kFindTab:
        // The result list has no wrapping.
        break;
    }
}

void COutputBar::ApplyBuildWrap() {
    buildView_->setWrapMode(buildWrap_ ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    // Wrapped continuation lines get a start marker drawn by the text, and no end marker.
    buildView_->setWrapVisualFlags(QsciScintilla::WrapFlagNone, buildWrap_
                                                                    ? QsciScintilla::WrapFlagByText
                                                                    : QsciScintilla::WrapFlagNone);
}

void COutputBar::ApplyDebugWrap() {
    debugView_->setLineWrapMode(debugWrap_ ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

QString COutputBar::BuildText() const {
    return buildView_->text();
}

QString COutputBar::DebugText() const {
    return debugView_->toPlainText();
}

int COutputBar::FindRowCount() const {
    return findList_->count();
}

void COutputBar::ShowBuildMenu(const QPoint& globalPos) {
    QMenu menu(this);
    menu.addAction(tr("&Goto Error(G)\tF4"), this, [this] {
        int line = 0, index = 0;
        buildView_->getCursorPosition(&line, &index);
        GotoMessageLine(line);
    });
    menu.addSeparator();
    menu.addAction(tr("&Copy(C)"), buildView_, &QsciScintilla::copy)
        ->setEnabled(buildView_->hasSelectedText());
    menu.addAction(tr("&Paste(P)"), buildView_, &QsciScintilla::paste)
        ->setEnabled(buildView_->SendScintilla(QsciScintilla::SCI_CANPASTE) != 0);
    menu.addSeparator();
    menu.addAction(tr("&Undo(U)"), buildView_, &QsciScintilla::undo)
        ->setEnabled(buildView_->isUndoAvailable());
    menu.addAction(tr("&Redo(R)"), buildView_, &QsciScintilla::redo)
        ->setEnabled(buildView_->isRedoAvailable());
    menu.addSeparator();
    menu.addAction(tr("&Select All(S)"), buildView_, [this] { buildView_->selectAll(true); });
    menu.addAction(tr("Clear &All(A)"), this, &COutputBar::ClearBuildText);
    menu.addSeparator();
    QAction* wrap = menu.addAction(tr("&Word Wrap(W)"), this, &COutputBar::ToggleWordWrap);
    wrap->setCheckable(true);
    wrap->setChecked(buildWrap_);
    menu.exec(globalPos);
}

void COutputBar::ShowDebugMenu(const QPoint& globalPos) {
    QMenu menu(this);
    menu.addAction(tr("&Copy"), debugView_, &QTextEdit::copy);
    menu.addAction(tr("&Select All"), debugView_, &QTextEdit::selectAll);
    menu.addSeparator();
    menu.addAction(tr("Clear &All"), this, &COutputBar::ClearDebugText);
    menu.addSeparator();
    QAction* wrap = menu.addAction(tr("&Word Wrap(W)"), this, &COutputBar::ToggleWordWrap);
    wrap->setCheckable(true);
    wrap->setChecked(debugWrap_);
    menu.exec(globalPos);
}

void COutputBar::ShowFindMenu(const QPoint& pos) {
    QListWidgetItem* item = findList_->itemAt(pos);
    if (!item)
        return;
    // The clicked row becomes current, so Jump Reference and Copy act on it.
    findList_->setCurrentItem(item);
    QMenu menu(this);
    menu.addAction(tr("Jump &Reference"), this, [this] { JumpReference(findList_->currentRow()); });
    menu.addAction(tr("&Copy"), this, &COutputBar::CopyFindRows);
    menu.addAction(tr("Clear &All"), this, &COutputBar::ClearFindResults);
    // The position is mapped from the viewport, because that is where the list reports
    // context-menu positions.
    menu.exec(findList_->viewport()->mapToGlobal(pos));
}

void COutputBar::CopyFindRows() {
    QStringList rows;
    for (const QListWidgetItem* item : findList_->selectedItems())
        rows << item->text();
    // Rows are joined with CRLF. With single selection this is at most one row.
    QApplication::clipboard()->setText(rows.join(QStringLiteral("\r\n")));
}

} // namespace zelt
