/*
 * Turns each typed driver event into a window message and back. MessageNumberOf picks the message
 * number from the payload's alternative, and the CDebugEvent constructor stores the payload and
 * fills wParam and lParam from it. The receiving side gets the payload back through AsDebugEvent.
 * PostDebugEvent hands a heap event to the receiver's queue; SendDebugEvent delivers an event on
 * its own stack and returns the receiver's result.
 */
#include "debugdriver/interface/DebugEvents.h"

namespace {

template <class... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
// clang before 17 deduces no aggregate's arguments without a guide (the sanitizer builds use
// clang).
template <class... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace

uint32_t MessageNumberOf(const DebugEvent& event) {
    // Only channel 2 picks the second pane's numbers; any other channel value, 0 or 3 included,
    // gets the first channel's.
    return std::visit(
        Overloaded{
            [](const StopEvent&) { return WM_DEBUG_UPDATE; },
            [](const AdcSampleEvent& e) { return e.channel == 2 ? WM_ADC2_SAMPLE : WM_ADC_SAMPLE; },
            [](const AdcCodeEvent& e) { return e.channel == 2 ? WM_ADC2_CODE : WM_ADC1_CODE; },
            [](const DisplayRamEvent&) { return WM_LCD_DATA; },
            [](const SleepQuestionEvent&) { return WM_SLEEP_QUESTION; },
            [](const OutputLineEvent&) { return WM_OUTPUT_LINE; },
        },
        event);
}

// The base is built before payload_, so the number is taken from `payload` before it is moved
// away.
CDebugEvent::CDebugEvent(DebugEvent payload)
    : CWindowMessageEvent(MessageNumberOf(payload)), payload_(std::move(payload)) {
    std::visit(Overloaded{
                   [this](const StopEvent& e) { SetParameters(1, e.pc); },
                   [this](const AdcSampleEvent& e) { SetParameters(e.intervalMs, e.code); },
                   [this](const AdcCodeEvent& e) { SetParameters(0, e.code); },
                   [this](const DisplayRamEvent& e) {
                       // The address is of payload_'s own vector, so it stays valid as long as
                       // this event lives; a sleep question leaves both parameters at 0.
                       SetParameters(reinterpret_cast<uintptr_t>(e.bytes.data()),
                                     static_cast<intptr_t>(e.bytes.size()));
                   },
                   [](const SleepQuestionEvent&) {},
                   [this](const OutputLineEvent& e) {
                       SetParameters(e.colour, static_cast<intptr_t>(e.text.size()));
                   },
               },
               payload_);
}

const DebugEvent* AsDebugEvent(QEvent* event) {
    // This pairs with HandOver in PostWindowEvent, so the sanitizer sees the fields the posting
    // thread wrote.
    TakeOver(event);
    return event && event->type() == CDebugEvent::kTypedType
               ? &static_cast<CDebugEvent*>(event)->Payload()
               : nullptr;
}

bool PostDebugEvent(WindowHandle receiver, DebugEvent event) {
    if (!receiver)
        return false;
    return PostWindowEvent(receiver, new CDebugEvent(std::move(event)));
}

intptr_t SendDebugEvent(WindowHandle receiver, DebugEvent event) {
    // The event lives on this frame, and SendWindowEvent returns only after delivery, so no
    // pointer to it outlives the call; a null receiver gives 0.
    CDebugEvent message(std::move(event));
    return SendWindowEvent(receiver, message);
}
