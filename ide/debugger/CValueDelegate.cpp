/*
 * Provides the in-place cell editors for the grids: createEditor builds a line edit whose kind
 * comes from the cell's column and whose base is read from the grid at that moment, and every
 * typed printable character is filtered through Accepts. The delegate's event filter turns Up and
 * Down into commit-and-move, and CommitOpenEditor lets a pane flush an open editor from outside.
 */
#include "ide/debugger/CValueDelegate.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

namespace zelt {
namespace {

// The setMaxLength limit for editors of every kind.
constexpr int kMaxEditLength = 32;

// Drops typed characters that do not fit and turns letters to upper case.
class CFilteredEdit : public QLineEdit {
public:
    CFilteredEdit(CValueDelegate::Kind kind, DisplayBase base, QWidget* parent)
        : QLineEdit(parent), kind_(kind), base_(base) {
        setMaxLength(kMaxEditLength);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QString text = event->text();
        // Only a single printable character is filtered; Enter, Escape, Backspace, arrows and
        // shortcuts fall through to QLineEdit.
        if (text.size() == 1 && text[0].isPrint()) {
            if (!CValueDelegate::Accepts(kind_, base_, text[0]))
                return;
            // Accepted characters are inserted upper-cased, so "a" typed in hex becomes "A".
            insert(text.toUpper());
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    CValueDelegate::Kind kind_;
    DisplayBase base_;
};

} // namespace

CValueDelegate::CValueDelegate(std::function<Kind(int)> kindOf, std::function<DisplayBase()> base,
                               QObject* parent)
    : QStyledItemDelegate(parent), kindOf_(std::move(kindOf)), base_(std::move(base)) {}

bool CValueDelegate::Accepts(Kind kind, DisplayBase base, QChar c) {
    switch (kind) {
    case Kind::Name:
        return true;
    // Addresses are hex whatever base the grid shows.
    case Kind::HexAddress:
        return IsValueCharacter(c, kBaseHex);
    case Kind::Value:
        break;
    }
    return IsValueCharacter(c, base);
}

QWidget* CValueDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex& index) const {
    auto* editor = new CFilteredEdit(kindOf_(index.column()), base_(), parent);
    editor->setFrame(false);
    editor->setAccessibleName(tr("Cell editor"));
    return editor;
}

bool CValueDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    // The view is found as the delegate's parent, so the keys are handled here only when the
    // delegate's parent is a view.
    auto* view = qobject_cast<QAbstractItemView*>(parent());
    if (editor && view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // The next index is taken before the editor closes; at the first or last row it is
            // invalid, so the edit is still committed but the current cell stays.
            const QModelIndex current = view->currentIndex();
            const QModelIndex next =
                current.siblingAtRow(current.row() + (key == Qt::Key_Up ? -1 : 1));
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            if (next.isValid())
                view->setCurrentIndex(next);
            // Returning true keeps the editor from also handling the arrow.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void CValueDelegate::CommitOpenEditor(QAbstractItemView& grid) {
    // indexWidget gives the editor open on the current cell, or null when none is open.
    QWidget* editor = grid.indexWidget(grid.currentIndex());
    if (!editor)
        return;
    emit grid.itemDelegate()->commitData(editor);
    emit grid.itemDelegate()->closeEditor(editor);
}

} // namespace zelt
