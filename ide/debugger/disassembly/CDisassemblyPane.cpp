/*
 * Dock pane showing the disassembly model in a table, with toolbar and context-menu actions to
 * toggle a breakpoint, run to a row or set the PC there. On each target stop it reads program
 * memory and the driver's breakpoint table. It disassembles again only when the image differs,
 * then marks and centres the PC. A hidden pane sets stale_ instead, and showEvent does the reading
 * under the target lock. Breakpoints set from this pane are kept in own_ and stored again each
 * time BreakpointsSent is signalled. The event filter takes the pane's keys while the listing has
 * focus.
 */
#include "ide/debugger/disassembly/CDisassemblyPane.h"

#include "common/settings/SettingsText.h"
#include "ide/debugger/CDebugSession.h"
#include "ide/debugger/disassembly/CDisassemblyModel.h"
#include "ide/debugger/disassembly/DisassemblySymbols.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace zelt {

namespace {

const QKeySequence kToggleKey(Qt::Key_F9);
const QKeySequence kRunToKey(Qt::CTRL | Qt::Key_F10);
const QKeySequence kJumpToKey(Qt::CTRL | Qt::SHIFT | Qt::Key_F10);

// Turns a key with its modifiers into a sequence comparable with the constants above.
QKeySequence SequenceOf(const QKeyEvent& key) {
    return QKeySequence(key.keyCombination());
}

} // namespace

CDisassemblyPane::CDisassemblyPane(CDebugSession& session, Chip chip, QWidget* parent)
    : QDockWidget(parent), session_(session), chip_(std::move(chip)),
      model_(new CDisassemblyModel(this)), view_(new QTableView), bar_(new QToolBar) {
    setObjectName(QStringLiteral("DisassemblyPane"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(view_);
    setWidget(body);
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setShowGrid(false);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    // Fixed row heights: the view then never measures the rows it does not show.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font height plus 4 px.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->setColumnWidth(CDisassemblyModel::kMark, 30);
    view_->setColumnWidth(CDisassemblyModel::kInstruction, 220);
    // The filter sees the listing's key events before shortcuts are resolved.
    view_->installEventFilter(this);
    // Right-clicking the listing shows the actions added to it below.
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);
    toggle_ = new QAction(this);
    runTo_ = new QAction(this);
    jumpTo_ = new QAction(this);
    connect(toggle_, &QAction::triggered, this, &CDisassemblyPane::ToggleBreakpoint);
    connect(runTo_, &QAction::triggered, this, &CDisassemblyPane::RunToCursor);
    connect(jumpTo_, &QAction::triggered, this, &CDisassemblyPane::JumpToCursor);
    // Each action goes on both the toolbar and the listing's context menu.
    for (QAction* action : {toggle_, runTo_, jumpTo_}) {
        bar_->addAction(action);
        view_->addAction(action);
    }

    // The session's first stop comes before SessionStarted: the pane is
    // emptied when a session ends.
    connect(&session_, &CDebugSession::SessionEnded, this, &CDisassemblyPane::OnSessionEnded);
    connect(&session_, &CDebugSession::TargetStopped, this,
            [this](int pc, qint64) { OnStopped(pc); });
    connect(&session_, &CDebugSession::BreakpointsSent, this, [this] {
        // Own addresses missing from the driver's table are stored again whenever the session
        // sends its breakpoints.
        if (CDebugInterface* driver = session_.Driver())
            StoreOwnBreakpoints(*driver);
    });
    // Made during a session (first shown then): the listing is read when shown.
    stale_ = session_.SessionOpen();
    Retranslate();
}

void CDisassemblyPane::OnSessionEnded() {
    stale_ = false;
    // Clearing the image makes the next ReadProgram disassemble afresh.
    program_.clear();
    own_.clear();
    files_.clear();
    model_->Clear();
}

// Reading the whole program memory takes seconds over a board's serial
// link, so a hidden pane leaves it until it is shown.
void CDisassemblyPane::OnStopped(int pc) {
    pc_ = pc;
    // A hidden pane only records the PC and leaves the reading to showEvent.
    stale_ = !isVisible();
    if (!stale_)
        Refresh();
}

void CDisassemblyPane::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    // A busy target or a failed lock leaves stale_ set, so a later show tries again.
    if (!stale_ || session_.TargetBusy())
        return;
    TargetLockScope lock(session_, kLockTimeoutMs);
    if (!lock.Locked())
        return;
    // No stop seen yet: the pane was made after the last one.
    if (pc_ < 0 && session_.Driver())
        pc_ = session_.Driver()->GetPC();
    Refresh();
}

// The caller holds the target lock (the session does while it tells of a stop).
void CDisassemblyPane::Refresh() {
    // Cleared before the driver check, so a missing driver does not keep the pane stale.
    stale_ = false;
    CDebugInterface* driver = session_.Driver();
    if (!driver)
        return;
    const int pc = pc_;
    ReadProgram(*driver);
    ShowBreakpoints(*driver);
    model_->SetPc(pc);
    const int row = pc < 0 ? -1 : model_->RowOf(static_cast<uint32_t>(pc));
    // The PC row is centred and selected only when the PC falls inside a listed instruction.
    if (row >= 0) {
        view_->scrollTo(model_->index(row, CDisassemblyModel::kInstruction),
                        QAbstractItemView::PositionAtCenter);
        view_->selectRow(row);
    }
}

// The listing is remade only when the program changed (a download, a patched word).
void CDisassemblyPane::ReadProgram(CDebugInterface& driver) {
    // A chip without programBytes, or one reporting 0 bytes, reads nothing and keeps the current
    // listing.
    const uint32_t bytes = chip_.programBytes ? chip_.programBytes() : 0;
    std::vector<uint8_t> program(bytes);
    // A nonzero return from ReadMemory counts as failure and keeps the old listing.
    if (bytes == 0 ||
        driver.ReadMemory(kInternalProgram, 0, static_cast<int32_t>(bytes), program.data()) != 0)
        return;
    // Same bytes and a listing already loaded: no need to disassemble again.
    if (program == program_ && model_->rowCount() > 0)
        return;
    program_ = std::move(program);
    std::string cod;
    // The result is ignored, so the listing is made even when the debug file cannot be read.
    ReadWholeFile(driver.debugFilePath_, cod, nullptr);
    const pemsim::DisassemblySymbols symbols =
        DisassemblySymbolsOfCod({reinterpret_cast<const uint8_t*>(cod.data()), cod.size()});
    // Extended decoding only when the chip provides extended and it returns true. The lookup calls
    // back into this pane.
    model_->Load(program_, symbols, chip_.extended && chip_.extended(),
                 [this](uint32_t address) { return SourceOf(address); });
}

QString CDisassemblyPane::SourceOf(uint32_t address) {
    CDebugInterface* driver = session_.Driver();
    LINE_LOCATION location{};
    if (!driver || driver->LookupAddress(static_cast<int32_t>(address), &location) != 0)
        return {};
    const QString path = QString::fromUtf8(location.fileName);
    auto file = files_.find(path);
    if (file == files_.end()) {
        QFile source(path);
        QStringList lines;
        if (source.open(QIODevice::ReadOnly))
            lines = QString::fromUtf8(source.readAll()).split(QLatin1Char('\n'));
        file = files_.emplace(path, std::move(lines)).first;
    }
    const QString text = location.line >= 0 && location.line < file->second.size()
                             ? file->second[location.line].trimmed()
                             : QString();
    return QStringLiteral("%1:%2  %3")
        .arg(QFileInfo(path).fileName())
        .arg(location.line + 1)
        .arg(text);
}

void CDisassemblyPane::StoreOwnBreakpoints(CDebugInterface& driver) {
    for (uint32_t address : own_) {
        if (driver.FindBreakpoint(static_cast<int32_t>(address)))
            continue;
        // A fresh row starts from kFreeBreakpointRow, then gets the address and is enabled.
        DEBUG_BP row = kFreeBreakpointRow;
        row.address = static_cast<int32_t>(address);
        row.enabled = 1;
        driver.StoreBreakpoint(row);
    }
}

void CDisassemblyPane::ShowBreakpoints(CDebugInterface& driver) {
    std::set<uint32_t> addresses;
    // Disabled rows and rows with a negative address get no mark.
    for (const DEBUG_BP& row : driver.breakpoints_)
        if (row.address >= 0 && row.enabled != 0)
            addresses.insert(static_cast<uint32_t>(row.address));
    model_->SetBreakpoints(std::move(addresses));
}

int CDisassemblyPane::SelectedAddress() const {
    const QModelIndex current = view_->currentIndex();
    // -1 when no row is current.
    return current.isValid() ? static_cast<int>(model_->AddressAt(current.row())) : -1;
}

void CDisassemblyPane::ToggleBreakpoint() {
    const int address = SelectedAddress();
    CDebugInterface* driver = session_.Driver();
    // Breakpoints change only while the target is stopped and the lock is held.
    if (address < 0 || !driver || session_.TargetRunning())
        return;
    TargetLockScope lock(session_, kLockTimeoutMs);
    if (!lock.Locked())
        return;
    const auto where = static_cast<uint32_t>(address);
    // Only breakpoints in own_ are removed here, by freeing their table row. A breakpoint already
    // in the table from elsewhere is neither removed nor taken over.
    if (own_.erase(where) > 0) {
        if (DEBUG_BP* row = driver->FindBreakpoint(address))
            *row = kFreeBreakpointRow;
    } else if (!driver->FindBreakpoint(address)) {
        own_.insert(where);
        StoreOwnBreakpoints(*driver);
    }
    // Marks are reread from the driver's table, so the listing shows what the driver holds.
    ShowBreakpoints(*driver);
}

void CDisassemblyPane::RunToCursor() {
    const int address = SelectedAddress();
    // No current row: nothing is sent.
    if (address >= 0)
        session_.RunToAddress(address);
}

void CDisassemblyPane::JumpToCursor() {
    const int address = SelectedAddress();
    if (address >= 0)
        session_.JumpToAddress(address);
}

// The pane's keys are the frame's keys for the same commands in the editor
// (F9, Ctrl+F10), so they are no shortcuts of the actions: the listing takes
// them before the frame's shortcuts while it has the focus.
std::array<std::pair<QAction*, QKeySequence>, 3> CDisassemblyPane::KeyedActions() const {
    return {{{toggle_, kToggleKey}, {runTo_, kRunToKey}, {jumpTo_, kJumpToKey}}};
}

bool CDisassemblyPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        // Accepting the ShortcutOverride keeps the frame's shortcut with the same key from firing;
        // the action then triggers on the KeyPress that follows. Other keys go on to the base
        // class.
        const QKeySequence key = SequenceOf(*static_cast<QKeyEvent*>(event));
        for (auto [action, actionKey] : KeyedActions()) {
            if (key != actionKey)
                continue;
            event->accept();
            if (event->type() == QEvent::KeyPress)
                action->trigger();
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

void CDisassemblyPane::changeEvent(QEvent* event) {
    // A language change resets every visible text.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDockWidget::changeEvent(event);
}

void CDisassemblyPane::Retranslate() {
    setWindowTitle(tr("Disassembly"));
    view_->setAccessibleName(tr("Disassembly listing"));
    bar_->setAccessibleName(tr("Disassembly commands"));
    toggle_->setText(tr("Toggle Breakpoint Here"));
    runTo_->setText(tr("Run To Here"));
    jumpTo_->setText(tr("Set PC Here"));
    // Each tooltip joins the action's text with its key in native form, such as "Run To Here
    // (Ctrl+F10)".
    for (auto [action, key] : KeyedActions())
        action->setToolTip(
            QStringLiteral("%1 (%2)").arg(action->text(), key.toString(QKeySequence::NativeText)));
}

} // namespace zelt
