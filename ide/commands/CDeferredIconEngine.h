// An icon that is made the first time it is drawn or measured. Most of the
// IDE's pictures belong to menu entries and hidden toolbars that are never
// drawn at start, and making one (parsing its SVG, loading a style's PNG set)
// costs far more than the QAction that carries it; the frame creates about a
// hundred of them before its window can show.
//
// The engine holds the function that makes the real icon and calls it once,
// on the first request that needs pixels or sizes; copies made before that
// (QIcon detaches through clone()) each make their own. isNull() answers
// false without making the icon: a deferred icon is declared to have a
// picture.
//
// GUI thread only, like QIcon itself.
#pragma once

#include <QIcon>
#include <QIconEngine>

#include <functional>
#include <utility>

namespace zelt {

class CDeferredIconEngine final : public QIconEngine {
public:
    explicit CDeferredIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    // The caller has already scaled `size` to device pixels.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
        Icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode,
                 QIcon::State state) override {
        Icon().addFile(fileName, size, mode, state);
    }
    QString iconName() override { return made_ ? icon_.name() : QString(); }
    bool isNull() override { return made_ && icon_.isNull(); }
    QString key() const override { return QStringLiteral("CDeferredIconEngine"); }
    QIconEngine* clone() const override {
        auto* copy = new CDeferredIconEngine(make_);
        copy->icon_ = icon_;
        copy->made_ = made_;
        return copy;
    }

private:
    QIcon& Icon() {
        if (!made_) {
            icon_ = make_();
            made_ = true;
        }
        return icon_;
    }

    std::function<QIcon()> make_;
    QIcon icon_;
    bool made_ = false;
};

// An icon made by `make` when it is first drawn or measured.
inline QIcon DeferredIcon(std::function<QIcon()> make) {
    return QIcon(new CDeferredIconEngine(std::move(make)));
}

} // namespace zelt
