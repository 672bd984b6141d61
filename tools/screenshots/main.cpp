// zelt-screenshots: takes the manual's pictures from the IDE's real frame, as
// a user sees it, so that they stay true when the IDE changes.
//   zelt-screenshots PROGRAM_FOLDER EXAMPLES_FOLDER WORK_FOLDER OUTPUT_FOLDER
// Starts the IDE on the installation folder's data (PROGRAM_FOLDER is its
// IDE/), builds a copy of the Timer example made in WORK_FOLDER with the real
// assembler, opens the dialogs the manual shows, and writes main.png,
// new-project.png, build-settings.png and build-error.png to OUTPUT_FOLDER.
// The language follows the locale as in the IDE. tools/dev/screenshots.sh runs
// it under a virtual display in both languages.
#include "ide/project/ui/CBuildController.h"
#include "ide/shell/CApp.h"
#include "ide/shell/CFrm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kDeadlineMs = 60000; // a busy machine may take long to assemble

[[noreturn]] void Fail(const QString& reason) {
    std::fprintf(stderr, "zelt-screenshots: %s\n", qPrintable(reason));
    std::exit(1);
}

// Runs the event loop until `done` holds; fails with `what` after the deadline.
void WaitFor(const std::function<bool()>& done, const QString& what) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > kDeadlineMs)
            Fail(QStringLiteral("gave up waiting for %1").arg(what));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

// Lets pending layout and paint events run so that the grab shows the settled window.
void Settle() {
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void Save(QWidget* widget, const QString& path) {
    Settle();
    if (!widget->grab().toImage().convertToFormat(QImage::Format_RGB888).save(path))
        Fail(QStringLiteral("cannot write %1").arg(path));
    std::printf("%s\n", qPrintable(path));
}

// Triggers a command that opens a modal dialog, saves the dialog's picture and
// closes it again.
void SaveDialogOf(QAction* command, const QString& path) {
    bool saved = false;
    std::function<void()> grabWhenShown;
    QElapsedTimer timer;
    timer.start();
    grabWhenShown = [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible()) {
            if (timer.elapsed() > kDeadlineMs)
                Fail(QStringLiteral("the dialog of \"%1\" did not open").arg(command->text()));
            QTimer::singleShot(50, grabWhenShown);
            return;
        }
        Save(dialog, path);
        saved = true;
        dialog->close();
    };
    QTimer::singleShot(0, grabWhenShown);
    command->trigger();
    WaitFor([&saved] { return saved; }, QStringLiteral("the dialog's picture"));
}

void CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        QFile::remove(to + QLatin1Char('/') + name);
        if (!QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
            Fail(QStringLiteral("cannot copy %1 to %2").arg(name, to));
    }
}

void Build(zelt::CApp& app) {
    bool finished = false;
    const QMetaObject::Connection connection = QObject::connect(
        &app.Builder(), &zelt::CBuildController::BuildFinished, [&finished] { finished = true; });
    app.Frame()->OnIdle();
    QAction* build = app.Frame()->Action(zelt::CommandId::Build);
    if (!build->isEnabled())
        Fail(QStringLiteral("Build is not enabled; is the assembler in the program folder?"));
    build->trigger();
    WaitFor([&finished] { return finished; }, QStringLiteral("the build"));
    QObject::disconnect(connection);
    app.Frame()->OnIdle();
}

// An instruction the project's family lacks: the family check names its line.
void BreakTheTimerExample(const QString& source) {
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("cannot read %1").arg(source));
    QByteArray text = file.readAll();
    file.close();
    const QByteArray line = "            clrf    PATTERN, ACCESS";
    const int at = text.indexOf(line);
    const int end = text.indexOf('\n', at);
    if (at < 0 || end < 0)
        Fail(QStringLiteral("%1 no longer has the line the picture changes").arg(source));
    const QByteArray lineBreak = text.mid(end - 1, 1) == "\r" ? "\r\n" : "\n";
    text.insert(end + 1, "            movff   TICKS, PATTERN" + lineBreak);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        Fail(QStringLiteral("cannot write %1").arg(source));
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(
            stderr,
            "usage: zelt-screenshots PROGRAM_FOLDER EXAMPLES_FOLDER WORK_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    qputenv("ZELTM16_NO_UPDATE_CHECK", "1");
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("ZELTMicro"));
    QApplication::setApplicationName(QStringLiteral("ZELTM16"));
    QApplication::setApplicationDisplayName(zelt::CApp::ApplicationTitle());
    zelt::CApp::InstallLanguage(zelt::CApp::LanguageOfLocale(QLocale::system().name()));

    const QString program = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    const QString examples = QString::fromLocal8Bit(argv[2]);
    const QString work = QDir(QString::fromLocal8Bit(argv[3])).absolutePath();
    const QString output = QString::fromLocal8Bit(argv[4]);
    QDir().mkpath(output);
    const QString project = work + QStringLiteral("/Timer/Timer.zpj");
    CopyFolder(examples + QStringLiteral("/Timer"), work + QStringLiteral("/Timer"));

    zelt::CApp app(program.toStdString());
    if (!app.InitInstance({project}))
        Fail(QStringLiteral("the IDE did not start on %1").arg(program));
    zelt::CFrm* frame = app.Frame();
    frame->resize(1100, 720);
    WaitFor([frame] { return frame->isVisible(); }, QStringLiteral("the main window"));

    Build(app);
    Save(frame, output + QStringLiteral("/main.png"));
    SaveDialogOf(frame->Action(zelt::CommandId::NewProject),
                 output + QStringLiteral("/new-project.png"));
    SaveDialogOf(frame->Action(zelt::CommandId::BuildSetting),
                 output + QStringLiteral("/build-settings.png"));

    frame->Action(zelt::CommandId::CloseProject)->trigger();
    BreakTheTimerExample(work + QStringLiteral("/Timer/Timer.asm"));
    frame->OpenDocumentFile(project);
    Build(app);
    frame->Action(zelt::CommandId::GotoErrorLine)->trigger();
    Save(frame, output + QStringLiteral("/build-error.png"));

    // The settings of this run stay out of the installation folder: no ExitInstance().
    frame->close();
    return 0;
}
