// The least a desktop program of the IDE's kind shows at start: a main window
// with a menu, a dock and a text editor, with its text loaded. Started with
// ZELTM16_STARTUP_PROBE=exit it ends the way the IDE does in that mode, once
// its first frame is painted, so bench/startup.sh can compare the two starts.
#include "ide/shell/CFirstFrameProbe.h"

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open..."));
    file->addAction(QStringLiteral("E&xit"), &window, &QWidget::close);
    window.menuBar()->addMenu(QStringLiteral("&Edit"))->addAction(QStringLiteral("&Undo"));
    auto* editor = new QPlainTextEdit(&window);
    if (argc > 1) {
        QFile source(QString::fromLocal8Bit(argv[1]));
        if (source.open(QIODevice::ReadOnly))
            editor->setPlainText(QString::fromUtf8(source.readAll()));
    }
    window.setCentralWidget(editor);
    auto* dock = new QDockWidget(QStringLiteral("Files"), &window);
    auto* files = new QListWidget(dock);
    files->addItem(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("(none)"));
    dock->setWidget(files);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.resize(1280, 820);
    window.show();
    if (qEnvironmentVariable("ZELTM16_STARTUP_PROBE") == QLatin1String("exit"))
        new zelt::CFirstFrameProbe(&window, "bare window shown");
    return application.exec();
}
