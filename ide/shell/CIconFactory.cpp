/*
 * Draws the shell's toolbar, menu and pane pictures, plus the status animations and the logo,
 * entirely with QPainter rather than loading image files. Each command or pane icon is a
 * captureless lambda handed to Draw, which paints it on a transparent 32-unit canvas with
 * antialiasing and wraps the result in a QIcon. Shared shapes such as pages, folders, disks,
 * bookmarks and panes are small helpers that those lambdas combine, and a few icons come from the
 * application style instead. The animation frames and the logo build their pixmaps directly at
 * their own sizes. Nothing is cached here, so every call paints afresh.
 */
#include "ide/shell/CIconFactory.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <cmath>

namespace zelt {
namespace {

constexpr int kSize = 32; // drawn at twice the 16-pixel size, scaled down

// Palette shared by the helpers and the command lambdas; kPaper is the fill of page-like shapes
// such as Page, Paste and Print.
const QColor kBlue(30, 90, 180);
const QColor kGreen(30, 140, 60);
const QColor kRed(200, 40, 40);
const QColor kGrey(90, 90, 100);
const QColor kPaper(250, 250, 245);
const QColor kGold(220, 170, 40);

using Painter = void (*)(QPainter&);

// Paints one icon. The canvas starts transparent so only the drawn shapes are opaque, and the
// painter is ended before the pixmap goes into the QIcon. The single 32-pixel image is what QIcon
// scales when a smaller size such as 16 is asked for.
QIcon Draw(Painter paint)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    painter.end();
    QIcon icon;
    icon.addPixmap(pixmap);
    return icon;
}

// Dog-eared page outline spanning (7,3) to (26,29). The path cuts the top-right corner from (20,3)
// to (26,9), and the two extra lines draw the folded flap; `fold` colours the whole outline, not
// just the flap.
void Page(QPainter& p, QColor fold = kGrey)
{
    QPainterPath path;
    path.moveTo(7, 3);
    path.lineTo(20, 3);
    path.lineTo(26, 9);
    path.lineTo(26, 29);
    path.lineTo(7, 29);
    path.closeSubpath();
    p.setPen(QPen(fold, 2));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(20, 3, 20, 9);
    p.drawLine(20, 9, 26, 9);
}

// Gold folder: the top edge sits at y 8 from x 3 to 12 and then slopes down to y 11, which leaves
// a tab at the left.
void Folder(QPainter& p)
{
    p.setPen(QPen(QColor(170, 120, 20), 2));
    p.setBrush(kGold);
    QPainterPath path;
    path.moveTo(3, 8);
    path.lineTo(12, 8);
    path.lineTo(15, 11);
    path.lineTo(29, 11);
    path.lineTo(29, 27);
    path.lineTo(3, 27);
    path.closeSubpath();
    p.drawPath(path);
}

// Solid right-pointing triangle 16 wide and 20 tall whose left edge is at `x`; with the default of
// 10 it spans 10 to 26, with its tip at (26,16), halfway down the canvas.
void Triangle(QPainter& p, QColor colour, qreal x = 10)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const QPointF points[] = {{x, 6}, {x + 16, 16}, {x, 26}};
    p.drawPolygon(points, 3);
}

// Floppy disk 22 units square, shifted by (dx, dy), with a white shutter along the top and a grey
// label at the bottom; the offsets let SaveAll stack two copies.
void Disk(QPainter& p, qreal dx = 0, qreal dy = 0)
{
    p.setPen(QPen(QColor(20, 50, 110), 2));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(5 + dx, 5 + dy, 22, 22), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9 + dx, 5 + dy, 14, 8));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(10 + dx, 18 + dy, 12, 9));
}

// Bold text in the application font, centred in the whole canvas whatever its length; `pixel` is
// the font height in canvas units, so 18 fills a little over half of the 32-unit height.
void Letter(QPainter& p, const QString& text, QColor colour, int pixel = 18)
{
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(pixel);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, text);
}

// Curved arrow: a cubic curve rising from the bottom and ending at a tip at height 16, with two
// short lines forming the head; `right` mirrors every point about x 16, e.g. the start moves from
// 24 to 8.
void Arrow(QPainter& p, bool right, QColor colour)
{
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    if (right) {
        path.moveTo(8, 22);
        path.cubicTo(8, 10, 22, 8, 24, 16);
        p.drawPath(path);
        p.drawLine(24, 16, 19, 13);
        p.drawLine(24, 16, 26, 10);
    } else {
        path.moveTo(24, 22);
        path.cubicTo(24, 10, 10, 8, 8, 16);
        p.drawPath(path);
        p.drawLine(8, 16, 13, 13);
        p.drawLine(8, 16, 6, 10);
    }
}

// Ribbon bookmark 14 wide with a V notch cut up to (16,21) at the bottom; the outline is the fill
// colour made darker by darker(150).
void Bookmark(QPainter& p, QColor colour)
{
    p.setPen(QPen(colour.darker(150), 2));
    p.setBrush(colour);
    QPainterPath path;
    path.moveTo(9, 4);
    path.lineTo(23, 4);
    path.lineTo(23, 28);
    path.lineTo(16, 21);
    path.lineTo(9, 28);
    path.closeSubpath();
    p.drawPath(path);
}

// Window frame 24 by 22 with a title strip 6 tall across its top in `title`; the strip is drawn
// after the frame, so its border overlaps the frame's top edge.
void Pane(QPainter& p, QColor title)
{
    p.setPen(QPen(kGrey, 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 5, 24, 22));
    p.setBrush(title);
    p.drawRect(QRectF(4, 5, 24, 6));
}

void Wave(QPainter& p, QColor colour)
{
    Pane(p, colour);
    p.setPen(QPen(colour, 2));
    QPainterPath path;
    path.moveTo(6, 19);
    for (int x = 6; x <= 26; ++x)
        path.lineTo(x, 19 - 5 * std::sin((x - 6) / 3.0));
    p.drawPath(path);
}

// Takes the picture from the application's current style, so these icons follow the platform theme
// instead of being drawn here.
QIcon Standard(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap);
}

} // namespace

// Maps a command to its picture. Grouped cases share one icon (Save and SaveProject, StopBuild and
// StopRunning, Find and GlobalSearch, the two help commands), and any command not listed gets a
// null QIcon.
QIcon CIconFactory::CommandIcon(CommandId id)
{
    switch (id) {
    case CommandId::New:
        return Draw([](QPainter& p) { Page(p); });
    case CommandId::Open:
        return Draw([](QPainter& p) { Folder(p); });
    case CommandId::NewProject:
        return Draw([](QPainter& p) { Page(p); p.setPen(QPen(kGreen, 3)); p.drawLine(10, 20, 22, 20); p.drawLine(16, 14, 16, 26); });
    case CommandId::OpenProject:
        return Draw([](QPainter& p) { Folder(p); p.setPen(QPen(kBlue, 2)); p.drawLine(9, 19, 23, 19); });
    case CommandId::Save:
    case CommandId::SaveProject:
        return Draw([](QPainter& p) { Disk(p); });
    case CommandId::SaveAll:
        // Scaling by 0.8 first shrinks both disks: the back copy at (8,8) covers 10.4 to 28 in
        // pixels and the front one covers 4 to 21.6. The back copy is drawn first so the front one
        // overlaps it.
        return Draw([](QPainter& p) { p.scale(0.8, 0.8); Disk(p, 8, 8); Disk(p, 0, 0); });
    case CommandId::Cut:
        return Draw([](QPainter& p) {
            p.setPen(QPen(kGrey, 2));
            p.drawLine(10, 4, 21, 20);
            p.drawLine(22, 4, 11, 20);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kRed, 2));
            p.drawEllipse(QRectF(5, 19, 8, 8));
            p.drawEllipse(QRectF(19, 19, 8, 8));
        });
    case CommandId::Copy:
        // resetTransform between the pages keeps the second translate and scale from compounding
        // with the first. The grey page ends up at about 3 to 19 in x, and the blue page, drawn
        // last and on top, at about 11 to 27.
        return Draw([](QPainter& p) { p.translate(-3, -1); p.scale(0.85, 0.85); Page(p); p.resetTransform(); p.translate(5, 4); p.scale(0.85, 0.85); Page(p, kBlue); });
    case CommandId::Paste:
        return Draw([](QPainter& p) {
            p.setPen(QPen(QColor(120, 80, 30), 2));
            p.setBrush(QColor(200, 150, 80));
            p.drawRoundedRect(QRectF(5, 5, 20, 24), 2, 2);
            p.setBrush(kPaper);
            p.setPen(QPen(kBlue, 2));
            p.drawRect(QRectF(13, 12, 14, 16));
        });
    case CommandId::WordWrap:
        return Draw([](QPainter& p) {
            p.setPen(QPen(kGrey, 2));
            p.drawLine(5, 8, 27, 8);
            p.drawLine(5, 24, 14, 24);
            p.setPen(QPen(kBlue, 2));
            p.setBrush(Qt::NoBrush);
            // Arc angles are in sixteenths of a degree: starting at -90 (six o'clock) and sweeping
            // 180 counter-clockwise draws the right half of the ellipse.
            p.drawArc(QRectF(15, 9, 12, 14), -90 * 16, 180 * 16);
            p.drawLine(21, 23, 15, 23);
        });
    case CommandId::Undo:
        return Draw([](QPainter& p) { Arrow(p, false, kBlue); });
    case CommandId::Redo:
        return Draw([](QPainter& p) { Arrow(p, true, kBlue); });
    case CommandId::SetLineComment:
        return Draw([](QPainter& p) { Letter(p, QStringLiteral(";+"), kGreen, 17); });
    case CommandId::UncheckLineComment:
        return Draw([](QPainter& p) { Letter(p, QStringLiteral(";-"), kRed, 17); });
    case CommandId::Build:
        return Draw([](QPainter& p) {
            p.setPen(QPen(QColor(110, 70, 30), 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(8, 26, 19, 15);
            p.setPen(Qt::NoPen);
            p.setBrush(kGrey);
            // Translate followed by rotate puts the origin at (20,11), turned 45 degrees, so the
            // head rectangle centred on that origin lies across the end of the handle.
            p.translate(20, 11);
            p.rotate(45);
            p.drawRoundedRect(QRectF(-9, -4, 18, 8), 2, 2);
        });
    case CommandId::StopBuild:
    case CommandId::StopRunning:
        return Draw([](QPainter& p) { p.setPen(Qt::NoPen); p.setBrush(kRed); p.drawRoundedRect(QRectF(7, 7, 18, 18), 3, 3); });
    case CommandId::ToggleBreakpoint:
        return Draw([](QPainter& p) { p.setPen(QPen(kRed.darker(140), 2)); p.setBrush(kRed); p.drawEllipse(QRectF(7, 7, 18, 18)); });
    case CommandId::BreakpointList:
        return Draw([](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(kRed);
            // Three rows, each a red dot beside a grey line; the lines at y 8, 16 and 24 run level
            // with the dot centres at 8.5, 16.5 and 24.5.
            for (int y : {5, 13, 21})
                p.drawEllipse(QRectF(4, y, 7, 7));
            p.setPen(QPen(kGrey, 2));
            for (int y : {8, 16, 24})
                p.drawLine(14, y, 28, y);
        });
    case CommandId::StartDebug:
        return Draw([](QPainter& p) { Triangle(p, kGreen); });
    case CommandId::Run:
        // Moving the triangle left to x 6 puts its tip at 22, which leaves room for the bar at x
        // 25.
        return Draw([](QPainter& p) { Triangle(p, kGreen, 6); p.setPen(QPen(kGreen, 3)); p.drawLine(25, 7, 25, 25); });
    case CommandId::StopDebug:
        return Draw([](QPainter& p) { p.setPen(Qt::NoPen); p.setBrush(kBlue); p.drawRect(QRectF(8, 8, 16, 16)); });
    case CommandId::Print:
        return Draw([](QPainter& p) {
            p.setPen(QPen(kGrey, 2));
            p.setBrush(kPaper);
            p.drawRect(QRectF(9, 4, 14, 10));
            p.setBrush(QColor(170, 170, 180));
            p.drawRoundedRect(QRectF(4, 13, 24, 11), 2, 2);
            p.setBrush(kPaper);
            p.drawRect(QRectF(9, 20, 14, 8));
        });
    case CommandId::About:
        return Draw([](QPainter& p) { p.setPen(Qt::NoPen); p.setBrush(kBlue); p.drawEllipse(QRectF(4, 4, 24, 24)); Letter(p, QStringLiteral("?"), Qt::white); });
    case CommandId::ToggleBookmark:
        return Draw([](QPainter& p) { Bookmark(p, QColor(60, 120, 220)); });
    case CommandId::NextBookmark:
        return Draw([](QPainter& p) { p.scale(0.8, 0.8); Bookmark(p, QColor(60, 120, 220)); p.resetTransform(); Triangle(p, kGreen, 17); });
    case CommandId::PreviousBookmark:
        return Draw([](QPainter& p) {
            // The bookmark is shifted right and shrunk to free the left side for a left-pointing
            // triangle, which is drawn inline because Triangle only points right.
            p.translate(8, 0); p.scale(0.8, 0.8); Bookmark(p, QColor(60, 120, 220)); p.resetTransform();
            p.setPen(Qt::NoPen); p.setBrush(kGreen);
            const QPointF points[] = {{15, 10}, {3, 18}, {15, 26}};
            p.drawPolygon(points, 3);
        });
    case CommandId::ClearBookmarks:
        return Draw([](QPainter& p) { Bookmark(p, QColor(60, 120, 220)); p.setPen(QPen(kRed, 3)); p.drawLine(6, 6, 26, 26); p.drawLine(26, 6, 6, 26); });
    case CommandId::DownloadCode:
        return Draw([](QPainter& p) {
            p.setPen(QPen(kGrey, 2));
            p.setBrush(QColor(60, 60, 70));
            p.drawRect(QRectF(7, 18, 18, 10));
            p.setPen(QPen(kGreen, 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(16, 3, 16, 14);
            p.drawLine(16, 14, 11, 9);
            p.drawLine(16, 14, 21, 9);
        });
    case CommandId::Reset:
        // The arc starts at 60 degrees and runs 300 degrees counter-clockwise, leaving a 60-degree
        // gap at the upper right where the filled triangle forms the arrowhead.
        return Draw([](QPainter& p) { p.setPen(QPen(kBlue, 3)); p.setBrush(Qt::NoBrush); p.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 300 * 16); p.setPen(Qt::NoPen); p.setBrush(kBlue); const QPointF points[] = {{18, 2}, {25, 8}, {16, 11}}; p.drawPolygon(points, 3); });
    case CommandId::Step:
        return Draw([](QPainter& p) { p.setPen(QPen(kBlue, 3, Qt::SolidLine, Qt::RoundCap)); p.drawLine(16, 4, 16, 20); p.drawLine(16, 20, 10, 14); p.drawLine(16, 20, 22, 14); p.setPen(Qt::NoPen); p.setBrush(kGrey); p.drawEllipse(QRectF(12, 23, 8, 8)); });
    case CommandId::ContinueStep:
        // Two down arrows at x 10 and 22, each a shaft from 6 to 20 with head lines reaching 4 to
        // each side.
        return Draw([](QPainter& p) { p.setPen(QPen(kBlue, 3, Qt::SolidLine, Qt::RoundCap)); for (int x : {10, 22}) { p.drawLine(x, 6, x, 20); p.drawLine(x, 20, x - 4, 16); p.drawLine(x, 20, x + 4, 16); } });
    case CommandId::RunToCursor:
        // The triangle sits at x 4 so its tip at 20 stops short of the black I-beam at x 25.
        return Draw([](QPainter& p) { Triangle(p, kGreen, 4); p.setPen(QPen(Qt::black, 2)); p.drawLine(25, 5, 25, 27); p.drawLine(22, 5, 28, 5); p.drawLine(22, 27, 28, 27); });
    case CommandId::JumpToCursor:
        return Draw([](QPainter& p) { Arrow(p, true, QColor(200, 120, 0)); p.setPen(QPen(Qt::black, 2)); p.drawLine(27, 5, 27, 27); });
    case CommandId::WatchWindow:
        return Draw([](QPainter& p) { Pane(p, kBlue); p.setPen(QPen(kGrey, 2)); for (int y : {15, 20, 25}) p.drawLine(8, y, 24, y); });
    case CommandId::RamWindow:
        return Draw([](QPainter& p) { Pane(p, kGreen); Letter(p, QStringLiteral("M"), kGreen, 13); });
    case CommandId::AdcWindow:
        return Draw([](QPainter& p) { Wave(p, kBlue); });
    case CommandId::Adc2Window:
        return Draw([](QPainter& p) { Wave(p, QColor(160, 60, 160)); });
    case CommandId::LcdWindow:
        return Draw([](QPainter& p) {
            p.setPen(QPen(kGrey, 2)); p.setBrush(QColor(190, 210, 170)); p.drawRect(QRectF(3, 8, 26, 16));
            p.setPen(QPen(QColor(30, 40, 30), 2));
            // Two digit shapes made of straight strokes inside the display rectangle.
            p.drawLine(8, 11, 14, 11); p.drawLine(8, 16, 14, 16); p.drawLine(8, 21, 14, 21); p.drawLine(14, 11, 14, 21);
            p.drawLine(18, 11, 24, 11); p.drawLine(18, 11, 18, 21); p.drawLine(18, 21, 24, 21); p.drawLine(24, 11, 24, 21);
        });
    case CommandId::Find:
    case CommandId::GlobalSearch:
        return Draw([](QPainter& p) { p.setPen(QPen(kBlue, 3)); p.setBrush(Qt::white); p.drawEllipse(QRectF(5, 5, 15, 15)); p.setPen(QPen(kGrey, 4, Qt::SolidLine, Qt::RoundCap)); p.drawLine(19, 19, 27, 27); });
    case CommandId::Options:
        // Options, the help commands and BrowseProject use style icons through Standard rather
        // than drawn ones.
        return Standard(QStyle::SP_FileDialogDetailedView);
    case CommandId::Customize:
        return Draw([](QPainter& p) {
            p.setPen(QPen(kGrey, 2));
            p.setBrush(QColor(230, 230, 235));
            p.drawRect(QRectF(4, 8, 24, 10));
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            p.drawRect(QRectF(7, 11, 4, 4));
            p.setBrush(kGreen);
            p.drawRect(QRectF(14, 11, 4, 4));
            p.setBrush(kGrey);
            const QPointF arrow[] = {{12, 22}, {20, 22}, {16, 27}};
            p.drawPolygon(arrow, 3);
        });
    case CommandId::Calendar:
        return Draw([](QPainter& p) { p.setPen(QPen(kGrey, 2)); p.setBrush(Qt::white); p.drawRect(QRectF(5, 6, 22, 21)); p.setBrush(kRed); p.drawRect(QRectF(5, 6, 22, 6)); Letter(p, QStringLiteral("8"), kGrey, 13); });
    case CommandId::IdeHelp:
    case CommandId::BoardHelp:
        return Standard(QStyle::SP_DialogHelpButton);
    case CommandId::BrowseProject:
        return Standard(QStyle::SP_DirOpenIcon);
    default:
        return QIcon();
    }
}

// Picks a pane's icon by its numeric control identifier. The last five identifiers reuse the
// matching window command's icon, so a pane and its command show the same picture; an unknown
// identifier gives a null QIcon.
QIcon CIconFactory::PaneIcon(int paneId)
{
    switch (paneId) {
    case 32803: // files
        return Draw([](QPainter& p) { Folder(p); });
    case 32792: // reference books
        return Draw([](QPainter& p) {
            p.setPen(QPen(QColor(120, 40, 40), 2));
            p.setBrush(QColor(190, 70, 60));
            p.drawRect(QRectF(6, 4, 20, 24));
            p.setPen(QPen(kPaper, 2));
            p.drawLine(10, 10, 22, 10);
        });
    case 32804: // output
        return Draw([](QPainter& p) { Pane(p, kGrey); p.setPen(QPen(kBlue, 2)); for (int y : {15, 19, 23}) p.drawLine(8, y, 20, y); });
    case 125:
        return CommandIcon(CommandId::RamWindow);
    case 122:
        return CommandIcon(CommandId::WatchWindow);
    case 33036:
        return CommandIcon(CommandId::AdcWindow);
    case 123:
        return CommandIcon(CommandId::Adc2Window);
    case 33046:
        return CommandIcon(CommandId::LcdWindow);
    default:
        return QIcon();
    }
}

// Eight frames of a spinner in a 22 by 16 pixmap: eight dots on a circle of radius 5.5 around
// (11,8), one every 45 degrees. In each frame the dot whose index equals the frame number is
// opaque and the dots before it fade, so the bright dot advances one place per frame; with y
// pointing down, increasing angle moves clockwise on screen.
std::vector<QPixmap> CIconFactory::RunningFrames()
{
    std::vector<QPixmap> frames;
    for (int frame = 0; frame < 8; ++frame) {
        QPixmap pixmap(22, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        for (int dot = 0; dot < 8; ++dot) {
            const double angle = dot * M_PI / 4;
            // Adding 8 before the modulo keeps the operand non-negative. For example, in frame 2,
            // dot 2 has age 0 and alpha 255, dot 1 has age 1 and alpha 227, and dot 3 has age 7
            // and alpha 59, the faintest.
            const int age = (frame - dot + 8) % 8;
            QColor colour(0, 0, 250);
            colour.setAlpha(255 - age * 28);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(QPointF(11 + 5.5 * std::cos(angle), 8 + 5.5 * std::sin(angle)), 1.6, 1.6);
        }
        frames.push_back(pixmap);
    }
    return frames;
}

// Four frames of a growing row of z letters: frame 0 shows one z, frame 1 shows two, and frames 2
// and 3 both show all three, so the full set stays up for two frames.
std::vector<QPixmap> CIconFactory::SleepingFrames()
{
    std::vector<QPixmap> frames;
    for (int frame = 0; frame < 4; ++frame) {
        QPixmap pixmap(22, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        QFont font = QApplication::font();
        font.setBold(true);
        for (int z = 0; z <= frame && z < 3; ++z) {
            // Each later z is 2 pixels larger (7, 9, 11) and placed 6 right and 4 up from the one
            // before, starting at baseline (2,15).
            font.setPixelSize(7 + z * 2);
            p.setFont(font);
            p.setPen(QColor(220, 0, 0));
            p.drawText(QPointF(2 + z * 6, 15 - z * 4), QStringLiteral("z"));
        }
        frames.push_back(pixmap);
    }
    return frames;
}

// Chip-shaped logo drawn in 32-unit coordinates and scaled by size/32, so every size keeps the
// same proportions; for size 64 the scale is 2 and the body covers 12 to 52.
QPixmap CIconFactory::Logo(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 32.0;
    p.scale(s, s);
    p.setPen(QPen(QColor(20, 40, 90), 1.5));
    p.setBrush(QColor(40, 70, 140));
    p.drawRoundedRect(QRectF(6, 6, 20, 20), 2, 2);
    p.setPen(QPen(QColor(170, 170, 180), 1.5));
    // Four pins per side at 10, 14, 18 and 22, each 4 long, running from 2 to the body edge at 6
    // and from the body edge at 26 out to 30.
    for (int i = 0; i < 4; ++i) {
        const qreal x = 10 + i * 4;
        p.drawLine(QPointF(x, 2), QPointF(x, 6));
        p.drawLine(QPointF(x, 26), QPointF(x, 30));
        p.drawLine(QPointF(2, x), QPointF(6, x));
        p.drawLine(QPointF(26, x), QPointF(30, x));
    }
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::white);
    // The letter is centred in the body rectangle, not in the whole canvas.
    p.drawText(QRectF(6, 6, 20, 20), Qt::AlignCenter, QStringLiteral("Z"));
    return pixmap;
}

} // namespace zelt
