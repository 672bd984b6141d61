// Screenshots of a debug session as a user sees it: the Timer example built,
// Start Debug, a few steps and a run to a breakpoint, then the main window
// with the watch, memory and output panes saved as PNG files into the folder
// given as the first argument. Run under Xvfb with LANG set to the language
// to look at; used by hand, not by CTest.
#include "DebugTestSupport.h"

#include "ide/debugger/CBreakpointsDialog.h"
#include "ide/debugger/CMemImportExport.h"
#include "ide/debugger/DebugProfile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <QScreen>

#include <cstdio>

using namespace zelt;

int main(int argc, char** argv) {
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    test::Application();
    CApp::InstallLanguage(CApp::LanguageOfLocale(QLocale::system().name()));
    test::DebugIde ide;
    ide.SetWatchedNames(";ZELTMicroWatch\nTICKS\nSECONDS\nPATTERN\nSTATUS\n");
    if (!ide.StartAndBuild()) {
        std::fprintf(stderr, "the example did not build\n");
        return 1;
    }
    DebugProfile().setValue(QStringLiteral("Settings/DebugWindow_Visible"), 0x1 | 0x8);
    ide.Frame()->resize(1280, 860);
    ide.Frame()->show();
    ide.Command(CommandId::StartDebug);
    for (int i = 0; i < 3; ++i)
        ide.CommandAndStop(CommandId::Step);
    ide.SetBreakpoint(ide.LineOf(QStringLiteral("incf    SECONDS")), 2);
    ide.CommandAndStop(CommandId::Run, 60000);
    ide.CommandAndStop(CommandId::Step);
    test::WaitFor([] { return false; }, 500);
    ide.Frame()->grab().save(folder + QStringLiteral("/debug-session.png"));

    CMemImportExport memory(*ide.Driver(), ide.Frame());
    memory.OperationList()->setCurrentIndex(CMemImportExport::kExport);
    memory.BeginEdit()->setText(QStringLiteral("20"));
    memory.EndEdit()->setText(QStringLiteral("2F"));
    memory.FileEdit()->setText(ide.ProjectDir() + QStringLiteral("ram.asc"));
    memory.show();
    memory.GoButton()->click();
    test::WaitFor([&] { return !memory.Working(); }, 10000);
    memory.grab().save(folder + QStringLiteral("/memory-dialog.png"));

    CBreakpointsDialog breakpoints(ide.Project(), ide.Frame());
    breakpoints.show();
    breakpoints.Tree()->setCurrentItem(breakpoints.Tree()->topLevelItem(0)->child(0));
    test::WaitFor([] { return false; }, 200);
    breakpoints.grab().save(folder + QStringLiteral("/breakpoints-dialog.png"));
    return 0;
}
