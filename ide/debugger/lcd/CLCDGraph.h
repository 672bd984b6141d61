// The drawing of the LCD/LED pane: for each shown line a black band with its
// seven-segment digits and its named symbols, painted from the LCD model's
// display state with the pane's fixed geometry. The whole drawing is
// composed in an off-screen image and copied in one step. In edit mode a
// click on a symbol opens an edit box for its name (Enter or leaving sends
// it to the model, Tab moves on). Repainted by the pane, which owns it and
// shares the model; GUI thread only.
#pragma once

#include <QImage>
#include <QPolygon>
#include <QRect>
#include <QWidget>

class QLineEdit;
class QPainter;

namespace zelt {

class CLcdModel;
struct LcdSettings;

class CLCDGraph : public QWidget {
    Q_OBJECT
public:
    static const QColor kLit;
    static const QColor kUnlit;

    explicit CLCDGraph(CLcdModel& model, QWidget* parent = nullptr);

    // Geometry, in the drawing's coordinates.
    static int BandWidth(int digits, int symbols);
    static int DigitX(int index, int symbols);
    static QPolygon RegionPolygon(int region, int digitX, int y0);
    static QRect SymbolRect(int index, int digits, int symbols, int y0);
    static int LineTop(const LcdSettings& settings, int line);
    // The drawing window's size as the pane places it.
    static QSize WindowSize(const LcdSettings& settings);
    // The drawing window's left edge in pane coordinates.
    static int WindowLeft(const LcdSettings& settings);

    // Composes the drawing as it would be painted.
    QImage Compose() const;

    // Opens the name editor on symbol `index` of `line` (edit mode only).
    void EditSymbol(int line, int index);
    QLineEdit* NameEditor() const { return editor_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PaintLine(QPainter& painter, int line) const;
    void FinishEdit(bool moveToNext);

    CLcdModel& model_;
    QLineEdit* editor_ = nullptr;
    int editLine_ = -1;
    int editIndex_ = -1;
};

} // namespace zelt
