// One docking pane as the component that owns it declares it: the id under
// which the layout is saved, its caption and picture, where it goes in a
// window that has no saved layout, the command that shows and hides it, and
// the factory of its content. Each component returns its panes as one table;
// the frame makes one dock per pane at once (so that the saved layout and the
// View menu know every pane) but asks the factory only when the pane is first
// shown, so a hidden pane costs nothing at start.
//
// GUI thread only. The factory captures what the content needs; those
// objects outlive the frame's panes.
#pragma once

#include "ide/commands/CommandId.h"

#include <QIcon>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace zelt {

// Control identifiers of the docking panes. The layout is saved under the
// pane's object name, "Pane<id>" unless the declaration names another.
enum PaneId {
    kFilesPaneId = 32803,
    kReferencePaneId = 32792,
    kOutputPaneId = 32804,
    kMemoryPaneId = 125,
    kRegistersPaneId = 122,
    kAdc1PaneId = 33036,
    kAdc2PaneId = 123,
    kLcdPaneId = 33046,
    kStopwatchPaneId = 33101,
    kDisassemblyPaneId = 33102,
};

// Declared with designated initializers; what a pane does not need is left out:
//   {.id = kMemoryPaneId, .context = "CFrm",
//    .title = QT_TRANSLATE_NOOP("CFrm", "RAM Window"), .icon = CommandIcon("ram-window"),
//    .area = Qt::BottomDockWidgetArea, .below = kOutputPaneId, .command = CommandId::RamWindow,
//    .commandText = QT_TRANSLATE_NOOP("CFrm", "RAM Window"), .factory = ...}
struct PaneDecl {
    int id;
    const char* context; // translation context of the title
    const char* title;   // caption and accessible name, marked with QT_TRANSLATE_NOOP(context, ...)
    QIcon icon = {};
    // The first placement, in the order of the tables; a saved layout replaces it.
    Qt::DockWidgetArea area = Qt::BottomDockWidgetArea;
    int tabWith = 0; // a tab behind this pane
    int below = 0;   // else split below this pane
    int extent = 0;  // first width (left, right) or height (top, bottom); 0: as laid out
    // Shown by a debug session only, whatever the saved layout says.
    bool hiddenAtStart = false;
    // The command that shows the pane in front of its tab group or hides it.
    std::optional<CommandId> command = {};
    const char* commandText = nullptr; // its menu text, QT_TRANSLATE_NOOP("CFrm", ...)
    // The content is needed before the pane is shown (it keeps figures of
    // its own, or other components write to it): it is made at start.
    bool createdAtStart = false;
    const char* objectName = nullptr; // null: "Pane<id>"
    // Makes the content. A content that is itself a QDockWidget and made at
    // start becomes the pane; made later, it is shown inside the pane.
    std::function<QWidget*(QWidget* parent)> factory;
};

using PaneTable = std::vector<PaneDecl>;

} // namespace zelt
