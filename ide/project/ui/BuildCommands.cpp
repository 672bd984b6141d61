/*
 * Builds the Build menu's command table. Each handler and enabled test is a lambda that captures
 * the controller or output-pane pointer by value, so the table calls into those objects later,
 * whenever a command fires or its state is polled.
 */
#include "ide/project/ui/BuildCommands.h"

#include "ide/project/ui/CBuildController.h"
#include "ide/output/COutputBar.h"

#include <QCoreApplication>

namespace zelt {

// The host is taken by value. Its projectOpen function is copied straight into the Build Setting
// entry as that entry's enabled test.
CommandTable BuildCommands(BuildCommandHost host) {
    // The two pointers are copied out so that each lambda captures only the pointer it uses, not
    // the whole host.
    CBuildController* builder = host.builder;
    COutputBar* output = host.output;
    return {
        {.id = CommandId::Build,
         .text = QT_TRANSLATE_NOOP("CFrm", "Build(&B)"),
         .shortcuts = "F7",
         .icon = CommandIcon("build"),
         .handler = [builder] { builder->Build(); },
         .enabled = [builder] { return builder->CanBuild(); }},
        {.id = CommandId::StopBuild,
         .text = QT_TRANSLATE_NOOP("CFrm", "Stop Build(&C)"),
         .shortcuts = "Ctrl+F7",
         .icon = CommandIcon("stop-build"),
         .handler = [builder] { builder->StopBuild(); },
         .enabled = [builder] { return builder->CanStopBuild(); }},
        {.id = CommandId::BuildSetting,
         .text = QT_TRANSLATE_NOOP("CFrm", "Build Setting(&S)..."),
         .handler = [builder] { builder->ShowBuildSettings(); },
         .enabled = host.projectOpen},
        {.id = CommandId::GotoErrorLine,
         .text = QT_TRANSLATE_NOOP("CFrm", "Goto Error Line(&E)"),
         .shortcuts = "F4",
         .handler = [output] { output->GotoNextMessageLine(); }},
    };
}

} // namespace zelt
