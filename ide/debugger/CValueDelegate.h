// The in-place editor of the watch and memory grids: a line edit that
// accepts only the characters of the value's base (or turns names to upper
// case), upper case, at most 32 characters. Enter commits, Escape cancels,
// losing the focus commits. GUI thread.
#pragma once

#include "ide/debugger/ValueFormat.h"

#include <QStyledItemDelegate>

class QAbstractItemView;

#include <functional>

namespace zelt {

class CValueDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Kind { Value, Name, HexAddress };
    // `kindOf` tells what a column holds; `base` the grid's present base.
    CValueDelegate(std::function<Kind(int column)> kindOf, std::function<DisplayBase()> base,
                   QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

protected:
    // Up and Down commit the edit and move to the same column of the row above or below.
    bool eventFilter(QObject* editor, QEvent* event) override;

public:
    // True when `c` may be typed into a cell of `kind` in `base`.
    static bool Accepts(Kind kind, DisplayBase base, QChar c);
    // Writes and closes the editor open in `grid`'s current cell, if any.
    static void CommitOpenEditor(QAbstractItemView& grid);

private:
    std::function<Kind(int)> kindOf_;
    std::function<DisplayBase()> base_;
};

} // namespace zelt
