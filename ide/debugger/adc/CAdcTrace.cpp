/*
 * Holds one channel's record, pause flag and settings, and reports every change to one observer
 * through Tell. Take drops samples while paused and clamps the interval to 16 bits. A zero
 * interval starts a new recording; a full record pauses the trace. Otherwise the sample is
 * appended and its point reported at the elapsed time before its own interval.
 */
#include "ide/debugger/adc/CAdcTrace.h"

#include "ide/debugger/adc/AdcConversion.h"

#include <algorithm>

namespace zelt {

CAdcTrace::CAdcTrace(int channel, const AdcSettings& settings)
    : channel_(channel), settings_(settings) {}

void CAdcTrace::Tell(const Change& change) const {
    if (observer_)
        observer_(change);
}

void CAdcTrace::Take(uint32_t interval, uint32_t code) {
    if (paused_)
        return;
    // An interval of 70000 ms is stored as 65535.
    const uint16_t intervalMs = static_cast<uint16_t>(std::min<uint32_t>(interval, 0xFFFF));
    if (intervalMs == 0) {
        record_.Clear();
        Tell({Change::Restarted});
    }
    if (record_.IsFull()) {
        paused_ = true;
        // The sample that found the record full is dropped, and the observer gets Full.
        Tell({Change::Full});
        return;
    }
    record_.Append(intervalMs, code);
    lastCode_ = code & kAdcCodeMask;
    lastVoltage_ = LiveVoltage(code, settings_);
    Tell({Change::Appended, record_.ElapsedMs(), PlotValue(code, settings_)});
    // A point sits at the sum of the intervals before it.
    record_.AddElapsed(intervalMs);
}

void CAdcTrace::SetPaused(bool paused) {
    if (paused == paused_)
        return;
    paused_ = paused;
    Tell({Change::PauseChanged});
}

void CAdcTrace::Clear() {
    record_.Clear();
    lastCode_ = 0;
    Tell({Change::Cleared});
}

void CAdcTrace::SetSettings(const AdcSettings& settings) {
    const bool unitChanged = settings.yUnit != settings_.yUnit;
    settings_ = settings;
    Change change{Change::SettingsChanged};
    change.unitChanged = unitChanged;
    Tell(change);
}

} // namespace zelt
