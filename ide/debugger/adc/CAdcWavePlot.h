// The wave plot of an ADC pane: one trace of up to 100000 points with a
// fixed x window, axis labels and point-wise y updates. Painting walks only
// the points inside the x window and reduces them to a minimum and maximum
// per pixel column, so a redraw costs the same for 20000 points as for 200.
// The point arrays are allocated once. GUI thread only; owned by the pane.
#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

#include <cstdint>
#include <memory>

namespace zelt {

class CAdcWavePlot : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCapacity = 100000;

    explicit CAdcWavePlot(QWidget* parent = nullptr);

    void SetXLabel(const QString& label);
    void SetYLabel(const QString& label);
    QString YLabel() const { return yLabel_; }
    void SetRanges(double xMin, double xMax, double yMin, double yMax);
    double XMin() const { return xMin_; }
    double XMax() const { return xMax_; }
    double YMin() const { return yMin_; }
    double YMax() const { return yMax_; }
    void SetTraceColour(const QColor& colour);

    void ClearPoints();
    // Ignored when the plot is full. Points must come with rising x.
    void AppendPoint(double x, double y);
    int PointCount() const { return count_; }
    double PointX(int index) const { return x_[index]; }
    double PointY(int index) const { return y_[index]; }
    void SetPointY(int index, double y);

    // Changes repaint nothing by themselves: the pane batches them into one
    // update() per refresh tick, however fast the samples come.
    int PaintCount() const { return paints_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect PlotArea() const;
    void PaintAxes(QPainter& painter, const QRect& area) const;
    void PaintTrace(QPainter& painter, const QRect& area) const;

    std::unique_ptr<double[]> x_;
    std::unique_ptr<float[]> y_;
    int count_ = 0;
    double xMin_ = 0, xMax_ = 10000, yMin_ = -100, yMax_ = 100;
    QString xLabel_;
    QString yLabel_;
    QColor trace_ = Qt::blue;
    int paints_ = 0;
};

} // namespace zelt
