/*
 * Draws one trace inside a fixed x and y window, with a grid, tick numbers and axis labels. Points
 * go into two arrays allocated once at full capacity: x as double, y as float. SetRanges sets the
 * window and nothing repaints until the owner calls update(). paintEvent fills the background,
 * draws the axes, then clips to the frame and draws the trace. PaintTrace binary-searches the
 * first visible point, which needs rising x, and reduces the points of each pixel column to a few
 * line vertices.
 */
#include "ide/debugger/adc/CAdcWavePlot.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zelt {

namespace {

// Ten grid divisions per axis; numbers sit on every second line, i = 0, 2, ..., 10, so each axis
// gets six.
constexpr int kTicks = 10;

// Whole numbers and magnitudes of 1000 or more print with no decimals, others with four
// significant digits: 2.5 gives "2.5", 1234.56 gives "1235", 0.123456 gives "0.1235".
QString AxisNumber(double value) {
    return std::fabs(value) >= 1000 || value == std::floor(value) ? QString::number(value, 'f', 0)
                                                                  : QString::number(value, 'g', 4);
}

} // namespace

CAdcWavePlot::CAdcWavePlot(QWidget* parent)
    : QWidget(parent), x_(std::make_unique<double[]>(kCapacity)),
      y_(std::make_unique<float[]>(kCapacity)) {
    // paintEvent fills the whole widget white itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 120);
}

void CAdcWavePlot::SetXLabel(const QString& label) {
    xLabel_ = label;
}

void CAdcWavePlot::SetYLabel(const QString& label) {
    yLabel_ = label;
}

void CAdcWavePlot::SetRanges(double xMin, double xMax, double yMin, double yMax) {
    xMin_ = xMin;
    // An empty or inverted range is widened to one unit, so the scales in PaintAxes and PaintTrace
    // never divide by zero or go negative: SetRanges(5, 5, ...) gives xMax 6.
    xMax_ = xMax > xMin ? xMax : xMin + 1;
    yMin_ = yMin;
    yMax_ = yMax > yMin ? yMax : yMin + 1;
}

void CAdcWavePlot::SetTraceColour(const QColor& colour) {
    trace_ = colour;
}

void CAdcWavePlot::ClearPoints() {
    // The arrays stay allocated; only the count restarts.
    count_ = 0;
}

void CAdcWavePlot::AppendPoint(double x, double y) {
    // A full plot drops the point. Rising x is not checked here, yet the lower_bound in PaintTrace
    // depends on it.
    if (count_ == kCapacity)
        return;
    x_[count_] = x;
    y_[count_] = static_cast<float>(y);
    ++count_;
}

void CAdcWavePlot::SetPointY(int index, double y) {
    // Only y can change, so the x order stays valid. Indexes out of range are ignored.
    if (index >= 0 && index < count_)
        y_[index] = static_cast<float>(y);
}

QRect CAdcWavePlot::PlotArea() const {
    const QFontMetrics metrics(font());
    // The left margin fits a label as wide as "-40000.0", plus one text height for the rotated y
    // label and 8 px. The bottom margin fits two text lines, the tick numbers and the x label.
    // Both sizes are floored at 10 px, so the scales stay positive on a tiny widget.
    const int left = metrics.horizontalAdvance(QStringLiteral("-40000.0")) + metrics.height() + 8;
    const int bottom = 2 * metrics.height() + 8;
    return QRect(left, 8, std::max(10, width() - left - 16), std::max(10, height() - 8 - bottom));
}

void CAdcWavePlot::paintEvent(QPaintEvent*) {
    ++paints_;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QRect area = PlotArea();
    PaintAxes(painter, area);
    // Clipping starts one pixel inside the frame's left and top edges, so trace lines drawn beyond
    // the window are cut off there.
    painter.setClipRect(area.adjusted(1, 1, 0, 0));
    PaintTrace(painter, area);
}

void CAdcWavePlot::PaintAxes(QPainter& painter, const QRect& area) const {
    const QFontMetrics metrics(font());
    painter.setPen(QColor(225, 225, 225));
    for (int i = 1; i < kTicks; ++i) {
        // Integer division truncates: with a width of 505, i = 1 puts the line at left + 50.
        const int x = area.left() + area.width() * i / kTicks;
        const int y = area.top() + area.height() * i / kTicks;
        painter.drawLine(x, area.top(), x, area.bottom());
        painter.drawLine(area.left(), y, area.right(), y);
    }
    painter.setPen(Qt::black);
    painter.drawRect(area);
    for (int i = 0; i <= kTicks; i += 2) {
        const int x = area.left() + area.width() * i / kTicks;
        const QString xText = AxisNumber(xMin_ + (xMax_ - xMin_) * i / kTicks);
        painter.drawText(QRect(x - 40, area.bottom() + 2, 80, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, xText);
        // The y numbers rise from the bottom: i = 0 labels yMin at area.bottom().
        const int y = area.bottom() - area.height() * i / kTicks;
        const QString yText = AxisNumber(yMin_ + (yMax_ - yMin_) * i / kTicks);
        painter.drawText(QRect(0, y - metrics.height() / 2, area.left() - 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, yText);
    }
    painter.drawText(QRect(area.left(), area.bottom() + 2 + metrics.height(), area.width(),
                           metrics.height() + 4),
                     Qt::AlignCenter, xLabel_);
    // save/restore keeps the rotation away from PaintTrace, which draws with the same painter
    // afterwards.
    painter.save();
    // The origin moves near the widget's left edge at the area's vertical centre, then rotates, so
    // a rect spanning the area's height centred on the origin centres the label along the y axis.
    painter.translate(metrics.height() / 2 + 2, area.center().y());
    painter.rotate(-90);
    painter.drawText(
        QRect(-area.height() / 2, -metrics.height() / 2, area.height(), metrics.height() + 2),
        Qt::AlignCenter, yLabel_);
    painter.restore();
}

void CAdcWavePlot::PaintTrace(QPainter& painter, const QRect& area) const {
    if (count_ == 0)
        return;
    // The first point at or after the window, and the one before it so that
    // the trace enters the window from its left edge.
    const double* begin = x_.get();
    const double* end = begin + count_;
    // With x = 0, 10, 20, 30 and xMin = 15, lower_bound gives index 2. Stepping back to index 1
    // starts the line at x = 10, left of the window, and the clip trims it.
    int first = static_cast<int>(std::lower_bound(begin, end, xMin_) - begin);
    if (first > 0)
        --first;
    // Pixels per x unit: a width of 500 over a window of 0 to 10000 gives 0.05.
    const double xScale = area.width() / (xMax_ - xMin_);
    const double yScale = area.height() / (yMax_ - yMin_);
    // Flips y so that yMin sits at the bottom. The clamp keeps values far outside the y range at
    // coordinates of bounded size.
    auto toY = [&](float value) {
        const double y = area.bottom() - (value - yMin_) * yScale;
        return std::clamp(y, -1e6, 1e6);
    };

    // One minimum and maximum per pixel column, visited left to right.
    std::vector<QPointF> line;
    line.reserve(static_cast<size_t>(area.width()) * 2 + 4);
    // The column currently being reduced, with its minimum, maximum and most recent value; open
    // says whether any column has started.
    long column = 0;
    float low = 0, high = 0, last = 0;
    bool open = false;
    // A flat column gives one vertex. Otherwise it gives low, high and then last, so the vertical
    // span shows and the line leaves the column from its final value: values 3, 7, 5 give vertices
    // at y(3), y(7), y(5).
    auto flush = [&] {
        if (!open)
            return;
        const double x = area.left() + column + 0.5;
        if (low == high) {
            line.emplace_back(x, toY(low));
        } else {
            line.emplace_back(x, toY(low));
            line.emplace_back(x, toY(high));
            line.emplace_back(x, toY(last));
        }
    };
    for (int i = first; i < count_; ++i) {
        // The point kept before the window gets a negative pixel and forms its own column left of
        // the area, which is clipped.
        const long pixel = std::lround(std::floor((x_[i] - xMin_) * xScale));
        // The first point more than one pixel past the right edge (pixel 502 with a width of 500)
        // closes the current column and joins at its exact x, so the line exits through the edge.
        // The loop stops there and later points are never visited.
        if (pixel > area.width() + 1) {
            flush();
            // Marks the column as flushed, so the flush after the loop does not repeat it.
            open = false;
            line.emplace_back(area.left() + (x_[i] - xMin_) * xScale, toY(y_[i]));
            break;
        }
        if (!open || pixel != column) {
            flush();
            column = pixel;
            low = high = y_[i];
            open = true;
        }
        low = std::min(low, y_[i]);
        high = std::max(high, y_[i]);
        last = y_[i];
    }
    flush();
    painter.setPen(QPen(trace_, 1));
    // A polyline needs two vertices, so a lone vertex is drawn as a dot.
    if (line.size() == 1)
        painter.drawPoint(line.front());
    else
        painter.drawPolyline(line.data(), static_cast<int>(line.size()));
}

} // namespace zelt
