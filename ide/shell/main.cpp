// ZELTM16: the IDE program.
#include "common/Paths.h"
#include "ide/editor/NativePath.h"
#include "ide/shell/CApp.h"
#include "ide/shell/CFirstFrameProbe.h"
#include "ide/shell/CFrm.h"
#include "ide/shell/CStandardIconCache.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Without a display the window system cannot start; say what to do instead of
// failing with the toolkit's message.
bool DisplayAvailable() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

long ResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Milliseconds since the process started, from the kernel's start time.
double MillisecondsSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble(); // field 22 of the whole line
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (now.tv_sec + now.tv_nsec / 1e9 - startTicks / ticksPerSecond) * 1000.0;
}

const char kHelpEnglish[] =
    "Usage: ZELTM16 [FILE]\n"
    "\n"
    "The IDE for the ZELTMicro microcontrollers: projects of assembler sources,\n"
    "the editor, the build with ZELTM16Asm and the debugger (simulator, emulator\n"
    "board, OTP writer).\n"
    "\n"
    "FILE is opened at start: a project file (*.zpj) as the project, any other\n"
    "file (an assembler source, *.asm or *.inc) in an editor. Without FILE no\n"
    "project is opened.\n"
    "\n"
    "Options:\n"
    "  --help      this text\n"
    "  --version   the version\n"
    "\n"
    "The interface is in Simplified Chinese when the locale is zh_CN (for example\n"
    "LANG=zh_CN.UTF-8) and in English otherwise. The settings (Global.ini) and the\n"
    "processor list (ZELTMicro.cfg) are read from the program's folder; the manual\n"
    "is in Doc/IDE/ beside it (Help > IDE Help).\n";

const char kHelpChinese[] =
    "用法: ZELTM16 [文件]\n"
    "\n"
    "ZELTMicro 单片机的集成开发环境: 汇编源文件的项目、编辑器、用 ZELTM16Asm\n"
    "编译, 以及调试器 (模拟器、仿真器、OTP 烧录器)。\n"
    "\n"
    "启动时打开文件: 项目文件 (*.zpj) 作为项目打开, 其他文件 (汇编源文件 *.asm\n"
    "或 *.inc) 在编辑器中打开。不给出文件时不打开项目。\n"
    "\n"
    "选项:\n"
    "  --help      本说明\n"
    "  --version   版本\n"
    "\n"
    "区域设置为 zh_CN (例如 LANG=zh_CN.UTF-8) 时界面为简体中文, 否则为英文。\n"
    "设置 (Global.ini) 和处理器列表 (ZELTMicro.cfg) 从程序所在目录读取; 手册在\n"
    "其旁边的 Doc/IDE/ 中 (帮助 > IDE 帮助)。\n";

// --version and --help answer on the terminal without a display, so that an
// installation can be checked from a shell or a package test.
bool AnswerWithoutWindow(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("ZELTM16 %s\n",
                        zelt::FileVersionText(zelt::ProgramDirectory() + "ZELTM16").c_str());
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            const bool chinese =
                zelt::CApp::LanguageOfLocale(QLocale::system().name()) == zelt::Language::Chinese;
            std::fputs(chinese ? kHelpChinese : kHelpEnglish, stdout);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    if (AnswerWithoutWindow(argc, argv))
        return 0;
    if (!DisplayAvailable()) {
        std::fprintf(stderr,
                     "ZELTM16: no display found. Run it under a desktop session, with xvfb-run -a, "
                     "or with QT_QPA_PLATFORM=offscreen.\n");
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setStyle(new zelt::CStandardIconCache);
    QApplication::setOrganizationName(QStringLiteral("ZELTMicro"));
    QApplication::setApplicationName(QStringLiteral("ZELTM16"));
    QApplication::setApplicationDisplayName(zelt::CApp::ApplicationTitle());
    zelt::CApp::InstallLanguage(zelt::CApp::LanguageOfLocale(QLocale::system().name()));

    zelt::CApp app(zelt::ProgramDirectory());
    // From the bytes, so that a file name that is not UTF-8 still names its file;
    // QApplication has taken its own options out of argv.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << zelt::PathFromBytes(argv[i]);
    if (!app.InitInstance(arguments))
        return 1;
    // ZELTM16_STARTUP_PROBE: report the start-up figures once the window is
    // shown and idle (and save a picture of it when the value names a .png
    // file), then close. Used to measure and look at the IDE. With the value
    // "exit" the process ends as soon as the window with the command line's
    // file has painted its first frame, saving nothing, so that the time to
    // that point can be taken from outside (bench/startup.sh).
    if (qEnvironmentVariable("ZELTM16_STARTUP_PROBE") == QLatin1String("exit")) {
        new zelt::CFirstFrameProbe(app.Frame(), "ZELTM16 window shown");
    } else if (!qEnvironmentVariableIsEmpty("ZELTM16_STARTUP_PROBE")) {
        QTimer::singleShot(0, [&app] {
            std::printf("ZELTM16 start-up to window shown: %.0f ms\n",
                        MillisecondsSinceProcessStart());
            QTimer::singleShot(1500, [&app] {
                std::printf("ZELTM16 idle resident memory: %.1f MB\n", ResidentKiB() / 1024.0);
                const QString probe = qEnvironmentVariable("ZELTM16_STARTUP_PROBE");
                if (probe.endsWith(QLatin1String(".png")))
                    app.Frame()->grab().save(probe);
                std::fflush(stdout);
                app.Frame()->close();
            });
        });
    }
    const int result = application.exec();
    app.ExitInstance();
    return result;
}
