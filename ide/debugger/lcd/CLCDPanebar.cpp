/*
 * Hosts the LCD/LED pane: a scroll area holding a canvas with the drawing and the truth table,
 * plus a context menu that switches the mode and opens the settings dialog. Settings come from
 * Setting.ini at construction and are written back in the destructor. Rebuild is the one path by
 * which the counts, cells and symbol names change: it remakes the display state, reconfigures the
 * table and places the windows. ToggleMode switches between edit mode and simulation; in
 * simulation, samples from OnData are decoded at once and a 120 ms timer repaints. Window messages
 * trigger a rebuild after an import, name collection or clearing.
 */
#include "ide/debugger/lcd/CLCDPanebar.h"

#include "common/BoundedFile.h"
#include "common/Paths.h"
#include "common/settings/SettingsText.h"
#include "common/StringTable.h"
#include "debugdriver/interface/WindowMessage.h"
#include "ide/settings/CSettingIni.h"
#include "ide/debugger/lcd/CLCDGraph.h"
#include "ide/debugger/lcd/CLCDTable.h"
#include "ide/debugger/lcd/CLcdSetDlg.h"
#include "ide/debugger/lcd/LcdMessages.h"
#include "ide/debugger/lcd/SegmentMap.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>

namespace zelt {

namespace {

// Segment map files are a few kilobytes.
constexpr size_t kMaxSegmentMapBytes = MaxFileBytes(FileKind::SegmentMap);

} // namespace

CLCDPanebar::CLCDPanebar(int paneId, const char* title, const CSettingIni& settingFile,
                         QWidget* parent)
    : QDockWidget(parent), title_(title), settingFile_(settingFile.Path()),
      settings_(ReadLcdSettings(settingFile)),
      installationFolder_(QString::fromStdString(InstallationDirectory())) {
    // Qt saves and restores dock state by object name, so the pane id makes each pane's name
    // distinct.
    setObjectName(QStringLiteral("Pane%1").arg(paneId));
    // Made before CreateContent, because the drawing is built on the display.
    display_ = std::make_unique<CLcdDisplay>(settings_);
    CreateContent();
    CreateMenu();
    // The timer is made stopped; only ToggleMode starts it, on entering simulation.
    repaint_ = new QTimer(this);
    repaint_->setInterval(kRepaintMs);
    connect(repaint_, &QTimer::timeout, this, &CLCDPanebar::Repaint);
    // The first build uses the settings just read, the empty cell store and no symbol names.
    Rebuild(settings_, cells_, {});
    Retranslate();
}

CLCDPanebar::~CLCDPanebar() {
    // The file is loaded again before writing, so the settings are written over its current
    // contents, not over the copy read at construction.
    CSettingIni file(settingFile_);
    file.Load();
    WriteLcdSettings(file, settings_);
    file.Save();
}

void CLCDPanebar::CreateContent() {
    auto* scroll = new QScrollArea(this);
    canvas_ = new QWidget(scroll);
    // A right click or the menu key opens the pane's context menu.
    canvas_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens at the click point mapped to screen coordinates; before CreateMenu has run
    // there is no menu to open.
    connect(canvas_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        if (menu_)
            menu_->exec(canvas_->mapToGlobal(at));
    });
    canvas_->setAutoFillBackground(true);
    canvas_->setBackgroundRole(QPalette::Base);
    canvas_->setFocusPolicy(Qt::StrongFocus);
    graph_ = new CLCDGraph(*display_, canvas_);
    table_ = new CLCDTable(this, canvas_);
    scroll->setWidget(canvas_);
    // The canvas keeps the size PlaceWindows gives it, and the scroll area scrolls over it.
    scroll->setWidgetResizable(false);
    setWidget(scroll);
}

void CLCDPanebar::CreateMenu() {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("Lcd/LedPane View"));
    mode_ = menu_->addAction(QString());
    menu_->addSeparator();
    set_ = menu_->addAction(QString());
    connect(mode_, &QAction::triggered, this, &CLCDPanebar::ToggleMode);
    connect(set_, &QAction::triggered, this, &CLCDPanebar::RunSettingsDialog);
    // Ctrl+M belongs to Set Active: the mode switch keeps its mnemonic only.
    for (QAction* action : {mode_, set_}) {
        // Added to the scroll area with this context, the actions' shortcuts fire only while the
        // focus is inside the pane.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        widget()->addAction(action);
    }
}

void CLCDPanebar::Retranslate() {
    // Translated in the CLCDPanebar context, the same one kTitle is marked in.
    setWindowTitle(QCoreApplication::translate("CLCDPanebar", title_));
    setAccessibleName(windowTitle());
    canvas_->setAccessibleName(windowTitle());
    graph_->setAccessibleName(tr("Display drawing"));
    menu_->setTitle(tr("Lcd/LedPane View"));
    menu_->setAccessibleName(menu_->title());
    // The action names the mode it switches to, so it changes with each toggle.
    mode_->setText(QString::fromUtf8(
        LoadText(IsSimulation() ? text::SwitchToEditMode : text::SwitchToSimulationMode)));
    set_->setText(tr("Set(&S)"));
    // Settings can change only in edit mode, matching the guard in RunSettingsDialog.
    set_->setEnabled(!IsSimulation());
}

void CLCDPanebar::changeEvent(QEvent* event) {
    // Retranslate uses the menu and its actions, so a language change that arrives before
    // CreateMenu is ignored.
    if (event->type() == QEvent::LanguageChange && menu_)
        Retranslate();
    QDockWidget::changeEvent(event);
}

void CLCDPanebar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        return; // swallowed, so the dock does not lose its state
    QDockWidget::keyPressEvent(event);
}

bool CLCDPanebar::event(QEvent* event) {
    // Every window message is consumed here: known ones are dispatched and unknown ones dropped;
    // other events go to the dock.
    if (CWindowMessageEvent* message = AsWindowMessage(event)) {
        switch (message->Message()) {
        case kLcdRebuildMessage:
            RebuildAfterImport();
            break;
        case kLcdCollectNamesMessage:
            CollectNames();
            break;
        case kLcdClearMessage:
            ClearDisplay();
            break;
        default:
            break;
        }
        return true;
    }
    return QDockWidget::event(event);
}

void CLCDPanebar::SetProject(const QString& processor, const QString& projectDirectory) {
    processor_ = processor;
    projectDirectory_ = projectDirectory;
    table_->SetProjectDirectory(projectDirectory);
    ImportChipDisplayFile();
}

QString CLCDPanebar::ChipDisplayFile() const {
    // Without a processor there is no file name. An empty project folder skips the project copy,
    // so only the installation's file can be found.
    if (processor_.isEmpty())
        return {};
    const QString name = processor_ + QStringLiteral(".lcd");
    const QString own = QDir(projectDirectory_).filePath(name);
    if (!projectDirectory_.isEmpty() && QFileInfo::exists(own))
        return own;
    const QString installed = QDir(installationFolder_).filePath(QStringLiteral("INC/LCD/") + name);
    return QFileInfo::exists(installed) ? installed : QString();
}

// A path the user typed or browsed to stays; so does a table already
// imported from the same file, with the user's edits to its cells.
void CLCDPanebar::ImportChipDisplayFile() {
    const QString shown = table_->PathText();
    // The import runs only when the path box is empty or still shows the file imported earlier.
    // Switching projects therefore replaces an automatically imported file but never one the user
    // chose.
    if (!shown.isEmpty() && shown != chipDisplayFile_)
        return;
    const QString file = ChipDisplayFile();
    if (file.isEmpty() || file == shown)
        return;
    chipDisplayFile_ = file;
    table_->SetPathText(file);
    table_->Import();
}

std::vector<uint32_t> CLCDPanebar::DisplayRamAddresses() const {
    std::string text;
    // No processor or a failed read of the map gives an empty list.
    if (processor_.isEmpty() ||
        !ReadWholeFile(SegmentMapFile().toStdString(), text, nullptr, kMaxSegmentMapBytes))
        return {};
    return SegmentMapAddresses(text);
}

void CLCDPanebar::SetInstallationFolder(const QString& folder) {
    installationFolder_ = folder;
}

QString CLCDPanebar::SegmentMapFile() const {
    return QString::fromStdString(SegmentMapPath(installationFolder_.toStdString(),
                                                 processor_.toStdString(), settings_.IsLedMode()));
}

void CLCDPanebar::ToggleMode() {
    // To edit mode: unlock the table and stop the timer, so repainting stops.
    if (IsSimulation()) {
        display_->EnterEditMode();
        table_->SetReadOnly(false);
        repaint_->stop();
    } else {
        std::vector<SegmentRow> map;
        std::string text;
        // A missing map binds nothing: everything stays unlit.
        if (!processor_.isEmpty() &&
            ReadWholeFile(SegmentMapFile().toStdString(), text, nullptr, kMaxSegmentMapBytes))
            map = ParseSegmentMap(text);
        // To simulation: the table is locked before the display takes its cells. The last sample
        // is replayed so the drawing shows the state at once rather than at the next sample, and
        // only then does the timer start.
        table_->SetReadOnly(true);
        display_->EnterSimulation(map, table_->GridCells());
        if (!lastData_.empty())
            display_->Decode(lastData_.data(), lastData_.size());
        repaint_->start();
    }
    // The menu text and the Set action's state depend on the mode.
    Retranslate();
    graph_->update();
}

void CLCDPanebar::OnData(const uint8_t* bytes, size_t count) {
    // The sample is kept even in edit mode, so that ToggleMode can replay it later.
    lastData_.assign(bytes, bytes + count);
    // updating_ marks a decode in progress; a sample that arrives during one is dropped, and
    // ClearDisplay and Repaint also skip while it is set.
    if (!IsSimulation() || updating_)
        return;
    updating_ = true;
    display_->Decode(bytes, count);
    updating_ = false;
}

void CLCDPanebar::ClearDisplay() {
    if (updating_)
        return;
    display_->ClearStates();
    graph_->update();
}

void CLCDPanebar::Repaint() {
    if (updating_)
        return;
    ++repaints_;
    graph_->update();
}

void CLCDPanebar::RunSettingsDialog() {
    if (IsSimulation())
        return;
    // Caps the number of segments the dialog accepts, depending on the interface language.
    const int segMaximum = CurrentLanguage() == Language::Chinese ? 52 : 42;
    CLcdSetDlg dialog(settings_, segMaximum, this);
    if (dialog.exec() == QDialog::Accepted)
        ApplySettings(dialog.Values());
}

void CLCDPanebar::ApplySettings(const LcdSettings& settings) {
    // Clamped first, so cells outside the clamped grid are dropped. The names come from the
    // display, so they keep their order.
    const LcdSettings next = settings.Clamped();
    CLcdCellStore cells = table_->GridCells();
    cells.KeepInside(next.com, next.seg);
    Rebuild(next, cells, display_->ShownSymbolNames());
}

void CLCDPanebar::RebuildAfterImport() {
    std::vector<std::string> names(table_->Names().begin(), table_->Names().end());
    Rebuild(table_->Settings(), table_->Cells(), names);
}

void CLCDPanebar::Rebuild(const LcdSettings& settings, const CLcdCellStore& cells,
                          const std::vector<std::string>& names) {
    // cells_ keeps every cell it is given; only the shown copy is trimmed to the grid.
    settings_ = settings.Clamped();
    cells_ = cells;
    const bool simulation = IsSimulation();
    // The path box text is read before the table is reconfigured and written back afterwards, so a
    // rebuild leaves the shown path as it was.
    const QString path = table_->PathText();
    *display_ = CLcdDisplay(settings_);
    display_->SetShownSymbolNames(names);
    table_->Configure(settings_);
    table_->ShowCells(CLcdCellStore()); // a new grid starts empty
    CLcdCellStore shown = cells_;
    shown.KeepInside(settings_.com, settings_.seg);
    table_->ShowCells(shown);
    table_->SetPathText(path);
    if (simulation) // settings change only in edit mode; keep the pane consistent anyway
        ToggleMode();
    PlaceWindows();
    graph_->update();
}

void CLCDPanebar::CollectNames() {
    const std::vector<std::string> names = display_->ShownSymbolNames();
    // The table's name list keeps its length: extra names are dropped and missing ones become
    // empty strings.
    for (size_t i = 0; i < table_->Names().size(); ++i)
        table_->Names()[i] = i < names.size() ? names[i] : std::string();
}

void CLCDPanebar::PlaceWindows() {
    const QSize graphSize = CLCDGraph::WindowSize(settings_);
    // The drawing sits 20 pixels from the top, with its left edge no less than 0, and is hidden
    // when no line is shown.
    const int left = std::max(0, CLCDGraph::WindowLeft(settings_));
    graph_->setGeometry(left, 20, graphSize.width(), graphSize.height());
    graph_->setVisible(graphSize.height() > 0);
    // The table goes 20 pixels below the drawing. The canvas is at least 1000 pixels wide; for
    // example, a left edge of 370 and a width of 346 still give 1000.
    table_->move(71, 20 + graphSize.height() + 20);
    canvas_->resize(std::max(1000, left + graphSize.width() + 10),
                    table_->y() + table_->height() + 10);
}

} // namespace zelt
