// An SVG picture drawn into a pixmap of a given size, the one way the program
// and its build tool draw them: the build tool bakes what the program would
// draw (BakedPicture.h), so both must draw alike to the pixel.
//
// GUI thread only (it makes a pixmap).
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QSvgRenderer>

namespace zelt {

// `renderer`'s picture stretched over `size` pixels on a transparent ground.
inline QPixmap DrawSvg(QSvgRenderer& renderer, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

} // namespace zelt
