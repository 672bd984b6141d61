#include "ide/editor/CSView.h"

#include "ide/editor/CDoc.h"
#include "ide/editor/CEditorOptions.h"
#include "ide/editor/ViewHints.h"

#include <QFont>
#include <QFontDatabase>

namespace zelt {
namespace {

constexpr int kErrorMarkerNumber = 2;

} // namespace

CSView::CSView(CDoc* document, QWidget* parent) : QsciScintilla(parent), document_(document)
{
    SendScintilla(SCI_SETLEXER, SCLEX_ASM);
    SendScintilla(SCI_SETKEYWORDS, 0UL,
                  "addwf addwfc andwf clrf comf decf decfsz dcfsnz incf incfsz infsnz iorwf movf movff "
                  "movwf mulwf negf rlcf rlncf rrcf rrncf setf subfwb subwf subwfb swapf tstfsz xorwf "
                  "bcf bsf btfsc btfss btg bc bn bnc bnn bnov bnz bov bra bz call clrwdt daw goto nop pop "
                  "push rcall reset retfie return sleep addlw andlw iorlw lfsr movlb movlw mullw retlw "
                  "sublw xorlw tblrd tblwt");
    SendScintilla(SCI_SETKEYWORDS, 2UL,
                  "org equ end include cblock endc db dw de res set macro endm if else endif ifdef "
                  "ifndef define list radix");
    SendScintilla(SCI_SETWORDCHARS, 0UL, "_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789#.");
    SendScintilla(SCI_STYLESETFORE, 1, QColor(0, 128, 0));   // comments
    SendScintilla(SCI_STYLESETFORE, 2, QColor(0, 0, 120));   // numbers
    SendScintilla(SCI_STYLESETFORE, 6, QColor(0, 0, 200));   // instructions
    SendScintilla(SCI_STYLESETFORE, 3, QColor(150, 0, 150)); // strings
    SendScintilla(SCI_STYLESETFORE, 9, QColor(128, 0, 64));  // directives
    errorMarker_ = markerDefine(QsciScintilla::RightArrow, kErrorMarkerNumber);
    setMarkerBackgroundColor(QColor(220, 0, 0), errorMarker_);
    setMarkerForegroundColor(QColor(120, 0, 0), errorMarker_);
    setMarginWidth(1, 16);
    setMarginSensitivity(1, true);
    setCaretLineVisible(true);
    setCaretLineBackgroundColor(QColor(255, 255, 220));
    setUtf8(true);
    setEolMode(QsciScintilla::EolWindows);
    ApplyOptions();
    document->AttachView(this);
}

void CSView::SetDocumentText(const QString& text)
{
    setText(text);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    setModified(false);
    UpdateLineNumberMargin();
}

void CSView::ShowErrorLine(int line, bool scroll)
{
    markerDeleteAll(errorMarker_);
    if (line < 0)
        return;
    if (line >= lines())
        line = lines() - 1;
    markerAdd(line, errorMarker_);
    if (!scroll)
        return;
    ensureLineVisible(line);
    const int length = text(line).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).length();
    setSelection(line, length, line, 0);
    setFocus();
}

int CSView::ErrorLine() const
{
    return markerFindNext(0, 1u << errorMarker_);
}

void CSView::CommentLines(bool comment)
{
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    if (hasSelectedText()) {
        getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        if (indexTo == 0 && lineTo > lineFrom)
            --lineTo;
    } else {
        getCursorPosition(&lineFrom, &indexFrom);
        lineTo = lineFrom;
    }
    beginUndoAction();
    for (int line = lineFrom; line <= lineTo; ++line) {
        if (comment) {
            insertAt(QStringLiteral("; "), line, 0);
            continue;
        }
        const QString text = this->text(line);
        int start = 0;
        while (start < text.size() && (text[start] == u' ' || text[start] == u'\t'))
            ++start;
        if (start >= text.size() || text[start] != u';')
            continue;
        const int length = start + 1 < text.size() && text[start + 1] == u' ' ? 2 : 1;
        setSelection(line, start, line, start + length);
        removeSelectedText();
    }
    endUndoAction();
}

void CSView::OnUpdate(int hint)
{
    if (hint == ViewHint::kClearErrorMarker) {
        markerDeleteAll(errorMarker_);
        return;
    }
    if (hint == ViewHint::kLineNumbers || hint == ViewHint::kFontChanged || hint == ViewHint::kOptionsChanged)
        ApplyOptions();
}

void CSView::ApplyOptions()
{
    const CEditorOptions& options = CEditorOptions::Current();
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!options.fontFace.isEmpty())
        font.setFamily(options.fontFace);
    if (options.fontSize > 0)
        font.setPointSize(options.fontSize);
    for (int style = 0; style <= 32; ++style)
        SendScintilla(SCI_STYLESETFONT, style, font.family().toUtf8().constData());
    for (int style = 0; style <= 32; ++style)
        SendScintilla(SCI_STYLESETSIZE, style, font.pointSize());
    setMarginsFont(font);
    setTabWidth(qBound(1, options.tabSize, 12));
    UpdateLineNumberMargin();
}

void CSView::UpdateLineNumberMargin()
{
    if (!CEditorOptions::Current().lineNumbers) {
        setMarginWidth(0, 0);
        return;
    }
    setMarginLineNumbers(0, true);
    setMarginWidth(0, QStringLiteral("99999"));
}

} // namespace zelt
