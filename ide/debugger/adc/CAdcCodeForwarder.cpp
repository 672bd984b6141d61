/*
 * Watches the frame's events for the two ADC code messages. It passes channel 1 or 2 and the
 * lParam code, masked with kAdcCodeMask, to the callback.
 */
#include "ide/debugger/adc/CAdcCodeForwarder.h"

#include "debugdriver/interface/WindowMessage.h"
#include "ide/debugger/adc/AdcConversion.h"

namespace zelt {

CAdcCodeForwarder::CAdcCodeForwarder(QObject* frame, ShowCode showCode)
    : QObject(frame), showCode_(std::move(showCode)) {
    frame->installEventFilter(this);
}

bool CAdcCodeForwarder::eventFilter(QObject* watched, QEvent* event) {
    if (CWindowMessageEvent* message = AsWindowMessage(event)) {
        const uint32_t number = message->Message();
        if (number == kAdc1CodeMessage || number == kAdc2CodeMessage) {
            if (showCode_)
                showCode_(number == kAdc1CodeMessage ? 1 : 2,
                          static_cast<unsigned>(message->LParam()) & kAdcCodeMask);
            // The message is consumed even when no callback is set, so it never reaches the frame.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zelt
