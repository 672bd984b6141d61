/*
 * Delivers window-message events to a receiver QObject. Post hands a heap event to Qt's queue;
 * Send runs delivery on the receiver's thread and waits for the result the receiver set.
 */
#include "debugdriver/interface/WindowMessage.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

bool PostWindowEvent(WindowHandle receiver, CWindowMessageEvent* event) {
    QObject* target = ReceiverOf(receiver);
    if (!target) {
        delete event;
        return false;
    }
    // This is marked before postEvent, because from then on the receiver's thread may read or
    // delete the event.
    HandOver(event);
    QCoreApplication::postEvent(target, event);
    return true;
}

bool PostWindowMessage(WindowHandle receiver, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return PostWindowEvent(receiver, new CWindowMessageEvent(message, wParam, lParam));
}

intptr_t SendWindowMessage(WindowHandle receiver, uint32_t message, uintptr_t wParam,
                           intptr_t lParam) {
    CWindowMessageEvent event(message, wParam, lParam);
    return SendWindowEvent(receiver, event);
}

intptr_t SendWindowEvent(WindowHandle receiver, CWindowMessageEvent& event) {
    QObject* target = ReceiverOf(receiver);
    if (!target)
        return 0;
    auto deliver = [target, &event] {
        TakeOver(&event);
        if (QCoreApplication::instance())
            QCoreApplication::sendEvent(target, &event);
        else
            target->event(&event);
        HandOver(&event);
    };
    HandOver(&event);
    // With no application object there is no event loop to block on, so delivery runs on the
    // calling thread.
    if (target->thread() == QThread::currentThread() || !QCoreApplication::instance())
        deliver();
    else
        QMetaObject::invokeMethod(target, deliver, Qt::BlockingQueuedConnection);
    TakeOver(&event);
    return event.Result();
}
