// The events the driver sends the IDE, declared once for both sides: a stop
// with its cause and PC, an ADC sample, an ADC code for the status bar, the
// sampled display-RAM bytes, the sleep question and a line of output.
//
// Each event travels as a CDebugEvent, a window message whose number (WM_USER
// + n) is the one a peer expects at the creation record's handle, with the
// typed payload beside it. The event owns its payload: the display bytes are
// a copy taken when the event was made, so a queued event never points into a
// buffer of the driver, however long it waits and whether or not the library
// is still loaded. MessageNumberOf is the one place the numbers are mapped.
//
// Post and Send may be called from any thread; see WindowMessage.h for how
// each reaches the receiver's thread.
#pragma once

#include "debugdriver/interface/WindowMessage.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// Window message numbers of the events (WM_USER + n).
inline constexpr uint32_t WM_ADC_SAMPLE = kWindowMessageBase + 1400;
inline constexpr uint32_t WM_ADC1_CODE = kWindowMessageBase + 1500;
inline constexpr uint32_t WM_LCD_DATA = kWindowMessageBase + 1600;
inline constexpr uint32_t WM_ADC2_CODE = kWindowMessageBase + 2100;
inline constexpr uint32_t WM_ADC2_SAMPLE = kWindowMessageBase + 2200;
inline constexpr uint32_t WM_SLEEP_QUESTION = kWindowMessageBase + 2300;
inline constexpr uint32_t WM_OUTPUT_LINE = kWindowMessageBase + 2400;

// Why the target stopped.
enum class StopCause : int32_t {
    Unknown,       // the sender does not know (a peer's bare WM_DEBUG_UPDATE)
    Opened,        // the session has just been opened
    StepDone,      // a step executed its instruction
    Breakpoint,    // a breakpoint reached its count
    Halted,        // the user asked the target to stop
    EndedByItself, // the run ended at an address that is no breakpoint
    LinkFailure,   // the target or its link failed
};

struct StopEvent {
    StopCause cause = StopCause::Unknown;
    int32_t pc = -1; // -1 when it could not be read
};

// A conversion of channel 1 or 2; intervalMs is 0 for the first of a run.
struct AdcSampleEvent {
    int channel = 1;
    uint32_t intervalMs = 0;
    uint32_t code = 0; // 24 bits
};

// The latest code of a channel, for the status bar.
struct AdcCodeEvent {
    int channel = 1;
    uint32_t code = 0;
};

// The display-RAM bytes of the chip's segment map, in the map's order.
struct DisplayRamEvent {
    std::vector<uint8_t> bytes;
};

// Sent while the chip sleeps and a stop was asked: the receiver sets the
// result to 1 to stop anyway, 2 to keep running; 0 (nobody answered) stops.
struct SleepQuestionEvent {};

// One piece of text for the Debug tab; colour is a COLORREF (0x00BBGGRR).
struct OutputLineEvent {
    uint32_t colour = 0;
    std::string text;
};

using DebugEvent = std::variant<StopEvent, AdcSampleEvent, AdcCodeEvent, DisplayRamEvent,
                                SleepQuestionEvent, OutputLineEvent>;

inline constexpr intptr_t kSleepAnswerStop = 1;
inline constexpr intptr_t kSleepAnswerKeepRunning = 2;

// The window message number that carries `event`.
uint32_t MessageNumberOf(const DebugEvent& event);

class CDebugEvent : public CWindowMessageEvent {
public:
    // wParam and lParam are those of the message: for the display bytes the
    // address of this event's own copy and its count; for a sample or code
    // the interval and the code; for a stop 1 and the PC.
    explicit CDebugEvent(DebugEvent payload);

    const DebugEvent& Payload() const { return payload_; }

private:
    DebugEvent payload_;
};

// The typed event carried by `event`, or null for any other event.
const DebugEvent* AsDebugEvent(QEvent* event);

// True when the event was queued.
bool PostDebugEvent(WindowHandle receiver, DebugEvent event);
// The receiver's result; 0 when there is no receiver.
intptr_t SendDebugEvent(WindowHandle receiver, DebugEvent event);
