// The command pictures are made when first drawn: they must draw exactly what
// the SVG file holds at each size asked for, keep the disabled look, and make
// a deferred icon once.
#include "ide/commands/CommandDecl.h"
#include "tests/ide/project/ui/UiTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace zelt {
namespace {

QImage DrawnBySvg(const QString& path, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(path).render(&painter);
    return image;
}

QImage Image(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(CommandIcon, DrawsTheSvgAtEverySizeAskedFor) {
    test::Application();
    const QIcon icon = CommandIcon("build");
    EXPECT_FALSE(icon.isNull());
    for (int size : {16, 22, 32, 48}) {
        SCOPED_TRACE(size);
        const QPixmap pixmap = icon.pixmap(QSize(size, size), 1.0);
        ASSERT_EQ(pixmap.size(), QSize(size, size));
        EXPECT_EQ(Image(pixmap), DrawnBySvg(QStringLiteral(":/icons/build.svg"), size));
    }
}

TEST(CommandIcon, DisabledLooksDifferentAndCopiesDrawTheSame) {
    test::Application();
    const QIcon icon = CommandIcon("build");
    const QIcon copy = icon; // QIcon copies share, then detach through the engine
    const QImage normal = Image(icon.pixmap(QSize(16, 16), 1.0, QIcon::Normal));
    const QImage disabled = Image(icon.pixmap(QSize(16, 16), 1.0, QIcon::Disabled));
    EXPECT_FALSE(disabled.isNull());
    EXPECT_NE(normal, disabled);
    EXPECT_EQ(Image(copy.pixmap(QSize(16, 16), 1.0)), normal);
}

TEST(DeferredIcon, MakesTheIconOnceWhenFirstDrawn) {
    test::Application();
    int made = 0;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QIcon icon = DeferredIcon([&made, red] {
        ++made;
        return QIcon(red);
    });
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(Image(icon.pixmap(QSize(16, 16), 1.0)), Image(red));
    icon.pixmap(QSize(16, 16), 1.0, QIcon::Disabled);
    QIcon copy = icon;
    copy.detach(); // a copy of its own, made through the engine's clone()
    copy.pixmap(QSize(16, 16), 1.0);
    EXPECT_EQ(made, 1);
}

} // namespace
} // namespace zelt
