// zelt-bake-icons: draws SVG pictures at the pixel sizes the IDE draws them at
// when it starts and writes each as a baked picture (ide/commands/BakedPicture.h),
// so that the IDE wraps ready pixels instead of parsing and drawing the SVG.
//   zelt-bake-icons OUTPUT_FOLDER PICTURE.svg=WxH[,WxH...]...
// writes OUTPUT_FOLDER/PICTURE.WxH.argb for each picture and size. A build
// tool only (zelt_add_icons() in cmake/Zelt.cmake); a picture it cannot read
// or write fails the build rather than leaving the IDE without it.
#include "ide/commands/BakedPicture.h"
#include "ide/commands/SvgPicture.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStringList>
#include <QSvgRenderer>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

// "16x16" as a size; nothing for anything else.
std::optional<QSize> ParseSize(const QString& text) {
    const QStringList sides = text.split(QLatin1Char('x'));
    if (sides.size() != 2)
        return std::nullopt;
    bool widthOk = false;
    bool heightOk = false;
    const QSize size(sides[0].toInt(&widthOk), sides[1].toInt(&heightOk));
    if (!widthOk || !heightOk || size.isEmpty())
        return std::nullopt;
    return size;
}

bool WritePicture(const QString& path, const QImage& image) {
    zelt::BakedPictureHeader header;
    header.width = std::uint32_t(image.width());
    header.height = std::uint32_t(image.height());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(reinterpret_cast<const char*>(&header), sizeof header);
    for (int row = 0; row < image.height(); ++row)
        file.write(reinterpret_cast<const char*>(image.constScanLine(row)), 4 * image.width());
    return file.commit();
}

// One argument, PICTURE.svg=WxH[,WxH...]; the reason on stderr when it fails.
bool Bake(const QString& output, const QString& argument) {
    const qsizetype equals = argument.lastIndexOf(QLatin1Char('='));
    const QString svg = argument.left(equals);
    std::vector<QSize> sizes;
    for (const QString& text : argument.mid(equals + 1).split(QLatin1Char(','))) {
        const std::optional<QSize> size = ParseSize(text);
        if (equals < 0 || !size) {
            std::fprintf(stderr, "zelt-bake-icons: not PICTURE.svg=WxH[,WxH...]: %s\n",
                         qPrintable(argument));
            return false;
        }
        sizes.push_back(*size);
    }
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "zelt-bake-icons: cannot read the picture %s\n", qPrintable(svg));
        return false;
    }
    for (QSize size : sizes) {
        const QImage image = zelt::DrawSvg(renderer, size)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QString path =
            QDir(output).filePath(zelt::BakedPicturePath(QFileInfo(svg).fileName(), size));
        if (!WritePicture(path, image)) {
            std::fprintf(stderr, "zelt-bake-icons: cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: zelt-bake-icons OUTPUT_FOLDER PICTURE.svg=WxH[,WxH...]...\n");
        return 2;
    }
    // Drawing needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString output = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(output)) {
        std::fprintf(stderr, "zelt-bake-icons: cannot make the folder %s\n", qPrintable(output));
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        if (!Bake(output, QString::fromLocal8Bit(argv[i])))
            return 1;
    }
    return 0;
}
