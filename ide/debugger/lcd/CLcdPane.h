// The "LCD/LED simu" pane: draws the LCD model (CLcdModel) and sends the
// user's edits to it. It holds the drawing of the display, the truth table
// and the context menu ("Lcd/LedPane View") that switches the mode and opens
// the settings dialog; in simulation mode it repaints the drawing every
// 120 ms, whatever the rate of the samples the model decodes.
//
// A plain content widget: the frame puts it into a dock of its own. It
// shares the model with the frame, which feeds the model whether or not the
// pane exists or is shown. GUI thread only.
#pragma once

#include <QWidget>

#include <memory>

class QAction;
class QMenu;
class QTimer;

namespace zelt {

class CLCDGraph;
class CLCDTable;
class CLcdModel;

class CLcdPane : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRepaintMs = 120;
    static constexpr const char* kTitle = QT_TRANSLATE_NOOP("CLcdPane", "LCD/LED simu");

    explicit CLcdPane(std::shared_ptr<CLcdModel> model, QWidget* parent = nullptr);
    ~CLcdPane() override;

    CLcdModel& Model() const { return *model_; }
    // The settings dialog (edit mode only).
    void RunSettingsDialog();

    CLCDGraph* Graph() const { return graph_; }
    CLCDTable* Table() const { return table_; }
    QMenu* ContextMenu() const { return menu_; }
    int RepaintCount() const { return repaints_; }

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateContent();
    void CreateMenu();
    void FollowModel();
    void FollowMode();
    void PlaceWindows();
    void Retranslate();
    void Repaint();

    const std::shared_ptr<CLcdModel> model_;
    int repaints_ = 0;
    QWidget* canvas_ = nullptr;
    CLCDGraph* graph_ = nullptr;
    CLCDTable* table_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* mode_ = nullptr;
    QAction* set_ = nullptr;
    QTimer* repaint_ = nullptr;
};

} // namespace zelt
