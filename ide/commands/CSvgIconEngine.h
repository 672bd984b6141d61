// A command's SVG picture, read when it is first drawn and drawn once at each
// size asked for. The toolkit's own SVG icons parse the file when the icon is
// made (to check it) and again to draw it; a window with a hundred commands
// pays that before it can show, although most of them appear only in menus.
// The sizes the window draws at start were baked when the program was built
// (BakedPicture.h) and are taken as they are; any other size parses the SVG.
//
// The parsed picture is kept after the first request that needs it; the pixmaps drawn from
// it are kept in an ordinary pixmap icon, which also makes the disabled and
// selected looks the way every other icon gets them. isNull() answers false
// without reading: a command's picture is a resource of the program.
//
// GUI thread only, like QIcon itself.
#pragma once

#include "ide/commands/BakedPicture.h"
#include "ide/commands/SvgPicture.h"

#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

#include <memory>
#include <utility>

namespace zelt {

class CSvgIconEngine final : public QIconEngine {
public:
    explicit CSvgIconEngine(QString path) : path_(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * scale, mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // `size` is in device pixels.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (!sizes_.contains(size)) {
            drawn_.addPixmap(Draw(size), QIcon::Normal, QIcon::Off);
            sizes_.append(size);
        }
        return drawn_.pixmap(size, 1.0, mode, state);
    }
    QString key() const override { return QStringLiteral("CSvgIconEngine"); }
    QIconEngine* clone() const override { return new CSvgIconEngine(*this); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return sizes_; }
    bool isNull() override { return path_.isEmpty(); }

private:
    CSvgIconEngine(const CSvgIconEngine& other) = default;

    QPixmap Draw(QSize size) {
        if (QPixmap baked = BakedPicture(path_, size); !baked.isNull())
            return baked;
        if (!renderer_)
            renderer_ = std::make_shared<QSvgRenderer>(path_);
        return DrawSvg(*renderer_, size);
    }

    QString path_;
    // Shared by the copies QIcon makes when it detaches; the picture is read-only.
    std::shared_ptr<QSvgRenderer> renderer_;
    QIcon drawn_;
    QList<QSize> sizes_;
};

} // namespace zelt
