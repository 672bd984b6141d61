// A docking pane whose content a later component provides (memory, watch,
// ADC and LCD panes). It keeps its caption, identifier and place in the
// layout so that the saved layout and the View menu already know it.
#pragma once

#include <QDockWidget>

namespace zelt {

class CPlaceholderPane : public QDockWidget {
    Q_OBJECT
public:
    CPlaceholderPane(int paneId, const char* title, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    const char* title_;
};

} // namespace zelt
