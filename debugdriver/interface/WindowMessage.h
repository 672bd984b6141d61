// Window messages between the driver and the IDE: a message number (WM_USER
// + n, see kWindowMessageBase), wParam and lParam delivered to a receiver object of the IDE.
//
// Post queues the message as a CWindowMessageEvent on the receiver's thread
// and returns at once. Send delivers it synchronously: directly when called
// on the receiver's thread, otherwise as a blocking queued call, so the
// receiver's thread must be running its event loop. The receiver handles
// the event in its QObject::event override and may set a result.
// Both functions may be called from any thread; a null receiver is ignored.
#pragma once

#include "debugdriver/interface/DebugRecords.h"
#include "debugdriver/interface/ThreadHandOver.h"

#include <QEvent>
#include <cstdint>

class QObject;

class CWindowMessageEvent : public QEvent {
public:
    // Fixed so that every module (IDE and driver) agrees on it.
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 0x0400);
    // The type of a message that also carries a typed payload (DebugEvents.h).
    static constexpr QEvent::Type kTypedType = static_cast<QEvent::Type>(QEvent::User + 0x0401);

    CWindowMessageEvent(uint32_t message, uintptr_t wParam, intptr_t lParam)
        : QEvent(kType), message_(message), wParam_(wParam), lParam_(lParam) {}

    uint32_t Message() const { return message_; }
    uintptr_t WParam() const { return wParam_; }
    intptr_t LParam() const { return lParam_; }
    intptr_t Result() const { return result_; }
    void SetResult(intptr_t result) { result_ = result; }

private:
    uint32_t message_;
    uintptr_t wParam_ = 0;
    intptr_t lParam_ = 0;
    intptr_t result_ = 0;

protected:
    explicit CWindowMessageEvent(uint32_t message) : QEvent(kTypedType), message_(message) {}
    void SetParameters(uintptr_t wParam, intptr_t lParam) {
        wParam_ = wParam;
        lParam_ = lParam;
    }
};

// The window message carried by `event`, or null for any other event.
inline CWindowMessageEvent* AsWindowMessage(QEvent* event) {
    TakeOver(event);
    return event && (event->type() == CWindowMessageEvent::kType ||
                     event->type() == CWindowMessageEvent::kTypedType)
               ? static_cast<CWindowMessageEvent*>(event)
               : nullptr;
}

inline QObject* ReceiverOf(WindowHandle handle) {
    return static_cast<QObject*>(handle);
}
inline WindowHandle HandleOf(QObject* receiver) {
    return receiver;
}

// Queues `event` (owned from then on by the receiver's queue); true when queued.
bool PostWindowEvent(WindowHandle receiver, CWindowMessageEvent* event);
// Delivers `event` as SendWindowMessage does; the receiver's result.
intptr_t SendWindowEvent(WindowHandle receiver, CWindowMessageEvent& event);

// True when the message was queued.
bool PostWindowMessage(WindowHandle receiver, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The receiver's result; 0 when there is no receiver.
intptr_t SendWindowMessage(WindowHandle receiver, uint32_t message, uintptr_t wParam,
                           intptr_t lParam);
