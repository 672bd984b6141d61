#include "ide/debugger/lcd/CLCDTable.h"

#include "common/BoundedFile.h"
#include "common/StringTable.h"
#include "debugdriver/interface/WindowMessage.h"
#include "ide/debugger/lcd/LcdMessages.h"
#include "ide/debugger/lcd/LcdReference.h"

#include <QDir>
#include <QEvent>
#include <QFile>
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

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        QStyledItemDelegate::setEditorData(editor, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->deselect();
            line->end(false); // caret at the end
        }
    }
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
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        if (hint != QAbstractItemDelegate::EditNextItem) {
            QTableWidget::closeEditor(editor, hint);
            return;
        }
        const QModelIndex current = currentIndex();
        QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
        int row = current.row() + 1;
        int column = current.column();
        if (row >= rowCount()) {
            row = 0;
            column = column + 1 < columnCount() ? column + 1 : 1;
        }
        if (column < 1 || column >= columnCount() || rowCount() == 0)
            return;
        setCurrentCell(row, column);
        editItem(item(row, column));
    }
};

} // namespace

CLCDTable::CLCDTable(QObject* pane, QWidget* parent) : QWidget(parent), pane_(pane) {
    grid_ = new CCellGrid(this);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    grid_->setItemDelegate(new CCellDelegate(this));
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid_->setTabKeyNavigation(false);
    path_ = new QLineEdit(this);
    browse_ = new QPushButton(QStringLiteral("..."), this);
    import_ = new QPushButton(this);
    export_ = new QPushButton(this);
    reset_ = new QPushButton(this);
    connect(browse_, &QPushButton::clicked, this, &CLCDTable::Browse);
    connect(import_, &QPushButton::clicked, this, &CLCDTable::ImportAndReport);
    connect(export_, &QPushButton::clicked, this, &CLCDTable::Export);
    connect(reset_, &QPushButton::clicked, this,
            [this] { SendWindowMessage(HandleOf(pane_), kLcdClearMessage, 0, 0); });
    Retranslate();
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

void CLCDTable::Configure(const LcdSettings& settings) {
    const CLcdCellStore kept = GridCells();
    settings_ = settings.Clamped();
    const bool led = settings_.IsLedMode();
    grid_->clear();
    grid_->setRowCount(settings_.com);
    grid_->setColumnCount(settings_.seg + 1);
    QStringList headers{led ? QStringLiteral("LED+\\LED-") : QStringLiteral("SEG\\COM")};
    for (int s = 0; s < settings_.seg; ++s)
        headers << (led ? QStringLiteral("LED+%1") : QStringLiteral("SEG%1")).arg(s);
    grid_->setHorizontalHeaderLabels(headers);
    grid_->setColumnWidth(0, kLabelColumnWidth);
    for (int s = 1; s <= settings_.seg; ++s)
        grid_->setColumnWidth(s, kSegColumnWidth);
    for (int c = 0; c < settings_.com; ++c) {
        auto* label =
            new QTableWidgetItem((led ? QStringLiteral("LED-%1") : QStringLiteral("COM%1")).arg(c));
        label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid_->setItem(c, 0, label);
        for (int s = 0; s < settings_.seg; ++s) {
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignCenter);
            grid_->setItem(c, s + 1, cell);
        }
    }
    ShowCells(kept);
    LayOut();
}

int CLCDTable::GridHeight() const {
    return kRowHeight * settings_.com + (settings_.seg >= 15 ? 45 : 25);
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
    setFixedSize(std::max(924, reset_->geometry().right() + 2), y + 27);
}

std::string CLCDTable::CellText(int com, int seg) const {
    if (com < 0 || seg < 0 || com >= grid_->rowCount() || seg + 1 >= grid_->columnCount())
        return std::string();
    const QTableWidgetItem* item = grid_->item(com, seg + 1);
    return item ? item->text().toStdString() : std::string();
}

void CLCDTable::SetCellText(int com, int seg, const std::string& text) {
    if (com < 0 || seg < 0 || com >= grid_->rowCount() || seg + 1 >= grid_->columnCount())
        return;
    if (QTableWidgetItem* item = grid_->item(com, seg + 1))
        item->setText(QString::fromStdString(text));
}

CLcdCellStore CLCDTable::GridCells() const {
    CLcdCellStore cells;
    for (int c = 0; c < grid_->rowCount(); ++c)
        for (int s = 0; s + 1 < grid_->columnCount(); ++s)
            cells.SetCell(c, s, CellText(c, s));
    return cells;
}

void CLCDTable::ShowCells(const CLcdCellStore& cells) {
    for (int c = 0; c < grid_->rowCount(); ++c)
        for (int s = 0; s + 1 < grid_->columnCount(); ++s)
            SetCellText(c, s, cells.Cell(c, s));
}

bool CLCDTable::CommitCellText(int com, int seg, const QString& text) {
    const std::string utf8 = text.toStdString();
    if (!IsValidCellText(utf8, settings_.ShownDigitTotal(), settings_.ShownSymbolTotal()))
        return false;
    SetCellText(com, seg, text.toUpper().toStdString());
    return true;
}

void CLCDTable::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    grid_->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::DoubleClicked |
                                          QAbstractItemView::EditKeyPressed);
    browse_->setEnabled(!readOnly);
    import_->setEnabled(!readOnly);
    export_->setEnabled(!readOnly);
    reset_->setEnabled(readOnly);
    path_->setReadOnly(!readOnly);
}

QString CLCDTable::PathText() const {
    return path_->text();
}
void CLCDTable::SetPathText(const QString& path) {
    path_->setText(path);
}

void CLCDTable::Browse() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Open"), projectDirectory_,
                                                      QString::fromLatin1(kFileFilter));
    if (!path.isEmpty())
        path_->setText(path);
}

bool CLCDTable::Import(QString* reason) {
    const LcdSettings current = settings_;
    const LcdImport empty = ImportLcdText(std::string_view(), current, names_, cells_);
    cells_ = empty.cells;
    names_ = empty.names;
    std::string text;
    std::string error;
    if (path_->text().isEmpty() ||
        ReadBoundedFile(QFile::encodeName(path_->text()).toStdString(), FileKind::LcdSettings, text,
                        &error) != FileRefusal::None) {
        if (reason)
            *reason = QString::fromStdString(error);
        return false;
    }
    const LcdImport result = ImportLcdText(text, current, names_, cells_);
    cells_ = result.cells;
    names_ = result.names;
    ShowCells(cells_);
    if (!result.complete) {
        if (reason)
            *reason = QString::asprintf(
                LoadText(text::LcdImportIncomplete),
                QDir::toNativeSeparators(path_->text()).toUtf8().constData(), result.stopLine);
        return false;
    }
    settings_ = result.settings;
    SendWindowMessage(HandleOf(pane_), kLcdRebuildMessage, 0, 0);
    return true;
}

void CLCDTable::ImportAndReport() {
    QString reason;
    if (!Import(&reason) && !reason.isEmpty())
        QMessageBox::warning(this, QString::fromUtf8(LoadText(text::LcdImport)), reason);
}

void CLCDTable::Export() {
    SendWindowMessage(HandleOf(pane_), kLcdCollectNamesMessage, 0, 0);
    QString path = QFileDialog::getSaveFileName(this, tr("Save As"), projectDirectory_,
                                                QString::fromLatin1(kFileFilter));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".lcd");
    ExportTo(path);
}

bool CLCDTable::ExportTo(const QString& path) {
    const std::string text =
        LcdFileText(LoadText(text::LcdFileHeading), settings_, names_, GridCells());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    return file.write(text.data(), static_cast<qint64>(text.size())) ==
           static_cast<qint64>(text.size());
}

} // namespace zelt
