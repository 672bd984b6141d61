// The command pictures are made when first drawn: they must draw exactly what
// the SVG file holds at each size asked for, keep the disabled look, and make
// a deferred icon once. The pictures baked when the program is built stand in
// for drawing their SVG at that size, so each must hold exactly what the SVG
// draws there.
#include "ide/commands/BakedPicture.h"
#include "ide/commands/CommandDecl.h"
#include "ide/shell/ShellIcons.h"
#include "tests/ide/project/ui/UiTestSupport.h"

#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace zelt {
namespace {

// Drawn as the program drew its pictures before any were baked, on an image
// rather than through the program's own helper.
QImage DrawnBySvg(const QString& path, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(path).render(&painter);
    return image;
}

QImage Image(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Equal images, or where the first pixel differs: a dump of two pictures'
// bytes says nothing.
testing::AssertionResult SamePixels(const QImage& drawn, const QImage& expected) {
    if (drawn.size() != expected.size())
        return testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) != expected.pixel(x, y))
                return testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is "
                       << QString::number(drawn.pixel(x, y), 16).toStdString() << ", the SVG draws "
                       << QString::number(expected.pixel(x, y), 16).toStdString();
        }
    }
    return testing::AssertionSuccess();
}

TEST(CommandIcon, DrawsTheSvgAtEverySizeAskedFor) {
    test::Application();
    const QIcon icon = CommandIcon("build");
    EXPECT_FALSE(icon.isNull());
    // 16 and 32 are baked, the others drawn from the SVG.
    for (int size : {16, 22, 32, 48}) {
        SCOPED_TRACE(size);
        const QSize square(size, size);
        const QPixmap pixmap = icon.pixmap(square, 1.0);
        ASSERT_EQ(pixmap.size(), square);
        EXPECT_TRUE(
            SamePixels(Image(pixmap), DrawnBySvg(QStringLiteral(":/icons/build.svg"), square)));
    }
}

TEST(BakedPicture, HoldsWhatItsSvgDrawsAtItsSize) {
    test::Application();
    const QRegularExpression name(QStringLiteral("^(.+)\\.(\\d+)x(\\d+)\\.argb$"));
    for (QDirIterator it(QStringLiteral(":/icons"), {QStringLiteral("*.argb")}); it.hasNext();) {
        SCOPED_TRACE(it.next().toStdString());
        const QRegularExpressionMatch match = name.match(it.fileName());
        ASSERT_TRUE(match.hasMatch());
        const QString svg = QStringLiteral(":/icons/%1.svg").arg(match.captured(1));
        const QSize size(match.captured(2).toInt(), match.captured(3).toInt());
        const QPixmap baked = BakedPicture(svg, size);
        ASSERT_EQ(baked.size(), size);
        EXPECT_TRUE(SamePixels(Image(baked), DrawnBySvg(svg, size)));
    }
    // What the window draws at start is among them.
    EXPECT_FALSE(BakedPicture(QStringLiteral(":/icons/build.svg"), QSize(16, 16)).isNull());
    EXPECT_FALSE(BakedPicture(QStringLiteral(":/icons/logo.svg"), QSize(20, 20)).isNull());
}

TEST(BakedPicture, LogoIsDrawnAtBakedAndOtherSizes) {
    test::Application();
    for (int size : {20, 40, 64, 72, 17}) {
        SCOPED_TRACE(size);
        const QSize square(size, size);
        const QPixmap logo = Logo(size);
        ASSERT_EQ(logo.size(), square);
        EXPECT_TRUE(
            SamePixels(Image(logo), DrawnBySvg(QStringLiteral(":/icons/logo.svg"), square)));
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
