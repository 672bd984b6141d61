// Start Debug on the emulator over the serial link to the virtual board
// (Timer example, QX107, 4 KiB downloaded without verification), to the
// current-line marker. While the download runs the GUI thread runs its own
// event loop; a 1 ms timer of that loop measures the longest time the thread
// stayed away from it. Prints figures; asserts nothing.
#include "SerialBoardIde.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace zelt;

int main() {
    test::Application();
    test::SerialBoardIde ide;
    if (!ide.BoardReady() || !ide.StartAndBuild()) {
        std::fprintf(stderr, "the virtual board did not start or the example did not build\n");
        return 1;
    }
    CDebugSession* session = ide.Session();
    QElapsedTimer clock;
    qint64 lastTick = 0, longestGap = 0, ticks = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (session->Phase() == SessionPhase::Starting) {
            longestGap = std::max(longestGap, now - lastTick);
            ++ticks;
        }
        lastTick = now;
    });
    QEventLoop loop;
    QObject::connect(session, &CDebugSession::PhaseChanged, &loop, [&](SessionPhase phase) {
        if (phase == SessionPhase::Stopped || phase == SessionPhase::NoSession)
            loop.quit();
    });
    ide.Frame()->OnIdle();
    clock.start();
    heartbeat.start(1);
    QTimer::singleShot(0, [&] { ide.Frame()->Action(CommandId::StartDebug)->trigger(); });
    loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    heartbeat.stop();
    if (!session->SessionOpen() || ide.CaretLine() < 0) {
        std::fprintf(stderr, "Start Debug failed: %s\n", qPrintable(ide.DebugText()));
        return 1;
    }
    std::printf("Start Debug over the serial link to the current line: %.1f s\n", seconds);
    std::printf("longest time away from the GUI event loop while downloading: %.1f ms "
                "(%lld event-loop ticks of a 1 ms timer)\n",
                longestGap / 1e6, static_cast<long long>(ticks));
    ide.Command(CommandId::StopDebug);
    return 0;
}
