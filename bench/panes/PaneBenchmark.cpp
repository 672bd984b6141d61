// Figures of the debugging panes, printed rather than asserted:
//  1. the ADC pane fed at 2000 samples per second from another thread, as the
//     run loop feeds it: redraws per second and CPU share of one core;
//  2. the cost of one redraw of a full 10-second window (20000 points) and of
//     the whole record (100000 points): the pane's own plot against a Qt
//     Charts line series holding the same points, the choice this measures;
//  3. the LCD pane's repaint of two lines of 16 digits and 16 symbols.
// Run: bench_panes [seconds]   (QT_QPA_PLATFORM=offscreen or under Xvfb)
#include "ide/debugger/adc/CADCPanebar.h"
#include "ide/debugger/adc/CAdcWavePlot.h"
#include "ide/debugger/lcd/CLCDGraph.h"
#include "ide/debugger/lcd/CLcdModel.h"
#include "ide/debugger/lcd/CLcdPane.h"

#include <QApplication>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#if ZELT_BENCH_WITH_CHARTS
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>
#endif

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

namespace {

double CpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

uint32_t NoisyCode(int i) {
    const double wave = 0x200000 * std::sin(i * 0.01);
    return static_cast<uint32_t>(static_cast<int32_t>(wave) + (i * 7919 % 64) - 32) & 0xFFFFFF;
}

// Posts 2000 samples per second for `seconds` from a thread of its own.
void FeedAdc(zelt::CADCPanebar* pane, double seconds) {
    std::atomic<bool> done{false};
    std::thread feeder([&] {
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        int sent = 0;
        while (true) {
            const double elapsed = std::chrono::duration<double>(clock::now() - start).count();
            if (elapsed >= seconds)
                break;
            // Catch up to 2 samples per millisecond. Intervals are whole
            // milliseconds and 0 starts a new recording, so each sample
            // carries 1 ms: the 10-second window then holds 10000 points.
            const int due = static_cast<int>(elapsed * 2000);
            for (; sent < due; ++sent)
                QMetaObject::invokeMethod(
                    pane,
                    [pane, interval = sent == 0 ? 0u : 1u, code = NoisyCode(sent)] {
                        pane->OnSample(interval, static_cast<uint32_t>(code));
                    },
                    Qt::QueuedConnection);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        done = true;
    });
    // The GUI thread waits in its event loop, as the IDE's does.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done)
            loop.quit();
    });
    poll.start(50);
    loop.exec();
    feeder.join();
    QCoreApplication::processEvents();
}

void MeasureAdcPane(const zelt::CSettingIni& settingFile, double seconds) {
    zelt::CADCPanebar pane(1, 33036, zelt::CADCPanebar::kAdc1Title, settingFile);
    pane.resize(1200, 500);
    pane.show();
    QCoreApplication::processEvents();
    const int paintsBefore = pane.Plot()->PaintCount();
    const double cpuBefore = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double guiBefore = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer wall;
    wall.start();
    FeedAdc(&pane, seconds);
    const double wallSeconds = wall.elapsed() / 1000.0;
    const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore;
    const double gui = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - guiBefore;
    std::printf("ADC pane, 2000 samples/s for %.1f s: %zu samples recorded, %.1f redraws/s, CPU of "
                "one core: "
                "GUI thread %.1f%%, whole process %.1f%% (with the posting thread)\n",
                wallSeconds, pane.Record().Count(),
                (pane.Plot()->PaintCount() - paintsBefore) / wallSeconds, 100.0 * gui / wallSeconds,
                100.0 * cpu / wallSeconds);
}

template <typename Redraw> double MeanMs(int repeats, Redraw redraw) {
    redraw();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < repeats; ++i)
        redraw();
    return timer.nsecsElapsed() / 1e6 / repeats;
}

void ComparePlots() {
    for (int points : {20000, 100000}) {
        zelt::CAdcWavePlot plot;
        plot.resize(1200, 440);
        for (int i = 0; i < points; ++i)
            plot.AppendPoint(i * 0.5, std::sin(i * 0.01) * 80 + (i % 7));
        plot.SetRanges(0, points * 0.5, -100, 100);
        plot.show();
        const double own = MeanMs(50, [&] { plot.grab(); });
#if ZELT_BENCH_WITH_CHARTS

        QLineSeries* series = new QLineSeries;
        QList<QPointF> list;
        list.reserve(points);
        for (int i = 0; i < points; ++i)
            list.append(QPointF(i * 0.5, std::sin(i * 0.01) * 80 + (i % 7)));
        series->replace(list);
        QChart* chart = new QChart;
        chart->addSeries(series);
        auto* x = new QValueAxis;
        auto* y = new QValueAxis;
        x->setRange(0, points * 0.5);
        y->setRange(-100, 100);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(x);
        series->attachAxis(y);
        chart->legend()->hide();
        QChartView view(chart);
        view.resize(1200, 440);
        view.show();
        QCoreApplication::processEvents();
        const double charts = MeanMs(10, [&] {
            series->append(points * 0.5, 0); // a new point forces the series to be laid out again
            series->remove(series->count() - 1);
            view.grab();
        });
        std::printf("one redraw of %6d points: own plot %.2f ms, Qt Charts line series %.2f ms\n",
                    points, own, charts);
#else
        std::printf(
            "one redraw of %6d points: own plot %.2f ms (Qt Charts not installed: no comparison)\n",
            points, own);
#endif
    }
}

void MeasureLcdPane(const zelt::CSettingIni& settingFile) {
    const auto model = std::make_shared<zelt::CLcdModel>(settingFile);
    zelt::CLcdPane pane(model);
    zelt::LcdSettings settings = model->Settings();
    settings.com = 8;
    settings.seg = 40;
    settings.lines[0] = {1, 16, 16};
    settings.lines[1] = {1, 16, 16};
    model->ApplySettings(settings);
    pane.resize(1400, 700);
    pane.show();
    model->ToggleMode(); // simulation: symbols drawn as lit or unlit text
    QCoreApplication::processEvents();
    const double compose = MeanMs(200, [&] { pane.Graph()->Compose(); });
    const double repaint = MeanMs(200, [&] { pane.Graph()->repaint(); });
    std::printf("LCD pane, 2 lines of 16 digits and 16 symbols (%dx%d px): compose %.2f ms, "
                "repaint %.2f ms\n",
                pane.Graph()->width(), pane.Graph()->height(), compose, repaint);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    QTemporaryDir folder;
    // A new folder: the panes start from their defaults.
    const zelt::CSettingIni settingFile(
        (folder.path() + QStringLiteral("/Setting.ini")).toStdString());
    MeasureAdcPane(settingFile, seconds);
    ComparePlots();
    MeasureLcdPane(settingFile);
    return 0;
}
