// Construction of the main frame: its commands, menus, toolbars and status
// bar (the panes are in CFrmPanes.cpp, the saved layout in CFrmLayout.cpp).
#include "ide/shell/CFrm.h"

#include "ide/debugger/CDebugSession.h"
#include "ide/editor/EditorCommands.h"
#include "ide/project/ui/BuildCommands.h"
#include "ide/project/ui/CProjectTree.h"
#include "ide/project/ui/ProjectCommands.h"
#include "ide/output/COutputBar.h"
#include "ide/shell/CApp.h"
#include "ide/shell/CCaptionBar.h"
#include "ide/shell/ShellIcons.h"
#include "ide/settings/CGlobalSettings.h"

#include <QAction>
#include <QDir>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelt {
// Hosts the tables in a fixed order: shell, editor, project, build, debug session, then pane
// toggles. The final loop is a completeness check: every slot in actions_ must have an action, so
// a CommandId with no declaration stops the program at start-up rather than leaving a null for
// Action() to return later.
void CFrm::CreateActions() {
    // Each component's table; the menus and toolbars then place them by id.
    CProjectTree* tree = ProjectTree();
    // The build host reads OutputBar() and the debug table comes from debugSession_, so the panes
    // and the debug session must already exist when this runs.
    HostCommands(ShellCommands(), this);
    EditorCommandHost editor;
    editor.activeView = [this] { return ActiveSourceView(); };
    editor.showFindDialog = [this](bool replace) { ShowFindDialog(replace); };
    HostCommands(EditorCommands(std::move(editor)), this);
    // The project commands get the tree as their owner, so their handlers are disconnected once
    // the tree is destroyed. The callback lets closing a project first end a debug session, and it
    // returns false when the user keeps debugging.
    HostCommands(ProjectCommands({tree, [this] { return EndDebugging(); }}), tree);
    BuildCommandHost build;
    build.builder = &app_->Builder();
    build.output = OutputBar();
    build.projectOpen = [tree] { return tree->Project().IsOpen(); };
    HostCommands(BuildCommands(std::move(build)), this);
    // The session owns its commands' connections, as the tree does for the project commands.
    HostCommands(debugSession_->Commands(), debugSession_);
    HostCommands(PaneCommands(), this);
    for (size_t id = 0; id < actions_.size(); ++id)
        if (!actions_[id])
            qFatal("command %d is declared by no component", static_cast<int>(id));
}

// Each declaration gets one QAction, stored at actions_[id]. A command id declared twice, or one
// at or past CommandId::Count, is fatal, so each slot is filled exactly once across all tables.
void CFrm::HostCommands(const CommandTable& table, QObject* owner) {
    for (const CommandDecl& command : table) {
        const auto index = static_cast<size_t>(command.id);
        if (index >= actions_.size() || actions_[index])
            qFatal("command %d is declared twice or out of range", static_cast<int>(index));
        // The text is translated in the "CFrm" context, whichever component declared the command.
        auto* action = new QAction(QCoreApplication::translate("CFrm", command.text), this);
        // The object name depends only on the id, for example id 5 gives "Command5", so it stays
        // the same across languages.
        action->setObjectName(QStringLiteral("Command%1").arg(index));
        action->setIcon(command.icon);
        // A command is checkable exactly when it declares a checked rule; a command with only an
        // enabled rule stays a plain action.
        action->setCheckable(static_cast<bool>(command.checked));
        // The shortcut string is a semicolon-separated list. For example, "Ctrl+S;Ctrl+Shift+S"
        // gives two key sequences, and an empty string gives none, because SkipEmptyParts drops
        // the empty pieces.
        QList<QKeySequence> keys;
        for (const QString& key :
             QString::fromLatin1(command.shortcuts).split(u';', Qt::SkipEmptyParts))
            keys << QKeySequence(key);
        action->setShortcuts(keys);
        // With ApplicationShortcut the keys work in any window of the application, such as a
        // floating pane, not just while the frame has focus.
        action->setShortcutContext(Qt::ApplicationShortcut);
        // The tooltip is the menu text without the mnemonic marks and ellipsis, plus the first
        // shortcut in native form. For example, "&Open..." with "Ctrl+O" becomes "Open (Ctrl+O)".
        QString tip = action->text().remove(QLatin1Char('&')).remove(QStringLiteral("..."));
        if (!keys.isEmpty())
            tip += QStringLiteral(" (%1)").arg(keys.first().toString(QKeySequence::NativeText));
        action->setToolTip(tip);
        actions_[index] = action;
        addAction(action); // accelerators work while the menu item is hidden
        // The owner is the connection's context object, so a trigger after the owner is destroyed
        // reaches no handler. A command without a handler only carries state.
        if (command.handler)
            connect(action, &QAction::triggered, owner, command.handler);
        // Only commands with at least one rule go into rules_, which UpdateCommandStates walks on
        // idle. Commands without rules keep their initial enabled state.
        if (command.enabled || command.checked)
            rules_.push_back({action, command.enabled, command.checked});
    }
}

// Each menu places already-hosted actions by id, so one QAction can appear in a menu, a toolbar
// and a context menu and share one state.
void CFrm::CreateMenus() {
    QMenuBar* bar = menuBar();
    const auto add = [this](QMenu* menu, std::initializer_list<CommandId> ids) {
        for (CommandId id : ids)
            menu->addAction(Action(id));
    };

    fileMenu_ = bar->addMenu(tr("File(&F)"));
    add(fileMenu_, {CommandId::New, CommandId::Open, CommandId::Close});
    fileMenu_->addSeparator();
    add(fileMenu_, {CommandId::Save, CommandId::SaveAs, CommandId::SaveAll});
    fileMenu_->addSeparator();
    add(fileMenu_, {CommandId::Print, CommandId::PrintPreview, CommandId::PrintSetup});
    fileMenu_->addSeparator();
    // The recent-project and recent-file submenus start empty and are refilled each time they are
    // about to open, so they always reflect the current lists.
    recentProjectMenu_ = fileMenu_->addMenu(tr("Recent Project"));
    recentFileMenu_ = fileMenu_->addMenu(tr("Recent File"));
    connect(recentProjectMenu_, &QMenu::aboutToShow, this, &CFrm::FillRecentProjectMenu);
    connect(recentFileMenu_, &QMenu::aboutToShow, this, &CFrm::FillRecentFileMenu);
    fileMenu_->addSeparator();
    add(fileMenu_, {CommandId::Exit});

    editMenu_ = bar->addMenu(tr("Edit(&E)"));
    add(editMenu_, {CommandId::Undo, CommandId::Redo});
    editMenu_->addSeparator();
    add(editMenu_, {CommandId::Cut, CommandId::Copy, CommandId::Paste, CommandId::SelectAll});
    editMenu_->addSeparator();
    add(editMenu_, {CommandId::SetLineComment, CommandId::UncheckLineComment, CommandId::WordWrap});
    editMenu_->addSeparator();
    add(editMenu_, {CommandId::ToggleBookmark, CommandId::NextBookmark, CommandId::PreviousBookmark,
                    CommandId::ClearBookmarks});

    searchMenu_ = bar->addMenu(tr("Search(&S)"));
    add(searchMenu_, {CommandId::Find, CommandId::FindNext, CommandId::Replace});
    searchMenu_->addSeparator();
    add(searchMenu_, {CommandId::GlobalSearch, CommandId::FunctionJump});

    viewMenu_ = bar->addMenu(tr("View(&V)"));
    // The Display Window submenu is also rebuilt on aboutToShow, from the hosted panes.
    displayWindowMenu_ = viewMenu_->addMenu(tr("Display Window(&T)"));
    displayWindowMenu_->setObjectName(QStringLiteral("DisplayWindowMenu"));
    connect(displayWindowMenu_, &QMenu::aboutToShow, this, &CFrm::FillDisplayWindowMenu);
    add(viewMenu_, {CommandId::StatusBar});
    viewMenu_->addSeparator();
    add(viewMenu_, {CommandId::RelativePath, CommandId::OnlyFileName, CommandId::FullPath});
    viewMenu_->addSeparator();
    add(viewMenu_, {CommandId::LineNumber});
    viewMenu_->addSeparator();
    add(viewMenu_, {CommandId::CharsetGbk, CommandId::CharsetUtf8});

    projectMenu_ = bar->addMenu(tr("Project(&P)"));
    add(projectMenu_, {CommandId::NewProject, CommandId::OpenProject, CommandId::ProjectSetting,
                       CommandId::SaveProject, CommandId::CloseProject});
    projectMenu_->addSeparator();
    add(projectMenu_, {CommandId::AddFiles, CommandId::OpenFile, CommandId::RemoveFile,
                       CommandId::SetActive, CommandId::FileProperty, CommandId::ShellOpen});
    projectMenu_->addSeparator();
    add(projectMenu_, {CommandId::BrowseProject});

    buildMenu_ = bar->addMenu(tr("Build(&B)"));
    add(buildMenu_, {CommandId::Build, CommandId::StopBuild});
    buildMenu_->addSeparator();
    add(buildMenu_, {CommandId::BuildSetting});
    buildMenu_->addSeparator();
    add(buildMenu_, {CommandId::GotoErrorLine});

    debugMenu_ = bar->addMenu(tr("Debug(&D)"));
    add(debugMenu_, {CommandId::StartDebug, CommandId::StopDebug});
    debugMenu_->addSeparator();
    add(debugMenu_, {CommandId::DebugSetting, CommandId::DownloadSetting});
    debugMenu_->addSeparator();
    add(debugMenu_, {CommandId::Reset, CommandId::Step, CommandId::ContinueStep, CommandId::Run,
                     CommandId::RunToCursor, CommandId::JumpToCursor, CommandId::StopRunning});
    debugMenu_->addSeparator();
    add(debugMenu_,
        {CommandId::DownloadCode, CommandId::MemoryReadWrite, CommandId::UpdateAllWindows});
    debugMenu_->addSeparator();
    add(debugMenu_, {CommandId::ToggleBreakpoint, CommandId::BreakpointList});
    debugMenu_->addSeparator();
    // userCommandMenu_ is not created in this method, so it has to exist before CreateMenus runs.
    // It starts disabled.
    debugMenu_->addMenu(userCommandMenu_);
    userCommandMenu_->setEnabled(false);

    toolMenu_ = bar->addMenu(tr("Tool(&T)"));
    add(toolMenu_,
        {CommandId::Options, CommandId::FontSetting, CommandId::Customize, CommandId::Calendar});
    toolMenu_->addSeparator();
    userToolsMenu_ = toolMenu_->addMenu(tr("User-defined tools"));
    connect(userToolsMenu_, &QMenu::aboutToShow, this, &CFrm::FillUserToolsMenu);

    windowMenu_ = bar->addMenu(tr("Window(&W)"));
    add(windowMenu_, {CommandId::CloseAll, CommandId::WindowList});
    windowMenu_->addSeparator();
    add(windowMenu_, {CommandId::NextPane, CommandId::PreviousPane});

    helpMenu_ = bar->addMenu(tr("Help(&H)"));
    add(helpMenu_, {CommandId::About});
    helpMenu_->addSeparator();
    add(helpMenu_, {CommandId::IdeHelp, CommandId::BoardHelp});
    helpMenu_->addSeparator();
    add(helpMenu_, {CommandId::KeyboardMap});
}

// CreateMenus must run first, because the Open Project button reuses recentProjectMenu_. debugBar_
// is filled rather than made here, so it must already exist.
void CFrm::CreateToolBars() {
    const auto fill = [this](QToolBar* bar, const char* name,
                             std::initializer_list<std::optional<CommandId>> ids) {
        // The object name is what QMainWindow::saveState and restoreState use to identify a
        // toolbar, so it must stay stable.
        bar->setObjectName(QLatin1String(name));
        bar->setIconSize(QSize(16, 16));
        // An empty optional in the id list becomes a separator; any other entry is the hosted
        // action for that id.
        for (const auto& id : ids) {
            if (id)
                bar->addAction(Action(*id));
            else
                bar->addSeparator();
        }
        return bar;
    };
    const auto make = [this, fill](const QString& title, const char* name,
                                   std::initializer_list<std::optional<CommandId>> ids) {
        return fill(new QToolBar(title, this), name, ids);
    };
    // A default-constructed optional, used in the lists below as the separator marker.
    const std::optional<CommandId> separator;
    bookmarkBar_ = make(tr("Bookmark Toolbar"), "BookmarkToolbar",
                        {CommandId::ToggleBookmark, CommandId::NextBookmark,
                         CommandId::PreviousBookmark, CommandId::ClearBookmarks});
    standardBar_ = make(tr("Standard"), "StandardToolbar",
                        {CommandId::NewProject,
                         CommandId::OpenProject,
                         separator,
                         CommandId::Save,
                         CommandId::SaveAll,
                         separator,
                         CommandId::Cut,
                         CommandId::Copy,
                         CommandId::Paste,
                         separator,
                         CommandId::WordWrap,
                         separator,
                         CommandId::Undo,
                         CommandId::Redo,
                         separator,
                         CommandId::SetLineComment,
                         CommandId::UncheckLineComment,
                         separator,
                         CommandId::Build,
                         CommandId::StopBuild,
                         separator,
                         CommandId::ToggleBreakpoint,
                         CommandId::BreakpointList,
                         separator,
                         CommandId::StartDebug,
                         CommandId::StopDebug,
                         separator,
                         CommandId::Print,
                         separator,
                         CommandId::About});
    fill(debugBar_, "DebugToolbar",
         {CommandId::DownloadCode, separator, CommandId::Reset, CommandId::Step,
          CommandId::ContinueStep, CommandId::RunToCursor, CommandId::JumpToCursor, CommandId::Run,
          CommandId::StopRunning, separator, CommandId::WatchWindow, CommandId::RamWindow,
          CommandId::AdcWindow, CommandId::Adc2Window, CommandId::LcdWindow});
    // All three bars end with a separator and the Customize command.
    for (QToolBar* bar : {bookmarkBar_, standardBar_, debugBar_}) {
        bar->addSeparator();
        bar->addAction(Action(CommandId::Customize));
    }
    // New Project and Open Project carry drop-down menus: new file or project,
    // and the recent projects.
    auto* newMenu = new QMenu(this);
    newMenu->addAction(Action(CommandId::NewProject));
    newMenu->addAction(Action(CommandId::New));
    // The button is looked up through the action. The cast guards against the bar returning no
    // tool button. With MenuButtonPopup a click still triggers New Project and the arrow opens the
    // menu.
    if (auto* button = qobject_cast<QToolButton*>(
            standardBar_->widgetForAction(Action(CommandId::NewProject)))) {
        button->setMenu(newMenu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    // The same recent-project menu as in the File menu, so both places show the same, freshly
    // filled list.
    if (auto* button = qobject_cast<QToolButton*>(
            standardBar_->widgetForAction(Action(CommandId::OpenProject)))) {
        button->setMenu(recentProjectMenu_);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    // The three bars are added to the top area in this order: bookmark, standard, debug.
    addToolBar(Qt::TopToolBarArea, bookmarkBar_);
    addToolBar(Qt::TopToolBarArea, standardBar_);
    addToolBar(Qt::TopToolBarArea, debugBar_);
}

// statusBar() creates the bar on its first call; the status panes are placed on it.
void CFrm::CreateStatusBar() {
    statusPanes_ = new CStatusPanes(statusBar());
    statusBar()->showMessage(tr("Ready"));
}

// An empty problem text means the settings were read and nothing is shown. Line endings are
// changed from CR LF to LF before display.
void CFrm::ShowSettingFileProblem(const std::string& problem) {
    if (problem.empty())
        return;
    // Said once, when the window is up: the file was moved aside, so the
    // next start reads a new one. Not modal, so nothing waits on it.
    const QString text =
        QString::fromStdString(problem).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The zero-delay timer waits until the event loop runs, so the box appears over a shown
    // window. Because the frame is the context, the call is dropped if the frame is destroyed
    // first.
    QTimer::singleShot(0, this, [this, text] {
        // The box deletes itself on close, and open() returns at once instead of waiting for an
        // answer.
        auto* box = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(),
                                    text, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setAccessibleName(QStringLiteral("Setting.ini"));
        box->open();
    });
}

// The central widget stacks the caption bar above the document area with no margins or spacing.
// The stretch of 1 gives all extra height to the document area.
void CFrm::CreateCaptionBar() {
    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    captionBar_ = new CCaptionBar(centre);
    // Documents are shown as closable, movable tabs. The area's internal tab bar is only reachable
    // through findChild, and it is skipped if none is found.
    mdiArea_ = new QMdiArea(centre);
    mdiArea_->setViewMode(QMdiArea::TabbedView);
    mdiArea_->setTabsClosable(true);
    mdiArea_->setTabsMovable(true);
    mdiArea_->setDocumentMode(true);
    mdiArea_->setBackground(QColor(171, 178, 191));
    if (auto* tabs = mdiArea_->findChild<QTabBar*>()) {
        tabs->setExpanding(false);
        tabs->setElideMode(Qt::ElideMiddle);
        // The document tabs' own menu: the document of the tab, then all.
        tabs->setContextMenuPolicy(Qt::CustomContextMenu);
        // A right click outside any tab gives index -1, and nothing happens.
        connect(tabs, &QWidget::customContextMenuRequested, this, [this, tabs](const QPoint& pos) {
            const int index = tabs->tabAt(pos);
            const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
            if (index < 0 || index >= windows.size())
                return;
            // The clicked tab's document is made active and the command states are refreshed
            // first, so Save and Close in the menu act on, and are enabled for, that document
            // rather than the one that was active before.
            mdiArea_->setActiveSubWindow(windows[index]);
            UpdateCommandStates();
            QMenu menu(this);
            menu.addAction(Action(CommandId::Save));
            menu.addAction(Action(CommandId::Close));
            menu.addSeparator();
            menu.addAction(Action(CommandId::CloseAll));
            menu.exec(tabs->mapToGlobal(pos));
        });
    }
    layout->addWidget(captionBar_);
    layout->addWidget(mdiArea_, 1);
    setCentralWidget(centre);
}

// One entry per CommandId, in id order. After CreateActions has passed its check, none of them is
// null.
QList<QAction*> CFrm::AllCommandActions() const {
    return QList<QAction*>(actions_.begin(), actions_.end());
}

} // namespace zelt
