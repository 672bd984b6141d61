/*
 * Saves pictures of the IDE to look at by eye. It starts the IDE on a copy of the timer example,
 * builds it with the real assembler, waits for BuildFinished, shows the Build tab, then saves the
 * main window and four dialogs as PNG files under /tmp. It asserts only that the IDE starts and
 * prints whether the Edit menu is visible. SHOT_LANG=zh switches to the Chinese interface first.
 */
#include "ide/shell/CApp.h"
#include "ide/shell/CFrm.h"
#include "ide/shell/dialogs/CCalendarDialog.h"
#include "ide/shell/dialogs/CAboutDialog.h"
#include "ide/project/ui/CNewProject.h"
#include "ide/project/ui/CBuildSettings.h"
#include "ide/project/ui/CBuildController.h"
#include "ide/project/ui/CProjectTree.h"
#include "ide/project/ui/COutputBar.h"
#include "ide/project/model/CProcessorCfg.h"
#include "tests/ide/project/ui/UiTestSupport.h"
#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>
using namespace zelt;
TEST(Scratch, Shots)
{
    test::Application();
    QTemporaryDir dir;
    if (qgetenv("SHOT_LANG") == "zh") CApp::InstallLanguage(Language::Chinese);
    test::MakeProgramFolder(dir.path() + "/IDE", true, true);
    const QString project = test::CopyTimerExample(dir.path());
    CApp app((dir.path() + "/IDE/").toStdString());
    ASSERT_TRUE(app.InitInstance({project}));
    CFrm* f = app.Frame();
    bool finished = false;
    // Connected before the Build trigger, so a quick build cannot finish before anyone is
    // listening.
    QObject::connect(&app.Builder(), &CBuildController::BuildFinished, [&finished] { finished = true; });
    f->OnIdle();
    f->Action(CommandId::Build)->trigger();
    test::WaitFor([&] { return finished; });
    f->OutputBar()->SetActiveTab(COutputBar::kBuildTab);
    f->OnIdle();
    QTest::qWait(200);
    printf("edit visible %d\n", f->EditMenu()->menuAction()->isVisible());
    f->grab().save("/tmp/s_frame.png");
    // The fixed date gives the calendar the same picture on every run.
    CCalendarDialog cal(f); cal.SelectDate(QDate(2024, 2, 10)); cal.show(); QTest::qWait(100); cal.grab().save("/tmp/s_cal.png");
    CAboutDialog about(f); about.show(); QTest::qWait(50); about.grab().save("/tmp/s_about.png");
    CNewProject np(app.Processors(), CNewProject::Mode::Create, f); np.SetProjectPath("/home/user/"); np.show(); QTest::qWait(50); np.grab().save("/tmp/s_new.png");
    CBuildSettings bs(f->ProjectTree()->Project(), f); bs.show(); QTest::qWait(50); bs.grab().save("/tmp/s_build.png");
    f->close(); app.ExitInstance();
}
