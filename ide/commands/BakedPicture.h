// A picture drawn from its SVG when the program was built, at a pixel size the
// window draws it at when it starts: wrapping it costs no SVG parse, no
// drawing and no decompression. The build tool zelt-bake-icons
// (tools/icons/BakeIcons.cpp) writes one file per picture and size, and
// zelt_add_icons() (cmake/Zelt.cmake) stores them uncompressed beside the SVG
// resource: ":/icons/build.svg" at 16x16 pixels is ":/icons/build.16x16.argb".
//
// A file is a header of three 32-bit words in the machine's own byte order
// (BakedPictureMagic, the width and the height in pixels), then the rows of
// premultiplied ARGB32 pixels, 4 * width bytes each. The tool and the program
// run on the same machine; a file of another form is not used.
//
// GUI thread only (it makes a pixmap).
#pragma once

#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QSize>
#include <QString>

#include <cstdint>
#include <cstring>

namespace zelt {

inline constexpr std::uint32_t BakedPictureMagic = 0x4b42505a; // "ZPBK" in a little-endian file

struct BakedPictureHeader {
    std::uint32_t magic = BakedPictureMagic;
    std::uint32_t width = 0;  // pixels
    std::uint32_t height = 0; // pixels
};

// The baked file of the SVG file or resource `svgPath` at `size` pixels.
inline QString BakedPicturePath(const QString& svgPath, QSize size) {
    QString base = svgPath;
    if (base.endsWith(QLatin1String(".svg")))
        base.chop(4);
    return QStringLiteral("%1.%2x%3.argb").arg(base).arg(size.width()).arg(size.height());
}

// The picture of the SVG resource `svgPath` baked at exactly `size` device
// pixels, or a null pixmap when that size was not baked.
inline QPixmap BakedPicture(const QString& svgPath, QSize size) {
    if (size.isEmpty())
        return {};
    const QResource resource(BakedPicturePath(svgPath, size));
    // A compressed resource has no pixels to read in place.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    const auto rowBytes = qsizetype(4) * size.width();
    BakedPictureHeader header;
    if (resource.size() != qint64(sizeof header) + rowBytes * size.height())
        return {};
    std::memcpy(&header, resource.data(), sizeof header);
    if (header.magic != BakedPictureMagic || QSize(int(header.width), int(header.height)) != size)
        return {};
    const uchar* pixels = resource.data() + sizeof header;
    QImage image(pixels, size.width(), size.height(), rowBytes,
                 QImage::Format_ARGB32_Premultiplied);
    // QImage reads whole pixels; the resource compiler does not promise their alignment.
    if (reinterpret_cast<std::uintptr_t>(pixels) % alignof(std::uint32_t) != 0)
        image = image.copy();
    return QPixmap::fromImage(image);
}

} // namespace zelt
