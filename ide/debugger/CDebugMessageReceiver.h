// The window that the driver knows as the frame window: a hidden child of
// the main frame that hands the driver's window messages (WM_DEBUG_UPDATE,
// the ADC codes) to the debug session. Being a widget of the frame, it also
// gives the driver's own dialogs the main window as their parent. GUI thread.
#pragma once

#include <QWidget>

#include <functional>

class CWindowMessageEvent;

namespace zelt {

class CDebugMessageReceiver : public QWidget {
    Q_OBJECT
public:
    CDebugMessageReceiver(std::function<void(CWindowMessageEvent&)> handler, QWidget* parent);

protected:
    bool event(QEvent* event) override;

private:
    std::function<void(CWindowMessageEvent&)> handler_;
};

} // namespace zelt
