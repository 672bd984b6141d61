#include "ide/shell/ShellIcons.h"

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
