/*
 * Builds the Watch Window's content: a single tab holding a table view over the session's
 * CWatchModel, with a delegate that picks an editor per column and reads the model's base when it
 * edits a value. Column widths are read from the debug profile at construction and written back in
 * the destructor. An event filter on the grid and its viewport turns Delete into row removal,
 * Enter into editing, and a double-click on empty space into a new "Edit" row opened for renaming.
 * The context menu is rebuilt by FillContextMenu each time it opens, so its enabled and checked
 * marks reflect the state at that moment.
 */
#include "ide/debugger/CWatchPane.h"

#include "ide/debugger/CDebugSession.h"
#include "ide/debugger/CValueDelegate.h"
#include "ide/debugger/CWatchModel.h"
#include "ide/debugger/DebugProfile.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace zelt {
namespace {

// Profile keys for the Name, Value and Address widths, indexed by column number, so their order
// must follow CWatchModel's Column enum.
const char* const kWidthKeys[] = {"Settings/WatchGrid_RegW1_Name", "Settings/WatchGrid_RegW1_Value",
                                  "Settings/WatchGrid_RegW1_Addr"};
// Pixel widths used when the profile holds no value for a column, in the same column order as the
// keys.
constexpr int kDefaultWidths[] = {120, 85, 75};

} // namespace

CWatchPane::CWatchPane(CDebugSession& session, CWatchModel& model, QWidget* parent)
    : QWidget(parent), session_(session), model_(model), tabs_(new QTabWidget(this)),
      grid_(new QTableView(tabs_)) {
    setObjectName(QStringLiteral("WatchPane"));
    // When the session raises EditsDue, an editor still open in the grid is committed, so a value
    // typed but not yet confirmed is not left behind.
    connect(&session, &CDebugSession::EditsDue, this,
            [this] { CValueDelegate::CommitOpenEditor(*grid_); });
    grid_->setObjectName(QStringLiteral("WatchGrid"));
    grid_->setModel(&model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Enter is not an edit trigger here; eventFilter opens the editor for it instead.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    grid_->setShowGrid(true);
    grid_->setSortingEnabled(false);
    grid_->verticalHeader()->hide();
    // Row height is the font's line height plus its leading plus 4 pixels; a 16-pixel font with no
    // leading gives 20-pixel rows.
    grid_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() +
                                                   fontMetrics().leading() + 4);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The first function maps a column to an editor kind: Name edits a symbol name, Address a hex
    // address, and any other column a value. The second is called by the delegate, so a base
    // chosen later in the menu applies to the next edit without a new delegate.
    grid_->setItemDelegate(new CValueDelegate(
        [](int column) {
            if (column == CWatchModel::kNameColumn)
                return CValueDelegate::Kind::Name;
            return column == CWatchModel::kAddressColumn ? CValueDelegate::Kind::HexAddress
                                                         : CValueDelegate::Kind::Value;
        },
        [this] { return model_.Base(); }, grid_));
    QSettings profile = DebugProfile();
    // Each width is the stored value if the key exists, else the default; with no stored Value
    // width, that column gets 85.
    for (int column = 0; column < CWatchModel::kColumnCount; ++column)
        grid_->setColumnWidth(
            column,
            profile.value(QLatin1String(kWidthKeys[column]), kDefaultWidths[column]).toInt());
    // Key presses reach the view itself, but mouse double-clicks reach its viewport, so the filter
    // watches both.
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    connect(grid_, &QWidget::customContextMenuRequested, this, &CWatchPane::ShowContextMenu);

    // The tab text stays empty here because Retranslate sets it in the current language.
    tabs_->addTab(grid_, QString());
    tabs_->setMovable(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    Retranslate();
}

CWatchPane::~CWatchPane() {
    // Widths are saved only here, so resizes made while the pane lives are stored when it is
    // destroyed.
    SaveColumnWidths();
}

void CWatchPane::SaveColumnWidths() const {
    QSettings profile = DebugProfile();
    for (int column = 0; column < CWatchModel::kColumnCount; ++column)
        profile.setValue(QLatin1String(kWidthKeys[column]), grid_->columnWidth(column));
}

void CWatchPane::Retranslate() {
    tabs_->setTabText(0, tr("Watch%1").arg(1));
    tabs_->setAccessibleName(tr("Watch tabs"));
    grid_->setAccessibleName(tr("Watch grid"));
    setAccessibleName(tr("Watch Window"));
}

void CWatchPane::changeEvent(QEvent* event) {
    // Texts are reset before the base class sees the event.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

bool CWatchPane::eventFilter(QObject* watched, QEvent* event) {
    // Delete and Enter act only when a cell is current; returning true consumes the key so the
    // view does not act on it too.
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = grid_->currentIndex();
        if (key->key() == Qt::Key_Delete && current.isValid()) {
            model_.removeRows(current.row(), 1);
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && current.isValid()) {
            // Opens the editor on the current cell in whatever column it is, not only the Name
            // column.
            grid_->edit(current);
            return true;
        }
    }
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a double-click outside every cell, such as below the last row, and only with a
        // session open adds a row; one on a cell falls through to the view's own DoubleClicked
        // edit trigger.
        if (!grid_->indexAt(mouse->position().toPoint()).isValid() && session_.SessionOpen()) {
            // The new row's Name cell is made current and opened at once, so the user types the
            // symbol name straight over "Edit".
            const int row = model_.AddEditRow();
            const QModelIndex name = model_.index(row, CWatchModel::kNameColumn);
            grid_->setCurrentIndex(name);
            grid_->edit(name);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CWatchPane::FillContextMenu(QMenu& menu) {
    // The lock is tried with a timeout; if it is not obtained, the command does nothing. With it,
    // force is true, so the rows are read even with auto update off.
    QAction* update = menu.addAction(tr("Update(&U)"), this, [this] {
        TargetLockScope lock(session_, kLockTimeoutMs);
        if (lock.Locked()) {
            model_.MarkNeedsRefresh();
            model_.Refresh(true, isVisible());
        }
    });
    // Enabled only while a session is open and the target is not busy, judged when the menu is
    // built.
    update->setEnabled(session_.SessionOpen() && !session_.TargetBusy());
    QAction* autoUpdate = menu.addAction(tr("Auto Update(&A)"), this,
                                         [this](bool on) { session_.SetWatchAutoUpdate(on); });
    autoUpdate->setCheckable(true);
    autoUpdate->setChecked(model_.AutoUpdate());
    menu.addSeparator();
    const std::pair<DisplayBase, QString> bases[] = {{kBaseBinary, tr("Binary(&B)")},
                                                     {kBaseDecimal, tr("Dec(&D)")},
                                                     {kBaseHex, tr("Hex(&H)")},
                                                     {kBaseOctal, tr("Octal(&O)")}};
    for (const auto& [base, text] : bases) {
        // The base is copied into the lambda, so each action keeps its own base after the loop has
        // moved on.
        QAction* action = menu.addAction(text, this, [this, base = base] { model_.SetBase(base); });
        action->setCheckable(true);
        action->setChecked(model_.Base() == base);
    }
}

void CWatchPane::ShowContextMenu(const QPoint& position) {
    QMenu menu(this);
    menu.setAccessibleName(tr("Watch menu"));
    FillContextMenu(menu);
    // The requested position is in viewport coordinates, hence the viewport maps it to the screen;
    // exec blocks until the stack-held menu closes.
    menu.exec(grid_->viewport()->mapToGlobal(position));
}

} // namespace zelt
