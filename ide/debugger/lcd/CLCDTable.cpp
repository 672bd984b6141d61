/*
 * The truth-table widget under the LCD drawing: a grid with one row per COM (or LED-) line and one
 * column per SEG (or LED+) line after a label column, plus the display file's path box and Browse,
 * Import, Export and Reset buttons. It keeps no cells of its own: edits go to the model through
 * CommitCellText. The model's CellChanged, ModeChanged and DisplayFileChanged signals drive what
 * the grid, the buttons and the path box show. FollowModel builds the grid, and LayOut places
 * every child at fixed pixel positions.
 */
#include "ide/debugger/lcd/CLCDTable.h"

#include "common/StringTable.h"
#include "ide/debugger/lcd/CLcdModel.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>

namespace zelt {

namespace {

constexpr int kGridWidth = 920;
constexpr int kRowHeight = 21;
constexpr int kLabelColumnWidth = 80;
constexpr int kSegColumnWidth = 60;
const char* const kFileFilter = "LcdCfg File(*.lcd) (*.lcd);;All Files(*.*) (*)";

// Keeps what the cell editor checks: an invalid text is dropped.
class CCellDelegate : public QStyledItemDelegate {
public:
    CCellDelegate(CLCDTable* table) : QStyledItemDelegate(table), table_(table) {}

    // The caret goes to the end with nothing selected, so typing adds to the cell's text instead
    // of replacing it.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        QStyledItemDelegate::setEditorData(editor, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->deselect();
            line->end(false); // caret at the end
        }
    }
    // The item is never written here; a cell the model accepts comes back through CellChanged. The
    // column is shifted by one because column 0 holds the labels.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            table_->CommitCellText(index.row(), index.column() - 1, line->text());
    }

private:
    CLCDTable* table_;
};

// Tab moves down the column, then to the top of the next column, after the
// last column back to column 1.
class CCellGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

protected:
    // Only a Tab edit (EditNextItem) is redirected. The editor is closed with NoHint so that the
    // default move to the right does not happen.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        if (hint != QAbstractItemDelegate::EditNextItem) {
            QTableWidget::closeEditor(editor, hint);
            return;
        }
        const QModelIndex current = currentIndex();
        QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
        int row = current.row() + 1;
        int column = current.column();
        // Past the last row it goes to the top of the next column, wrapping to column 1; with 3
        // rows and 5 columns, (2, 4) leads to (0, 1).
        if (row >= rowCount()) {
            row = 0;
            column = column + 1 < columnCount() ? column + 1 : 1;
        }
        // With no rows or no SEG column there is nothing to edit next, so the editor simply stays
        // closed.
        if (column < 1 || column >= columnCount() || rowCount() == 0)
            return;
        setCurrentCell(row, column);
        editItem(item(row, column));
    }
};

} // namespace

CLCDTable::CLCDTable(CLcdModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    grid_ = new CCellGrid(this);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setItemDelegate(new CCellDelegate(this));
    // The row labels are in column 0, so the vertical header is not needed.
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Outside an editor, Tab leaves the grid. Inside one, the delegate still ends the edit with
    // EditNextItem, which CCellGrid turns into the move down the column.
    grid_->setTabKeyNavigation(false);
    path_ = new QLineEdit(this);
    browse_ = new QPushButton(QStringLiteral("..."), this);
    import_ = new QPushButton(this);
    export_ = new QPushButton(this);
    reset_ = new QPushButton(this);
    connect(browse_, &QPushButton::clicked, this, &CLCDTable::Browse);
    connect(import_, &QPushButton::clicked, this, &CLCDTable::ImportAndReport);
    connect(export_, &QPushButton::clicked, this, &CLCDTable::Export);
    connect(reset_, &QPushButton::clicked, &model_, &CLcdModel::ClearDisplay);
    // textEdited fires only for the user's typing, not for setText, so showing the model's file
    // does not send it back to the model.
    connect(path_, &QLineEdit::textEdited, &model_, &CLcdModel::SetDisplayFile);
    connect(&model_, &CLcdModel::DisplayFileChanged, this, [this] {
        // Comparing first avoids resetting the text, and with it the caret, while the user types.
        if (path_->text() != model_.DisplayFile())
            path_->setText(model_.DisplayFile());
    });
    connect(&model_, &CLcdModel::CellChanged, this, &CLCDTable::ShowCell);
    connect(&model_, &CLcdModel::ModeChanged, this, &CLCDTable::FollowMode);
    path_->setText(model_.DisplayFile());
    Retranslate();
    // Puts the buttons and edit triggers in the state of the model's current mode.
    FollowMode();
    // The grid is built once, by the pane as it lays itself out (FollowModel).
}

void CLCDTable::Retranslate() {
    import_->setText(QString::fromUtf8(LoadText(text::LcdImport)));
    export_->setText(QString::fromUtf8(LoadText(text::LcdExport)));
    reset_->setText(QString::fromUtf8(LoadText(text::LcdDisplayReset)));
    browse_->setAccessibleName(tr("Browse for a display file"));
    import_->setAccessibleName(import_->text());
    export_->setAccessibleName(export_->text());
    reset_->setAccessibleName(reset_->text());
    path_->setAccessibleName(tr("Display file"));
    grid_->setAccessibleName(tr("Truth table"));
    setAccessibleName(tr("Truth table"));
}

void CLCDTable::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

void CLCDTable::FollowModel() {
    const LcdSettings& settings = model_.Settings();
    const bool led = settings.IsLedMode();
    // clear() removes the items and header labels, but the row and column counts are set anew just
    // below.
    grid_->clear();
    grid_->setRowCount(settings.com);
    grid_->setColumnCount(settings.seg + 1);
    QStringList headers{led ? QStringLiteral("LED+\\LED-") : QStringLiteral("SEG\\COM")};
    for (int s = 0; s < settings.seg; ++s)
        headers << (led ? QStringLiteral("LED+%1") : QStringLiteral("SEG%1")).arg(s);
    grid_->setHorizontalHeaderLabels(headers);
    grid_->setColumnWidth(0, kLabelColumnWidth);
    for (int s = 1; s <= settings.seg; ++s)
        grid_->setColumnWidth(s, kSegColumnWidth);
    for (int c = 0; c < settings.com; ++c) {
        auto* label =
            new QTableWidgetItem((led ? QStringLiteral("LED-%1") : QStringLiteral("COM%1")).arg(c));
        // Without ItemIsEditable the label column can never be edited.
        label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid_->setItem(c, 0, label);
        for (int s = 0; s < settings.seg; ++s) {
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignCenter);
            grid_->setItem(c, s + 1, cell);
            // Each new cell is filled from the model's cell store at once.
            ShowCell(c, s);
        }
    }
    LayOut();
}

int CLCDTable::GridHeight() const {
    // 21 pixels a row plus the header, and 20 more from 15 SEG columns on: 80 + 15 * 60 = 980
    // exceeds the 920-pixel grid, so a horizontal scroll bar appears. For example, 8 COM and 20
    // SEG give 168 + 45 = 213.
    return kRowHeight * model_.Settings().com + (model_.Settings().seg >= 15 ? 45 : 25);
}

void CLCDTable::LayOut() {
    const int gridHeight = GridHeight();
    grid_->setGeometry(2, 2, kGridWidth, gridHeight);
    const int y = 2 + gridHeight + 4;
    path_->setGeometry(160, y, 220, 21);
    browse_->setGeometry(385, y, 50, 23);
    import_->setGeometry(560, y, 100, 23);
    export_->setGeometry(665, y, 100, 23);
    // 100 pixels, or what a longer translation needs.
    reset_->setGeometry(770, y, std::max(100, reset_->sizeHint().width()), 23);
    // At least 924 pixels wide (the grid plus 2 pixels each side), or wider if a long Reset label
    // pushes further right.
    setFixedSize(std::max(924, reset_->geometry().right() + 2), y + 27);
}

std::string CLCDTable::CellText(int com, int seg) const {
    // A cell outside the grid reads as an empty string.
    if (com < 0 || seg < 0 || com >= grid_->rowCount() || seg + 1 >= grid_->columnCount())
        return std::string();
    const QTableWidgetItem* item = grid_->item(com, seg + 1);
    return item ? item->text().toStdString() : std::string();
}

void CLCDTable::ShowCell(int com, int seg) {
    // A change signalled for a cell that has no item, such as one before FollowModel builds the
    // grid, is ignored.
    if (QTableWidgetItem* item = grid_->item(com, seg + 1))
        item->setText(QString::fromStdString(model_.Cells().Cell(com, seg)));
}

// An invalid text never reaches the item: the model refuses it and the grid
// keeps showing the cell as it was.
bool CLCDTable::CommitCellText(int com, int seg, const QString& text) {
    return model_.SetCell(com, seg, text.toStdString());
}

void CLCDTable::FollowMode() {
    // In simulation the grid takes no edits and only Reset is enabled; in edit mode Browse, Import
    // and Export are enabled and Reset is not.
    const bool readOnly = model_.IsSimulation();
    grid_->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::DoubleClicked |
                                          QAbstractItemView::EditKeyPressed);
    browse_->setEnabled(!readOnly);
    import_->setEnabled(!readOnly);
    export_->setEnabled(!readOnly);
    reset_->setEnabled(readOnly);
    path_->setReadOnly(!readOnly);
}

void CLCDTable::Browse() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Open"), model_.ProjectDirectory(),
                                                      QString::fromLatin1(kFileFilter));
    // A cancelled dialog returns an empty path and changes nothing; the path box follows through
    // DisplayFileChanged.
    if (!path.isEmpty())
        model_.SetDisplayFile(path);
}

void CLCDTable::ImportAndReport() {
    QString reason;
    // The warning appears only when the model gives a reason; a failure without one stays silent.
    if (!model_.Import(&reason) && !reason.isEmpty())
        QMessageBox::warning(this, QString::fromUtf8(LoadText(text::LcdImport)), reason);
}

void CLCDTable::Export() {
    QString path = QFileDialog::getSaveFileName(this, tr("Save As"), model_.ProjectDirectory(),
                                                QString::fromLatin1(kFileFilter));
    if (path.isEmpty())
        return;
    // A name without a suffix gets ".lcd"; for example, "panel" becomes "panel.lcd", while
    // "panel.txt" is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".lcd");
    model_.ExportTo(path);
}

} // namespace zelt
