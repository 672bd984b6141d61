#include "ide/project/ui/BuildCommands.h"

#include "ide/project/ui/CBuildController.h"
#include "ide/project/ui/COutputBar.h"

#include <QCoreApplication>

namespace zelt {

CommandTable BuildCommands(BuildCommandHost host) {
    CBuildController* builder = host.builder;
    COutputBar* output = host.output;
    return {
        {CommandId::Build,
         QT_TRANSLATE_NOOP("CFrm", "Build(&B)"),
         "F7",
         CommandIcon("build"),
         [builder] { builder->Build(); },
         [builder] { return builder->CanBuild(); },
         {}},
        {CommandId::StopBuild,
         QT_TRANSLATE_NOOP("CFrm", "Stop Build(&C)"),
         "Ctrl+F7",
         CommandIcon("stop-build"),
         [builder] { builder->StopBuild(); },
         [builder] { return builder->CanStopBuild(); },
         {}},
        {CommandId::BuildSetting,
         QT_TRANSLATE_NOOP("CFrm", "Build Setting(&S)..."),
         "",
         {},
         [builder] { builder->ShowBuildSettings(); },
         host.projectOpen,
         {}},
        {CommandId::GotoErrorLine,
         QT_TRANSLATE_NOOP("CFrm", "Goto Error Line(&E)"),
         "F4",
         {},
         [output] { output->GotoNextMessageLine(); },
         {},
         {}},
    };
}

} // namespace zelt
