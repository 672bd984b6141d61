/*
 * Builds the RAM Window pane: a hex start-address edit over a table view of the shared
 * CMemoryModel, plus the context menu that drives that model. The address edit and the byte-count
 * menu write straight into the global settings and pass the new value on to the model. Column and
 * base choices go to the model and then to ResizeColumns, which sizes the view from the model's
 * column count and base. Update and Auto Update reach the target only through the session's lock
 * or the session itself, and several menu items are enabled only while a session is open and the
 * target is stopped.
 */
#include "ide/debugger/CMemoryPane.h"

#include "common/OutputColour.h"
#include "common/StringTable.h"
#include "ide/debugger/CDebugSession.h"
#include "ide/debugger/CMemoryModel.h"
#include "ide/debugger/CValueDelegate.h"
#include "ide/debugger/MemoryTransfer.h"
#include "ide/settings/CGlobalSettings.h"

#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace zelt {
namespace {

// Byte totals offered under Show Total; the checked one is the one equal to the MemBarSize
// setting.
constexpr int kByteCounts[] = {16, 32, 64, 80, 128};
// Column choices under Show Columns, matching the 2, 4, 8 or 16 that the model takes.
constexpr int kColumnCounts[] = {2, 4, 8, 16};

// Widest cell text in 'D'-widths for a base: binary and octal have their own widths, and every
// other base, hex and decimal included, gets 3.
int DigitsPerCell(DisplayBase base) {
    switch (base) {
    case kBaseBinary:
        return 8;
    case kBaseOctal:
        return 4;
    default:
        return 3;
    }
}

} // namespace

CMemoryPane::CMemoryPane(CDebugSession& session, CMemoryModel& model, CGlobalSettings& settings,
                         QWidget* parent)
    : QWidget(parent), session_(session), model_(model), settings_(settings),
      label_(new QLabel(this)), address_(new QLineEdit(this)), grid_(new QTableView(this)) {
    setObjectName(QStringLiteral("MemoryPane"));
    // When the session announces that edits are due, an editor still open in the grid is committed
    // and closed, so a typed byte is written instead of lost.
    connect(&session, &CDebugSession::EditsDue, this,
            [this] { CValueDelegate::CommitOpenEditor(*grid_); });
    QFont font(QStringLiteral("Arial"), 9);
    label_->setFont(font);
    address_->setFont(font);
    address_->setObjectName(QStringLiteral("MemoryAddress"));
    // Only 0 to 8 hex digits can be typed, so the text always fits a uint32_t.
    address_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,8}")), address_));
    // The int setting is cast back to uint32_t here, the reverse of the cast in OnAddressEdited.
    address_->setText(QString::number(static_cast<uint32_t>(settings_.MemBarAddr), 16));
    label_->setBuddy(address_);
    connect(address_, &QLineEdit::textEdited, this, &CMemoryPane::OnAddressEdited);

    grid_->setObjectName(QStringLiteral("MemoryGrid"));
    grid_->setModel(&model_);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // CurrentChanged opens the editor as soon as a cell becomes current, so moving with the
    // delegate's Up and Down keys keeps editing from row to row.
    grid_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Every column is edited as a Value; the base is asked for when each editor opens, so a new
    // base applies to the next edit.
    grid_->setItemDelegate(new CValueDelegate([](int) { return CValueDelegate::Kind::Value; },
                                              [this] { return model_.Base(); }, grid_));
    connect(grid_, &QWidget::customContextMenuRequested, this, &CMemoryPane::ShowContextMenu);
    // Reset lays the grid out again, so the columns are sized again on every model reset.
    connect(&model_, &QAbstractItemModel::modelReset, this, &CMemoryPane::ResizeColumns);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(2, 2, 2, 2);
    top->addWidget(label_);
    top->addWidget(address_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    Retranslate();
    // Sized once here for the model's starting columns and base; later changes resize through
    // modelReset or the menu actions.
    ResizeColumns();
}

void CMemoryPane::Retranslate() {
    label_->setText(QString::fromUtf8(LoadText(text::AddressHexLabel)));
    label_->setAccessibleName(label_->text());
    address_->setAccessibleName(tr("Start address"));
    grid_->setAccessibleName(tr("Memory grid"));
    setAccessibleName(tr("RAM Window"));
}

void CMemoryPane::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

void CMemoryPane::ResizeColumns() {
    const int letter = grid_->fontMetrics().horizontalAdvance(QLatin1Char('D'));
    grid_->setColumnWidth(0, 8 * letter);
    // Each data column holds its digits plus one spare letter: in hex, 16 columns of (3 + 1)
    // letters take 64 'D'-widths beside the 8 of the address column.
    const int width = (DigitsPerCell(model_.Base()) + 1) * letter;
    for (int column = 1; column <= model_.Columns(); ++column)
        grid_->setColumnWidth(column, width);
    // The pane asks for the whole grid's width, so that a row never needs scrolling.
    grid_->setMinimumWidth(8 * letter + model_.Columns() * width + grid_->frameWidth() * 2 +
                           grid_->verticalScrollBar()->sizeHint().width());
}

void CMemoryPane::OnAddressEdited(const QString& text) {
    // Empty text fails to convert and gives 0, so clearing the edit sets start address 0.
    const uint32_t start = text.toUInt(nullptr, 16);
    settings_.MemBarAddr = static_cast<int>(start);
    model_.SetStartAddress(start);
}

void CMemoryPane::SetByteCount(int bytes) {
    settings_.MemBarSize = bytes;
    // Cells exist only during a session; outside one only the setting changes, and inside one the
    // block is laid out again at the same start.
    if (model_.HasCells())
        model_.Reset(bytes, model_.StartAddress());
}

bool CMemoryPane::SaveToFile(const QString& path) {
    // The dump is appended at the model's start address with the values the model already holds;
    // nothing is read from the target.
    if (AppendMemoryDump(path, model_.StartAddress(), model_.Values()))
        return true;
    session_.WriteMessage(OutputColour::kError,
                          QStringLiteral("Save memory to file %1 failed.\r\n").arg(path));
    return false;
}

void CMemoryPane::FillContextMenu(QMenu& menu) {
    // Update and the column choices need an open session with a stopped target.
    const bool stopped = session_.SessionOpen() && !session_.TargetBusy();
    QAction* update = menu.addAction(tr("Update(&U)"), this, [this] {
        // If the lock is not taken within kLockTimeoutMs the command does nothing; otherwise the
        // model is marked as needing a read before the forced Refresh, which is told whether the
        // pane is visible.
        TargetLockScope lock(session_, kLockTimeoutMs);
        if (lock.Locked()) {
            model_.MarkNeedsRefresh();
            model_.Refresh(true, isVisible());
        }
    });
    update->setEnabled(stopped);
    QAction* autoUpdate = menu.addAction(tr("Auto Update(&A)"), this,
                                         [this](bool on) { session_.SetMemoryAutoUpdate(on); });
    autoUpdate->setCheckable(true);
    autoUpdate->setChecked(model_.AutoUpdate());

    QMenu* total = menu.addMenu(tr("Show Total(&T)"));
    for (int bytes : kByteCounts) {
        QAction* action = total->addAction(tr("%1 Bytes").arg(bytes), this,
                                           [this, bytes] { SetByteCount(bytes); });
        action->setCheckable(true);
        action->setChecked(settings_.MemBarSize == bytes);
    }
    QMenu* columns = menu.addMenu(tr("Show Columns(&C)"));
    for (int count : kColumnCounts) {
        QAction* action =
            columns->addAction(tr("Show as %1 Columns").arg(count), this, [this, count] {
                model_.SetColumns(count);
                ResizeColumns();
            });
        action->setCheckable(true);
        action->setChecked(model_.Columns() == count);
        action->setEnabled(stopped);
    }
    QMenu* format = menu.addMenu(tr("View Format(&V)"));
    const std::pair<DisplayBase, QString> bases[] = {{kBaseBinary, tr("Binary(&B)")},
                                                     {kBaseDecimal, tr("Dec(&D)")},
                                                     {kBaseHex, tr("Hex(&H)")},
                                                     {kBaseOctal, tr("Octal(&O)")}};
    for (const auto& [base, text] : bases) {
        // Structured bindings cannot be captured by name in C++17, so the base is copied into an
        // init-capture.
        QAction* action = format->addAction(text, this, [this, base = base] {
            model_.SetBase(base);
            ResizeColumns();
        });
        action->setCheckable(true);
        action->setChecked(model_.Base() == base);
    }
    menu.addSeparator();
    QAction* save = menu.addAction(tr("&Save memory to file(S)..."), this, [this] {
        const QString path = QFileDialog::getSaveFileName(
            this, tr("Save memory to file ..."), QString(), tr("*.txt (*.txt);;all files (*)"));
        // A cancelled dialog returns an empty path, and nothing is saved.
        if (!path.isEmpty())
            SaveToFile(path);
    });
    // Saving is offered only while the model holds cells.
    save->setEnabled(model_.HasCells());
}

void CMemoryPane::ShowContextMenu(const QPoint& position) {
    QMenu menu(this);
    menu.setAccessibleName(tr("Memory menu"));
    FillContextMenu(menu);
    // The position arrives in viewport coordinates and is mapped to the screen; exec blocks until
    // the menu closes, so the stack menu outlives any action it triggers.
    menu.exec(grid_->viewport()->mapToGlobal(position));
}

} // namespace zelt
