// The frame's docking panes: its own (Files, Reference, Output), the docks
// of every declared pane, their first placement, their toggles and how the
// rest of the IDE reaches them by id.
#include "ide/shell/CFrm.h"

#include "ide/debugger/DebugPanes.h"
#include "ide/debugger/disassembly/DisassemblyPanes.h"
#include "ide/debugger/stopwatch/StopwatchPanes.h"
#include "ide/output/COutputBar.h"
#include "ide/project/model/CProcessor.h"
#include "ide/project/model/CProcessorCfg.h"
#include "ide/project/ui/CFilesPane.h"
#include "ide/project/ui/CProjectTree.h"
#include "ide/shell/CApp.h"
#include "ide/shell/CPaneDock.h"
#include "ide/shell/CReferencePane.h"
#include "ide/settings/CGlobalSettings.h"

#include <QDir>
#include <QDockWidget>

#include <algorithm>
#include <utility>

namespace zelt {
namespace {

// The dock of a pane, or its content when the dock has not made it yet;
// a content that is a dock itself is its own content.
QWidget* ContentOf(QDockWidget* dock) {
    if (auto* shell = qobject_cast<CPaneDock*>(dock))
        return shell->Content();
    return dock;
}

} // namespace

PaneTable CFrm::ShellPanes() {
    return {
        {.id = kFilesPaneId,
         .context = "zelt::CFilesPane",
         .title = QT_TRANSLATE_NOOP("zelt::CFilesPane", "Files "),
         .icon = CommandIcon("open"),
         .area = Qt::LeftDockWidgetArea,
         .extent = 200,
         .createdAtStart = true,
         .factory =
             [this](QWidget* parent) {
                 return new CFilesPane(app_->Processors(), app_->Settings(), parent);
             }},
        {.id = kReferencePaneId,
         .context = "zelt::CReferencePane",
         .title = QT_TRANSLATE_NOOP("zelt::CReferencePane", "Reference"),
         .icon = CommandIcon("reference-pane"),
         .tabWith = kFilesPaneId,
         .createdAtStart = true,
         .factory =
             [this](QWidget* parent) {
                 auto* pane = new CReferencePane(parent);
                 std::vector<CReferencePane::Book> books;
                 for (const ReferenceBookEntry& book : app_->Settings().Books)
                     books.push_back({QString::fromStdString(book.Title),
                                      QString::fromStdString(book.FullPath)});
                 pane->SetBooks(books);
                 return pane;
             }},
        // The build and the session write to it whether or not it is shown.
        {.id = kOutputPaneId,
         .context = "zelt::COutputBar",
         .title = QT_TRANSLATE_NOOP("zelt::COutputBar", "Output"),
         .icon = CommandIcon("output-pane"),
         .extent = 150,
         .createdAtStart = true,
         .factory = [](QWidget* parent) { return new COutputBar(parent); }},
    };
}

void CFrm::HostDebugPanes() {
    DebugPaneHost host;
    host.session = debugSession_;
    host.data = debuggerData_;
    host.settings = &app_->Settings();
    host.project = &ProjectTree()->Project();
    host.statusBar = statusBar();
    host.installationFolder = InstallationFolder().toStdString();
    host.programBytes = [this] {
        const CProcessor* processor = ProjectProcessor();
        return processor && !processor->RomRange.empty()
                   ? static_cast<uint32_t>(processor->RomRange.front().End + 1)
                   : 0u;
    };
    host.extendedFamily = [this] { return ProjectIsExtendedFamily(); };
    HostPanes(DebugPanes(host));
    HostPanes(StopwatchPanes(host));
    HostPanes(DisassemblyPanes(host));
}

void CFrm::HostPanes(const PaneTable& table) {
    for (const PaneDecl& decl : table) {
        if (Pane(decl.id))
            qFatal("pane %d is declared twice", decl.id);
        QWidget* content = decl.createdAtStart ? decl.factory(this) : nullptr;
        auto* dock = qobject_cast<QDockWidget*>(content);
        if (dock) {
            dock->setWindowIcon(decl.icon);
        } else {
            PaneDecl made = decl;
            if (content)
                made.factory = [content](QWidget*) { return content; };
            auto* shell = new CPaneDock(made, this);
            if (content)
                shell->EnsureContent();
            dock = shell;
        }
        panes_.push_back({decl, dock});
    }
}

CommandTable CFrm::PaneCommands() {
    CommandTable table;
    for (const HostedPane& pane : panes_) {
        if (!pane.decl.command)
            continue;
        QDockWidget* dock = pane.dock;
        const int id = pane.decl.id;
        table.push_back({.id = *pane.decl.command,
                         .text = pane.decl.commandText,
                         .icon = pane.decl.icon,
                         .handler = [this, id] { ShowPane(id, !IsPaneVisible(id)); },
                         .checked = [dock] { return dock->isVisible(); }});
    }
    return table;
}

void CFrm::DockPanes() {
    // First placement; a saved layout replaces it in RestoreLayout.
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks |
                   QMainWindow::AllowNestedDocks);
    setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::South);
    latePanes_ = PanesPlacedAfterFirstFrame();
    std::vector<const HostedPane*> placed;
    for (const HostedPane& pane : panes_)
        if (!IsLate(pane.decl.id)) {
            PlacePane(pane);
            placed.push_back(&pane);
        }
    SettleTabGroupsAndExtents(placed);
}

// The panes that start hidden are placed once the first frame is up, or when
// one of them is shown before that: every tab group and split they form lays
// the whole window out again, which the first frame does not need. Only a
// pane of the frame's own dock can say when it is first shown; a pane placed
// at start has the pane it joins placed at start too.
std::vector<int> CFrm::PanesPlacedAfterFirstFrame() const {
    std::vector<int> late;
    for (const HostedPane& pane : panes_)
        if (pane.decl.hiddenAtStart && qobject_cast<CPaneDock*>(pane.dock))
            late.push_back(pane.decl.id);
    for (bool changed = true; changed;) {
        changed = false;
        for (const HostedPane& pane : panes_) {
            if (std::find(late.begin(), late.end(), pane.decl.id) != late.end())
                continue;
            for (const int joined : {pane.decl.tabWith, pane.decl.below}) {
                const auto found = std::find(late.begin(), late.end(), joined);
                if (found != late.end()) {
                    late.erase(found);
                    changed = true;
                }
            }
        }
    }
    return late;
}

bool CFrm::IsLate(int paneId) const {
    return std::find(latePanes_.begin(), latePanes_.end(), paneId) != latePanes_.end();
}

void CFrm::PlacePane(const HostedPane& pane) {
    const PaneDecl& decl = pane.decl;
    if (decl.tabWith) {
        tabifyDockWidget(Pane(decl.tabWith), pane.dock);
        return;
    }
    addDockWidget(decl.area, pane.dock);
    if (decl.below)
        splitDockWidget(Pane(decl.below), pane.dock, Qt::Vertical);
}

void CFrm::SettleTabGroupsAndExtents(const std::vector<const HostedPane*>& placed) {
    // The first of each tab group stays in front.
    for (const HostedPane* pane : placed)
        if (pane->decl.tabWith)
            Pane(pane->decl.tabWith)->raise();
    for (const HostedPane* pane : placed) {
        const Qt::DockWidgetArea area = pane->decl.area;
        if (pane->decl.extent > 0)
            resizeDocks({pane->dock}, {pane->decl.extent},
                        area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea
                            ? Qt::Horizontal
                            : Qt::Vertical);
    }
}

void CFrm::SettlePanesAtStart() {
    for (const HostedPane& pane : panes_) {
        if (pane.decl.hiddenAtStart)
            pane.dock->hide();
        if (auto* shell = qobject_cast<CPaneDock*>(pane.dock))
            shell->HoldContent(false);
    }
    // Hidden now, so that placing them later shows nothing; a saved layout
    // has placed those it knows.
    std::erase_if(latePanes_, [this](int id) { return IsPlaced(Pane(id)); });
    for (const int id : latePanes_)
        static_cast<CPaneDock*>(Pane(id))->PlaceBeforeShown([this] { PlaceLatePanes(); });
}

bool CFrm::IsPlaced(QDockWidget* dock) const {
    return dock->isFloating() || dockWidgetArea(dock) != Qt::NoDockWidgetArea;
}

// All of them in the order of their tables, whichever asks first, so that
// the splits and tab groups come out as if they had been made at start.
void CFrm::PlaceLatePanes() {
    const std::vector<int> ids = std::exchange(latePanes_, {});
    std::vector<const HostedPane*> placed;
    for (const HostedPane& pane : panes_) {
        if (std::find(ids.begin(), ids.end(), pane.decl.id) == ids.end())
            continue;
        static_cast<CPaneDock*>(pane.dock)->PlaceBeforeShown(nullptr);
        PlacePane(pane);
        placed.push_back(&pane);
    }
    SettleTabGroupsAndExtents(placed);
}

QDockWidget* CFrm::Pane(int paneId) const {
    for (const HostedPane& pane : panes_)
        if (pane.decl.id == paneId)
            return pane.dock;
    return nullptr;
}

QWidget* CFrm::PaneContent(int paneId) const {
    QDockWidget* dock = Pane(paneId);
    return dock ? ContentOf(dock) : nullptr;
}

COutputBar* CFrm::OutputBar() const {
    return qobject_cast<COutputBar*>(PaneContent(kOutputPaneId));
}

CFilesPane* CFrm::FilesPane() const {
    return qobject_cast<CFilesPane*>(PaneContent(kFilesPaneId));
}

void CFrm::ShowPane(int paneId, bool show) {
    if (QDockWidget* pane = Pane(paneId)) {
        pane->setVisible(show);
        if (show)
            pane->raise();
    }
}

bool CFrm::IsPaneVisible(int paneId) const {
    const QDockWidget* pane = Pane(paneId);
    return pane && pane->isVisible();
}

// The program folder's parent: it holds Cfg/ and INC/.
QString CFrm::InstallationFolder() const {
    return QDir::cleanPath(QString::fromStdString(app_->Settings().Directory()) +
                           QStringLiteral("/.."));
}

} // namespace zelt
