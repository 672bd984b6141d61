#include "debugdriver/interface/WindowMessage.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

bool PostWindowMessage(WindowHandle receiver, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    QObject* target = ReceiverOf(receiver);
    if (!target)
        return false;
    QCoreApplication::postEvent(target, new CWindowMessageEvent(message, wParam, lParam));
    return true;
}

intptr_t SendWindowMessage(WindowHandle receiver, uint32_t message, uintptr_t wParam,
                           intptr_t lParam) {
    QObject* target = ReceiverOf(receiver);
    if (!target)
        return 0;
    CWindowMessageEvent event(message, wParam, lParam);
    auto deliver = [target, &event] {
        if (QCoreApplication::instance())
            QCoreApplication::sendEvent(target, &event);
        else
            target->event(&event);
    };
    if (target->thread() == QThread::currentThread() || !QCoreApplication::instance())
        deliver();
    else
        QMetaObject::invokeMethod(target, deliver, Qt::BlockingQueuedConnection);
    return event.Result();
}
