/*
 * Draws the LCD/LED display: each shown line is an 86-pixel black band holding seven-segment
 * digits as polygons and symbol names in boxes, all at fixed pixel positions computed by the
 * static geometry functions. Compose paints the whole picture into an off-screen image, which
 * paintEvent copies in one step. In edit mode, a click on a symbol box opens a line edit over it.
 * Its event filter turns Enter, Tab and focus loss into a commit (Tab also moves on) and Escape
 * into hiding the box, and FinishEdit hands the text to the model.
 */
#include "ide/debugger/lcd/CLCDGraph.h"

#include "ide/debugger/lcd/CLcdModel.h"

#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace zelt {

// Unlit elements are dark green rather than black, so they stay faintly visible on the black band.
const QColor CLCDGraph::kLit(0, 255, 0);
const QColor CLCDGraph::kUnlit(0, 30, 0);

namespace {

// A band is 86 pixels high; the second line starts at 91, leaving 5 pixels between the bands.
constexpr int kBandHeight = 86;
constexpr int kSecondLineTop = 91;

// The polygon is taken by value, so the templates in RegionPolygon are never changed.
QPolygon Moved(QPolygon polygon, int dx, int dy) {
    polygon.translate(dx, dy);
    return polygon;
}

// The symbol names' font: a heavy 16-pixel face, 7 pixels wide.
QFont SymbolFont() {
    QFont font(QStringLiteral("SimSun"));
    font.setStyleHint(QFont::SansSerif);
    // Pixel size rather than point size keeps the text fitting the 18-pixel symbol boxes on any
    // screen; stretch 88 narrows the glyphs.
    font.setPixelSize(16);
    font.setWeight(QFont::Black);
    font.setStretch(88);
    return font;
}

} // namespace

CLCDGraph::CLCDGraph(CLcdModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    // paintEvent covers every pixel with an image of the widget's size, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

// 48 pixels per digit, plus a margin that grows with each column of four symbols; for example, 4
// digits and 6 symbols give 192 + 134 = 326.
int CLCDGraph::BandWidth(int digits, int symbols) {
    const int base = 48 * digits;
    if (symbols <= 4)
        return base + 73;
    if (symbols <= 8)
        return base + 134;
    if (symbols <= 12)
        return base + 196;
    return base + 258;
}

int CLCDGraph::DigitX(int index, int symbols) {
    // With 13 or more symbols a fourth symbol column sits left of the digits (see SymbolRect), so
    // the digits start at 140 instead of 78; with 6 symbols, digit 2 is at 78 + 96 = 174.
    return (symbols >= 13 ? 140 : 78) + 48 * index;
}

// Regions 0 to 6 come from two templates: bar a, moved down 35 or 70 for the middle and bottom,
// and bar f, moved right 30 and/or down 35 for the four verticals. Region 7 is the small square h,
// region 8 is h 23 pixels higher, and any higher region is h 48 pixels higher.
QPolygon CLCDGraph::RegionPolygon(int region, int m, int y0) {
    const QPolygon a(
        {QPoint(-4, 8), QPoint(0, 4), QPoint(20, 4), QPoint(24, 8), QPoint(20, 12), QPoint(0, 12)});
    const QPolygon f({QPoint(-5, 9), QPoint(-1, 13), QPoint(-1, 38), QPoint(-5, 42), QPoint(-9, 38),
                      QPoint(-9, 13)});
    const QPolygon h({QPoint(32, 76), QPoint(35, 76), QPoint(35, 79), QPoint(32, 79)});
    QPolygon shape;
    switch (region) {
    case 0:
        shape = a;
        break;
    case 1:
        shape = Moved(f, 30, 0);
        break;
    case 2:
        shape = Moved(f, 30, 35);
        break;
    case 3:
        shape = Moved(a, 0, 70);
        break;
    case 4:
        shape = Moved(f, 0, 35);
        break;
    case 5:
        shape = f;
        break;
    case 6:
        shape = Moved(a, 0, 35);
        break;
    case 7:
        shape = h;
        break;
    case 8:
        shape = Moved(h, 0, -23);
        break;
    default:
        shape = Moved(h, 0, -48);
        break;
    }
    // Every shape is then moved by the digit's x and the line's top.
    return Moved(shape, m, y0);
}

// Symbols fill columns of four from top to bottom. With up to 12 symbols, column 0 sits at the
// left edge and columns 1 and 2 to the right of the digits; from 13 on, column 1 moves to x 66 and
// columns 2 and 3 go right. For example, index 5 with 4 digits and 6 symbols lies in row 1 of
// column 1, at x 262, y y0+24.
QRect CLCDGraph::SymbolRect(int index, int digits, int symbols, int y0) {
    const int row = index % 4;
    const int column = index / 4;
    int x = 4;
    if (symbols <= 12) {
        if (column == 1)
            x = 48 * digits + 70;
        else if (column == 2)
            x = 48 * digits + 132;
    } else {
        if (column == 1)
            x = 66;
        else if (column == 2)
            x = 48 * digits + 132;
        else if (column == 3)
            x = 48 * digits + 194;
    }
    return QRect(x, y0 + 4 + 20 * row, 60, 18);
}

int CLCDGraph::LineTop(const LcdSettings& settings, int line) {
    return line == 1 && settings.lines[0].IsShown() ? kSecondLineTop : 0;
}

QSize CLCDGraph::WindowSize(const LcdSettings& settings) {
    const bool first = settings.lines[0].IsShown();
    const bool second = settings.lines[1].IsShown();
    const int height = first && second ? 177 : (first || second ? kBandHeight : 0);
    const int halfWidth = 533 - WindowLeft(settings);
    return QSize(2 * halfWidth + 20, height); // from 533 - h to 553 + h
}

// Centres the drawing on x 533 using the larger counts of the two lines. For example, 4 digits and
// 6 symbols give w = 69 + 192 + 62 = 323, h = 163 and a left edge of 370.
int CLCDGraph::WindowLeft(const LcdSettings& settings) {
    const int digits = std::max(settings.ShownDigits(0), settings.ShownDigits(1));
    const int symbols = std::max(settings.ShownSymbols(0), settings.ShownSymbols(1));
    int w = 69 + 48 * digits;
    if (symbols > 4)
        w += 62;
    if (symbols > 8)
        w += 61;
    const int h = symbols >= 13 ? (w + 66) / 2 : (w + 4) / 2;
    return 533 - h;
}

QImage CLCDGraph::Compose() const {
    // At least 1x1, so a widget that is not yet laid out still gives a valid image; white shows
    // around the bands.
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int line = 0; line < 2; ++line)
        if (model_.Settings().lines[line].IsShown())
            PaintLine(painter, line);
    return image;
}

void CLCDGraph::PaintLine(QPainter& painter, int line) const {
    const LcdSettings& settings = model_.Settings();
    const int y0 = LineTop(settings, line);
    const int digits = settings.ShownDigits(line);
    const int symbols = settings.ShownSymbols(line);
    const int band = BandWidth(digits, symbols);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // A black outline, then a fill inset by 2 pixels, from x 2 to band-2 and from y0+2 to y0+84.
    painter.drawRect(0, y0, band, kBandHeight);
    painter.fillRect(QRect(QPoint(2, y0 + 2), QPoint(band - 2, y0 + 84)), Qt::black);

    // Without a pen the segment polygons get no outline, only the lit or unlit fill.
    painter.setPen(Qt::NoPen);
    for (int k = 0; k < digits; ++k) {
        const CLcdDisplay::Digit& digit = model_.Display().DigitAt(line, k);
        for (int r = 0; r < CLcdDisplay::kRegions; ++r) {
            painter.setBrush(digit.lit[r] ? kLit : kUnlit);
            painter.drawPolygon(RegionPolygon(r, DigitX(k, symbols), y0));
        }
    }

    painter.setFont(SymbolFont());
    const bool simulation = model_.IsSimulation();
    for (int i = 0; i < symbols; ++i) {
        const CLcdDisplay::Symbol& symbol = model_.Display().SymbolAt(line, i);
        const QRect box = SymbolRect(i, digits, symbols, y0);
        const QString name = QString::fromStdString(symbol.name);
        // In simulation the name text itself lights or dims with the symbol's state; in edit mode
        // each box is drawn white with a black frame and black text.
        if (simulation) {
            painter.setPen(symbol.lit ? kLit : kUnlit);
        } else {
            painter.fillRect(box, Qt::white);
            painter.setPen(Qt::black);
            painter.setBrush(Qt::NoBrush);
            // Shrunk by one pixel, because a one-pixel pen draws a QRect one pixel wider and
            // taller than the rect.
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        }
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, name);
    }
}

void CLCDGraph::paintEvent(QPaintEvent*) {
    // Composed off screen first, so a repaint never shows half a drawing.
    const QImage image = Compose();
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

// Hit-tests the click with the same geometry as the drawing: the first symbol box that holds the
// point opens the editor, and a miss goes to the base class.
void CLCDGraph::mousePressEvent(QMouseEvent* event) {
    if (model_.IsSimulation())
        return;
    const LcdSettings& settings = model_.Settings();
    for (int line = 0; line < 2; ++line) {
        for (int i = 0; i < settings.ShownSymbols(line); ++i) {
            if (SymbolRect(i, settings.ShownDigits(line), settings.ShownSymbols(line),
                           LineTop(settings, line))
                    .contains(event->position().toPoint())) {
                EditSymbol(line, i);
                return;
            }
        }
    }
    QWidget::mousePressEvent(event);
}

void CLCDGraph::EditSymbol(int line, int index) {
    const LcdSettings& settings = model_.Settings();
    // Ignores simulation mode and indices outside the shown symbols.
    if (model_.IsSimulation() || index < 0 || index >= settings.ShownSymbols(line))
        return;
    // The line edit is made on first use and filtered by this widget; each call moves it over the
    // symbol's box, fills it with the current name and selects it all.
    if (!editor_) {
        editor_ = new QLineEdit(this);
        editor_->setAccessibleName(tr("Symbol name"));
        editor_->installEventFilter(this);
    }
    editLine_ = line;
    editIndex_ = index;
    editor_->setGeometry(SymbolRect(index, settings.ShownDigits(line), settings.ShownSymbols(line),
                                    LineTop(settings, line)));
    editor_->setText(QString::fromStdString(model_.Display().SymbolAt(line, index).name));
    editor_->show();
    editor_->setFocus();
    editor_->selectAll();
}

bool CLCDGraph::eventFilter(QObject* watched, QEvent* event) {
    // Only a visible editor is handled; the keys it consumes return true, so the line edit does
    // not act on them too.
    if (watched == editor_ && editor_->isVisible()) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                FinishEdit(false);
                return true;
            }
            if (key == Qt::Key_Tab) {
                FinishEdit(true);
                return true;
            }
            if (key == Qt::Key_Escape) {
                editor_->hide();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Focus loss commits but is not consumed, so the line edit still sees it.
            FinishEdit(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CLCDGraph::FinishEdit(bool moveToNext) {
    // editLine_ below 0 means no edit is open. It is cleared before hide(), so any event that
    // hiding causes finds nothing to commit twice.
    if (editLine_ < 0)
        return;
    const int line = editLine_;
    const int index = editIndex_;
    editLine_ = editIndex_ = -1;
    editor_->hide();
    model_.SetSymbolName(line, index, editor_->text().toStdString());
    if (!moveToNext)
        return;
    const LcdSettings& settings = model_.Settings();
    if (index + 1 < settings.ShownSymbols(line))
        EditSymbol(line, index + 1);
    else if (line == 0 && settings.ShownSymbols(1) > 0)
        EditSymbol(1, 0);
    else if (settings.ShownSymbols(0) > 0)
        EditSymbol(0, 0);
    else if (settings.ShownSymbols(1) > 0)
        EditSymbol(1, 0);
}

} // namespace zelt
