// One command as the component that owns it declares it: its text, shortcuts
// and icon, what it does and when it is enabled or checked. Each component
// returns its commands as one table; the frame collects the tables, makes one
// QAction per command and lays the actions out in its menus and toolbars by
// id. The rules are asked on idle, so they must be cheap and must not change
// anything.
//
// GUI thread only. The functions capture the component that declared them;
// the component outlives the frame's actions' use of them.
#pragma once

#include "ide/commands/CDeferredIconEngine.h"
#include "ide/commands/CSvgIconEngine.h"
#include "ide/commands/CommandId.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <vector>

namespace zelt {

// Declared with designated initializers; what a command does not need is left out:
//   {.id = CommandId::Build, .text = QT_TRANSLATE_NOOP("CFrm", "Build(&B)"), .shortcuts = "F7",
//    .icon = CommandIcon("build"), .handler = ..., .enabled = ...}
struct CommandDecl {
    CommandId id;
    const char* text;           // menu text, marked with QT_TRANSLATE_NOOP("CFrm", ...)
    const char* shortcuts = ""; // ";"-separated, the first is the primary one
    QIcon icon = {};            // null: the command has no picture
    std::function<void()> handler = {};
    std::function<bool()> enabled = {}; // empty: always enabled
    std::function<bool()> checked = {}; // empty: the action is not checkable
};

using CommandTable = std::vector<CommandDecl>;

// The picture of a command from the SVG resources, by the file's base name,
// read when it is first drawn: most commands are drawn only in a menu.
inline QIcon CommandIcon(const char* name) {
    return QIcon(new CSvgIconEngine(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name))));
}

} // namespace zelt
