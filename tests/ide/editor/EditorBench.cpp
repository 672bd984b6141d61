// Figures of the source editor, printed and never asserted:
//   - opening a 20000-line assembler file until its first paint;
//   - one key press with the assembler lexer on, until painted (median, worst);
//   - Global Search over 50 project files of 2000 lines into the real output
//     pane; the search runs on the GUI thread, so its duration is the longest
//     time the GUI does not answer.
// Run: editor_bench (offscreen by default).
#include "ide/editor/CChildFrame.h"
#include "ide/editor/CDoc.h"
#include "ide/editor/CEditorOptions.h"
#include "ide/editor/CSView.h"
#include "ide/editor/EditorHost.h"
#include "ide/project/model/CProjectMan.h"
#include "ide/output/COutputBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace zelt;

QByteArray AssemblerLines(int count, int seed) {
    QByteArray text;
    // About 40 bytes per line are reserved up front so the appends rarely reallocate.
    text.reserve(count * 40);
    text += "        include \"QX107.inc\"\r\n";
    for (int i = 1; i < count; ++i) {
        switch ((i + seed) % 8) {
        case 0:
            text += "; ---- block " + QByteArray::number(i) + " of the timer routine ----\r\n";
            break;
        case 1:
            text += "label_" + QByteArray::number(i) + ":\r\n";
            break;
        case 2:
            // The operand is i mod 256 in hexadecimal.
            text += "        movlw   0x" + QByteArray::number(i % 256, 16) + "        ; load\r\n";
            break;
        case 3:
            text += "        movwf   counter\r\n";
            break;
        case 4:
            text += "        decfsz  counter, f\r\n";
            break;
        case 5:
            text += "        bra     label_" + QByteArray::number(i - 4) + "\r\n";
            break;
        case 6:
            text += "value_" + QByteArray::number(i) + " equ " + QByteArray::number(i) + "\r\n";
            break;
        default:
            text += "        nop\r\n";
            break;
        }
    }
    return text;
}

// Returning false lets the paint event go on to the viewport; the filter only records that one
// arrived.
class PaintWatcher : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// nsecsElapsed gives nanoseconds, and dividing by 1e6 gives fractional milliseconds.
double Ms(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e6;
}

void OpenFigure(const QString& path) {
    // The first view of the process also loads the font configuration; the
    // IDE has done that before any file opens, so it is measured apart.
    QElapsedTimer warm;
    warm.start();
    delete new CChildFrame;
    std::printf("first editor view of the process (fonts loaded): %.1f ms\n", Ms(warm));

    QElapsedTimer timer;
    timer.start();
    auto* frame = new CChildFrame;
    // Time for the frame and its view alone, before any file is read.
    const double constructed = Ms(timer);
    QString error;
    if (!frame->Document()->Load(path, &error)) {
        std::printf("open failed: %s\n", qPrintable(error));
        return;
    }
    const double loaded = Ms(timer);
    PaintWatcher watcher;
    frame->View()->viewport()->installEventFilter(&watcher);
    frame->resize(1200, 800);
    frame->show();
    // Spins the event loop until the viewport has had its first paint, so the figure ends at what
    // the user first sees.
    while (!watcher.painted)
        QCoreApplication::processEvents();
    const double open = Ms(timer);
    std::printf("open 20000 lines to first paint: %.1f ms (view made: %.1f ms, file read into it: "
                "%.1f ms)\n",
                open, constructed, loaded - constructed);

    CSView* view = frame->View();
    view->setCursorPosition(20, 8);
    std::vector<double> keys;
    // Press and release are delivered synchronously and repaint paints at once, so each sample
    // covers the key handling, the lexing and the paint.
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer key;
        key.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(view, &release);
        view->viewport()->repaint();
        keys.push_back(Ms(key));
    }
    // After sorting, index 100 of the 200 samples is the median and the last one is the worst.
    std::sort(keys.begin(), keys.end());
    std::printf("key press with the lexer, to painted: median %.2f ms, worst %.2f ms (200 keys)\n",
                keys[keys.size() / 2], keys.back());
    delete frame;
}

// Fifty files of 2000 lines, each with its own seed, so the same word sits on different lines in
// each file.
void GlobalSearchFigure(const QString& folder) {
    CProjectMan project;
    for (int i = 0; i < 50; ++i) {
        const QString path = folder + QStringLiteral("/file%1.asm").arg(i);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(AssemblerLines(2000, i));
        file.close();
        project.AddFile(path.toStdString());
    }
    COutputBar output;
    output.resize(800, 300);
    output.show();
    EditorHost& host = EditorHost::Current();
    // The host's callbacks list the local project's files and send search rows to the local output
    // pane.
    host.projectFiles = [&project] {
        std::vector<ProjectFile*> files;
        for (const auto& entry : project.Files())
            files.push_back(entry.get());
        return files;
    };
    host.findProjectFile = [&project](const QString& path) {
        return project.FindFile(path.toStdString());
    };
    host.clearSearchResults = [&output] { output.ClearFindResults(); };
    host.addSearchResult = [&output](const QString& row, int start, int end) {
        output.AddFindResult(row, start, end);
    };
    host.setSearchResultsUpdating = [&output](bool on) {
        output.FindList()->setUpdatesEnabled(on);
    };

    auto* frame = new CChildFrame;
    QString error;
    frame->Document()->Load(folder + QStringLiteral("/file0.asm"), &error);
    frame->show();
    QCoreApplication::processEvents();
    CSView* view = frame->View();
    for (const char* word : {"value_1234", "counter"}) {
        // The longest time between two ticks of a 5 ms timer is the longest
        // time the GUI did not answer.
        QElapsedTimer gap;
        double longestGap = 0;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            // Each tick stores the time since the previous one and keeps the longest.
            longestGap = std::max(longestGap, Ms(gap));
            gap.restart();
        });
        ticker.start();
        QElapsedTimer timer;
        timer.start();
        gap.start();
        // The search runs on this thread, so no tick fires until it returns.
        view->GlobalSearch(QString::fromLatin1(word));
        const double search = Ms(timer);
        // The gap that has been open since before the search is only taken here, since no tick ran
        // during it.
        longestGap = std::max(longestGap, Ms(gap));
        // One pass of the event loop lets the output pane paint the rows, so the shown figure
        // includes that.
        QCoreApplication::processEvents();
        const double shown = Ms(timer);
        ticker.stop();
        std::printf(
            "Global Search \"%s\" over 50 x 2000 lines: %d rows, %.1f ms, %.1f ms until shown, "
            "longest GUI freeze %.1f ms\n",
            word, output.FindRowCount(), search, shown, longestGap);
    }
    delete frame;
    // The callbacks capture project and output by reference. Resetting the host before those
    // locals are destroyed leaves no callback pointing at them.
    host = EditorHost();
}

} // namespace

// Runs offscreen unless QT_QPA_PLATFORM is already set, so no display is needed.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CEditorOptions::Current().characterSet = 1;
    QTemporaryDir dir;
    const QString big = dir.path() + QStringLiteral("/big.asm");
    QFile file(big);
    file.open(QIODevice::WriteOnly);
    file.write(AssemblerLines(20000, 0));
    file.close();
    // The big file and the fifty search files live in the temporary folder, which dir removes when
    // main returns.
    OpenFigure(big);
    GlobalSearchFigure(dir.path());
    return 0;
}
