/*
 * Makes the shell's pixmaps from SVG resources. Each picture is first sought among the baked
 * pictures at the exact size, and is drawn from the SVG only when none is found. The animation
 * frames are named "<name>-<index>".
 */
#include "ide/shell/ShellIcons.h"

#include "ide/commands/BakedPicture.h"
#include "ide/commands/SvgPicture.h"

#include <QSvgRenderer>

namespace zelt {
namespace {

QPixmap Render(const QString& name, QSize size) {
    const QString path = QStringLiteral(":/icons/%1.svg").arg(name);
    if (QPixmap baked = BakedPicture(path, size); !baked.isNull())
        return baked;
    QSvgRenderer renderer(path);
    return DrawSvg(renderer, size);
}

// The frames are named "running-0" through "running-7" and "sleeping-0" through "sleeping-3". All
// are 22 by 16 pixels, the size of the status pane's icon label.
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
