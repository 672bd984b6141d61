#include "ide/shell/ShellIcons.h"

#include "ide/commands/CommandDecl.h"
#include "ide/shell/CFrm.h"

#include <QPainter>
#include <QSvgRenderer>

namespace zelt {
namespace {

QPixmap Render(const QString& name, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(name));
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

std::vector<QPixmap> Frames(const char* name, int count) {
    std::vector<QPixmap> frames;
    for (int frame = 0; frame < count; ++frame)
        frames.push_back(
            Render(QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(frame), QSize(22, 16)));
    return frames;
}

} // namespace

QIcon PaneIcon(int paneId) {
    switch (paneId) {
    case kFilesPaneId:
        return CommandIcon("open");
    case kReferencePaneId:
        return CommandIcon("reference-pane");
    case kOutputPaneId:
        return CommandIcon("output-pane");
    // The debugging panes wear the icons of the commands that show them.
    case kMemoryPaneId:
        return CommandIcon("ram-window");
    case kRegistersPaneId:
        return CommandIcon("watch-window");
    case kAdc1PaneId:
        return CommandIcon("adc-window");
    case kAdc2PaneId:
        return CommandIcon("adc2-window");
    case kLcdPaneId:
        return CommandIcon("lcd-window");
    default:
        return QIcon();
    }
}

std::vector<QPixmap> RunningFrames() {
    return Frames("running", 8);
}

std::vector<QPixmap> SleepingFrames() {
    return Frames("sleeping", 4);
}

QPixmap Logo(int size) {
    return Render(QStringLiteral("logo"), QSize(size, size));
}

} // namespace zelt
