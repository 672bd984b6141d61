// Figures of a debug session in the IDE on the Timer example (simulator):
// Start Debug to the current-line marker, Continue Step with the watch and
// memory panes open, Stop Running to refreshed panes, and the Disassembly
// pane listing a full program memory. Prints figures;
// asserts nothing about speed.
#include "DebugTestSupport.h"

#include "ide/debugger/DebugProfile.h"
#include "ide/debugger/disassembly/CDisassemblyModel.h"
#include "ide/debugger/disassembly/CDisassemblyPane.h"

#include <QElapsedTimer>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zelt;

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main() {
    test::Application();
    test::DebugIde ide;
    ide.SetWatchedNames(";ZELTMicroWatch\nTICKS\nSECONDS\nPATTERN\n");
    if (!ide.StartAndBuild()) {
        std::fprintf(stderr, "the example did not build\n");
        return 1;
    }
    DebugProfile().setValue(QStringLiteral("Settings/DebugWindow_Visible"), 0x1 | 0x8);

    std::vector<double> starts;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        ide.Command(CommandId::StartDebug);
        starts.push_back(timer.nsecsElapsed() / 1e6);
        if (!ide.Session()->SessionOpen()) {
            std::fprintf(stderr, "Start Debug failed: %s\n", qPrintable(ide.DebugText()));
            return 1;
        }
        if (i < 4)
            ide.Command(CommandId::StopDebug);
    }
    std::printf("Start Debug to the current line: median %.1f ms (5 starts)\n", Median(starts));

    const int before = ide.Session()->StopRefreshCount();
    QElapsedTimer stepping;
    stepping.start();
    ide.Command(CommandId::ContinueStep);
    test::WaitFor([&] { return stepping.elapsed() >= 3000; }, 10000);
    const int steps = ide.Session()->StopRefreshCount() - before;
    const double seconds = stepping.nsecsElapsed() / 1e9;
    ide.Command(CommandId::ContinueStep);
    test::WaitFor([&] { return ide.Session()->ActiveWorkers() == 0; }, 30000);
    std::printf("Continue Step with watch and memory panes: %.0f steps/s (%d steps in %.2f s)\n",
                steps / seconds, steps, seconds);

    std::vector<double> halts;
    for (int i = 0; i < 5; ++i) {
        ide.Command(CommandId::Run);
        test::WaitFor([&] { return ide.Session()->TargetRunning(); }, 10000);
        test::WaitFor([&] { return false; }, 50); // let it run a little
        const int count = ide.Session()->StopRefreshCount();
        QElapsedTimer timer;
        timer.start();
        ide.Command(CommandId::StopRunning);
        test::WaitFor([&] { return ide.Session()->StopRefreshCount() > count; }, 20000);
        halts.push_back(timer.nsecsElapsed() / 1e6);
        test::WaitFor([&] { return ide.Session()->ActiveWorkers() == 0; }, 20000);
    }
    std::printf("Stop Running to refreshed panes: median %.1f ms (5 halts)\n", Median(halts));
    ide.Command(CommandId::StopDebug);

    // The Disassembly pane over a full 64 KiB of program memory: the listing
    // made, shown and scrolled to its end.
    ide.Frame()->ShowPane(kDisassemblyPaneId, true);
    auto* listing = ide.Frame()->findChild<CDisassemblyPane*>();
    std::vector<uint8_t> program(65536);
    uint32_t seed = 12345;
    for (uint8_t& byte : program) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(seed >> 16);
    }
    QElapsedTimer shown;
    shown.start();
    listing->Model().Load(program, {}, true, nullptr);
    listing->show();
    listing->View()->scrollToBottom();
    listing->View()->viewport()->repaint();
    std::printf("Disassembly pane: 64 KiB listed and shown in %.1f ms (%d rows)\n",
                shown.nsecsElapsed() / 1e6, listing->Model().rowCount());
    return 0;
}
