// Screenshots of the editor as a user sees it, for a look by eye: the IDE on
// a copy of the Timer example with colouring, a bookmark, breakpoints (enabled
// and disabled), the error-line and current-line markers, and the Find dialog.
//   editor_screens <output folder>   (under xvfb-run, with LANG set)
#include "ide/editor/CChildFrame.h"
#include "ide/editor/CDoc.h"
#include "ide/editor/CSView.h"
#include "ide/shell/CApp.h"
#include "ide/shell/CFrm.h"
#include "tests/ide/project/ui/UiTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QScreen>

#include <cstdio>

// Sets up a program folder and a copy of the Timer example in a temporary folder, starts the IDE
// on it and sets marks. It then saves three window grabs and a screen grab into the folder named
// by the first argument, or the current folder by default.
int main(int argc, char** argv) {
    using namespace zelt;
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QTemporaryDir dir;
    const QString program = dir.path() + QStringLiteral("/IDE");
    test::MakeProgramFolder(program, true, true);
    const QString project = test::CopyTimerExample(dir.path());
    CApp::InstallLanguage(CApp::LanguageOfLocale(QLocale::system().name()));
    CApp ide(program.toStdString() + "/");
    if (!ide.InitInstance({project}))
        return 1;
    CFrm* frame = ide.Frame();
    frame->resize(1280, 860);
    CDoc* document =
        frame->OpenDocumentFile(QFileInfo(project).absolutePath() + QStringLiteral("/Timer.asm"));
    if (!document)
        return 1;
    CSView* view = document->View();
    // Finds the first line at or after from that is neither blank nor a ';' comment, or gives back
    // from itself if none follows.
    const auto codeLine = [view](int from) {
        for (int line = from; line < view->lines(); ++line)
            if (!view->text(line).trimmed().isEmpty() &&
                !view->text(line).trimmed().startsWith(QLatin1Char(';')))
                return line;
        return from;
    };
    const int first = codeLine(8);
    view->SetBookmark(codeLine(2), true);
    // One toggle leaves an enabled breakpoint; the two toggles on the next code line leave a
    // disabled one.
    view->ToggleBreakpoint(first);
    const int second = codeLine(first + 2);
    view->ToggleBreakpoint(second);
    view->ToggleBreakpoint(second);
    // codeLine never returns less than its argument, so each marker lands at least two lines below
    // the one before and no two share a line.
    view->ShowErrorLine(codeLine(second + 2), false);
    view->ShowCurrentLine(codeLine(second + 4), false, false);
    view->setCursorPosition(first, 10);
    view->findFirst(QStringLiteral("movlw"), false, false, true, false);
    frame->OnIdle();
    // The predicate never holds, so this just waits the full 800 ms.
    test::WaitFor([] { return false; }, 800); // let the window settle and paint
    frame->grab().save(out + QStringLiteral("/editor.png"));
    frame->Action(CommandId::Find)->trigger();
    test::WaitFor([] { return false; }, 500);
    // Saves every visible dialog into find.png; the Find dialog just triggered is the one
    // expected.
    for (QDialog* dialog : frame->findChildren<QDialog*>())
        if (dialog->isVisible())
            dialog->grab().save(out + QStringLiteral("/find.png"));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(out + QStringLiteral("/screen.png"));
    view->GlobalSearch(QStringLiteral("movlw"));
    test::WaitFor([] { return false; }, 300);
    frame->grab().save(out + QStringLiteral("/search.png"));
    // Clears the modified flag of every open view so the close that follows meets no modified
    // document.
    for (CChildFrame* child : frame->ChildFrames())
        child->View()->setModified(false);
    frame->close();
    ide.ExitInstance();
    std::printf("screenshots in %s\n", qPrintable(out));
    return 0;
}
