/*
 * Builds the pane's widgets and keeps them in step with the shared CLcdModel. The constructor
 * makes a scrolling canvas that holds the graph and the table, then the context menu, then a
 * repaint timer, and then connects the model's signals. A rebuild lays the canvas out again, and a
 * mode change starts or stops the timer and relabels the menu. A clear or a symbol name change
 * only repaints the graph. Every size and position comes from the model's settings, in
 * PlaceWindows.
 */
#include "ide/debugger/lcd/CLcdPane.h"

#include "common/StringTable.h"
#include "ide/debugger/lcd/CLCDGraph.h"
#include "ide/debugger/lcd/CLCDTable.h"
#include "ide/debugger/lcd/CLcdModel.h"
#include "ide/debugger/lcd/CLcdSetDlg.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zelt {

CLcdPane::CLcdPane(std::shared_ptr<CLcdModel> model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    // Content comes before the menu and the timer because FollowModel and FollowMode at the end
    // use canvas_, graph_, table_, menu_, mode_, set_ and repaint_, so all of them must exist
    // first.
    CreateContent();
    CreateMenu();
    repaint_ = new QTimer(this);
    repaint_->setInterval(kRepaintMs);
    connect(repaint_, &QTimer::timeout, this, &CLcdPane::Repaint);
    connect(model_.get(), &CLcdModel::Rebuilt, this, &CLcdPane::FollowModel);
    connect(model_.get(), &CLcdModel::ModeChanged, this, &CLcdPane::FollowMode);
    connect(model_.get(), &CLcdModel::DisplayCleared, graph_, qOverload<>(&QWidget::update));
    connect(model_.get(), &CLcdModel::SymbolNameChanged, graph_, qOverload<>(&QWidget::update));
    FollowModel();
    FollowMode(); // the model may be in simulation already
}

CLcdPane::~CLcdPane() = default;

void CLcdPane::CreateContent() {
    auto* scroll = new QScrollArea(this);
    canvas_ = new QWidget(scroll);
    // A right click or the menu key opens the pane's context menu.
    canvas_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The lambda maps the canvas-local point to screen coordinates for exec, which blocks until
    // the menu closes.
    connect(canvas_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        if (menu_)
            menu_->exec(canvas_->mapToGlobal(at));
    });
    canvas_->setAutoFillBackground(true);
    canvas_->setBackgroundRole(QPalette::Base);
    canvas_->setFocusPolicy(Qt::StrongFocus);
    graph_ = new CLCDGraph(*model_, canvas_);
    table_ = new CLCDTable(*model_, canvas_);
    scroll->setWidget(canvas_);
    // Not resizable, so the canvas keeps the size PlaceWindows gives it, and the scroll area shows
    // scroll bars when the pane is smaller.
    scroll->setWidgetResizable(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

void CLcdPane::CreateMenu() {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("Lcd/LedPane View"));
    mode_ = menu_->addAction(QString());
    menu_->addSeparator();
    set_ = menu_->addAction(QString());
    connect(mode_, &QAction::triggered, model_.get(), &CLcdModel::ToggleMode);
    connect(set_, &QAction::triggered, this, &CLcdPane::RunSettingsDialog);
    // Ctrl+M belongs to Set Active: the mode switch keeps its mnemonic only.
    for (QAction* action : {mode_, set_}) {
        // The actions are added to the pane itself, so each shortcut works only while focus is
        // inside the pane or its children.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
}

void CLcdPane::Retranslate() {
    setWindowTitle(QCoreApplication::translate("CLcdPane", kTitle));
    setAccessibleName(windowTitle());
    canvas_->setAccessibleName(windowTitle());
    graph_->setAccessibleName(tr("Display drawing"));
    menu_->setTitle(tr("Lcd/LedPane View"));
    menu_->setAccessibleName(menu_->title());
    const bool simulation = model_->IsSimulation();
    mode_->setText(QString::fromUtf8(
        LoadText(simulation ? text::SwitchToEditMode : text::SwitchToSimulationMode)));
    set_->setText(tr("Set(&S)"));
    // Set is disabled in simulation, which matches the early return in RunSettingsDialog.
    set_->setEnabled(!simulation);
}

void CLcdPane::changeEvent(QEvent* event) {
    // menu_ is checked because Retranslate uses the menu and its actions, which exist only after
    // CreateMenu has run.
    if (event->type() == QEvent::LanguageChange && menu_)
        Retranslate();
    QWidget::changeEvent(event);
}

void CLcdPane::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        return; // swallowed, so the dock around the pane does not lose its state
    QWidget::keyPressEvent(event);
}

// The table first: the canvas's size follows the table's new height.
void CLcdPane::FollowModel() {
    table_->FollowModel();
    PlaceWindows();
    graph_->update();
}

void CLcdPane::FollowMode() {
    if (model_->IsSimulation())
        repaint_->start();
    else
        repaint_->stop();
    Retranslate();
    graph_->update();
}

void CLcdPane::Repaint() {
    // repaints_ only counts timer ticks, read through RepaintCount; the timer runs only while the
    // model is in simulation.
    ++repaints_;
    graph_->update();
}

void CLcdPane::RunSettingsDialog() {
    if (model_->IsSimulation())
        return;
    // The dialog clamps this value to 9..52, so both 42 and 52 reach it unchanged.
    const int segMaximum = CurrentLanguage() == Language::Chinese ? 52 : 42;
    CLcdSetDlg dialog(model_->Settings(), segMaximum, this);
    // Settings change only on OK; a cancelled dialog leaves the model untouched.
    if (dialog.exec() == QDialog::Accepted)
        model_->ApplySettings(dialog.Values());
}

void CLcdPane::PlaceWindows() {
    const LcdSettings& settings = model_->Settings();
    const QSize graphSize = CLCDGraph::WindowSize(settings);
    const int left = std::max(0, CLCDGraph::WindowLeft(settings));
    // Example: a graph of 300 by 120 at left 50 puts the table at y 160, and the canvas becomes
    // max(1000, 360) = 1000 wide and 160 plus the table's height plus 10 tall.
    graph_->setGeometry(left, 20, graphSize.width(), graphSize.height());
    // A zero-height graph is hidden, and the table then sits at y 40.
    graph_->setVisible(graphSize.height() > 0);
    table_->move(71, 20 + graphSize.height() + 20);
    canvas_->resize(std::max(1000, left + graphSize.width() + 10),
                    table_->y() + table_->height() + 10);
}

} // namespace zelt
