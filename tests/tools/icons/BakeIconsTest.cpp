// zelt-bake-icons writes each picture at each size asked for in the form the
// IDE reads (premultiplied pixels behind the header), and fails, writing
// nothing, on anything it cannot bake: a build must not go on without them.
#include "ide/commands/BakedPicture.h"
#include "tests/TempFolder.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace zelt {
namespace {

// A red square, half transparent: its premultiplied pixels differ from straight ones.
constexpr const char* HalfRedSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">)"
    R"(<rect width="4" height="4" fill="#ff0000" fill-opacity="0.5"/></svg>)";

struct Baking {
    int exitCode = -1;
    QString output;
};

Baking Bake(const std::string& output, const QStringList& pictures) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(ZELT_BAKE_ICONS),
                  QStringList{QString::fromStdString(output)} + pictures);
    // Generous: a busy machine starts the toolkit slowly; a hang fails here.
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

TEST(BakeIcons, WritesEachSizeAsPremultipliedPixelsBehindTheHeader) {
    test::TempFolder folder;
    const QString svg = QString::fromStdString(folder.Write("red.svg", HalfRedSvg));
    const Baking run = Bake(folder.Path("out"), {svg + QStringLiteral("=16x16,8x4")});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    for (QSize size : {QSize(16, 16), QSize(8, 4)}) {
        SCOPED_TRACE(size.width());
        const QString baked =
            BakedPicturePath(QString::fromStdString(folder.Path("out/red.svg")), size);
        const std::string bytes = test::ReadFile(baked.toStdString());
        BakedPictureHeader header;
        ASSERT_EQ(bytes.size(), sizeof header + 4u * size.width() * size.height());
        std::memcpy(&header, bytes.data(), sizeof header);
        EXPECT_EQ(header.magic, BakedPictureMagic);
        EXPECT_EQ(QSize(int(header.width), int(header.height)), size);
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, bytes.data() + sizeof header, sizeof pixel);
        const int alpha = qAlpha(pixel);
        EXPECT_GT(alpha, 0);
        EXPECT_LT(alpha, 255);
        EXPECT_EQ(qRed(pixel), alpha) << "not premultiplied";
    }
}

TEST(BakeIcons, FailsAndWritesNothingOnWhatItCannotBake) {
    test::TempFolder folder;
    const QString svg = QString::fromStdString(folder.Write("red.svg", HalfRedSvg));
    const QString text = QString::fromStdString(folder.Write("text.svg", "no picture"));
    folder.Write("file", "");
    const std::string out = folder.Path("out");
    const struct {
        std::string output;
        QStringList pictures;
        const char* why;
    } cases[] = {
        {out,
         {QString::fromStdString(folder.Path("missing.svg=16x16"))},
         "cannot read the picture"},
        {out, {text + QStringLiteral("=16x16")}, "cannot read the picture"},
        {out, {svg + QStringLiteral("=16")}, "not PICTURE.svg=WxH"},
        {out, {svg + QStringLiteral("=0x16")}, "not PICTURE.svg=WxH"},
        {out, {svg + QStringLiteral("=16x16,")}, "not PICTURE.svg=WxH"},
        {out, {svg}, "not PICTURE.svg=WxH"},
        {out, {}, "usage"},
        // A file in the way stops root too.
        {folder.Path("file/out"), {svg + QStringLiteral("=16x16")}, "cannot make the folder"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.pictures.join(QLatin1Char(' ')).toStdString());
        const Baking run = Bake(each.output, each.pictures);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.output.contains(QLatin1String(each.why))) << run.output.toStdString();
        EXPECT_FALSE(std::filesystem::exists(out + "/red.16x16.argb"));
    }
}

} // namespace
} // namespace zelt
