/*
 * A hidden widget whose event() passes each window-message event to the handler given at
 * construction and marks it handled, while every other event takes the usual widget path.
 */
#include "ide/debugger/CDebugMessageReceiver.h"

#include "debugdriver/interface/WindowMessage.h"

namespace zelt {

CDebugMessageReceiver::CDebugMessageReceiver(std::function<void(CWindowMessageEvent&)> handler,
                                             QWidget* parent)
    : QWidget(parent), handler_(std::move(handler)) {
    setObjectName(QStringLiteral("DebugMessageReceiver"));
    hide();
}

bool CDebugMessageReceiver::event(QEvent* event) {
    if (CWindowMessageEvent* message = AsWindowMessage(event)) {
        handler_(*message);
        return true;
    }
    return QWidget::event(event);
}

} // namespace zelt
