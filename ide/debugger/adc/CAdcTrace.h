// CAdcTrace: the trace of one ADC channel, the model its wave pane draws: the
// record of samples, whether recording is paused, the display settings and
// the last code with its voltage. It exists without a debug session (the
// frame owns one per channel and hands it the session's samples), so a
// recording stays when a session ends and before its pane is shown.
//
// One observer (the pane) hears each change, with the point a sample adds.
// GUI thread only; no Qt.
#pragma once

#include "ide/debugger/adc/AdcSettings.h"
#include "ide/debugger/adc/CAdcRecord.h"

#include <cstdint>
#include <functional>

namespace zelt {

class CAdcTrace {
public:
    struct Change {
        enum Kind {
            Restarted,       // a sample with interval 0 began a new recording
            Appended,        // a sample was recorded: its point
            Full,            // the record is full: recording paused
            PauseChanged,    // paused or resumed
            Cleared,         // the user cleared the wave
            SettingsChanged, // new settings (unitChanged: mV <-> uV)
        } kind;
        uint32_t elapsedMs = 0; // Appended: where the point sits
        double value = 0;       // Appended: the plotted value
        bool unitChanged = false;
    };
    using Observer = std::function<void(const Change&)>;

    CAdcTrace(int channel, const AdcSettings& settings);

    int Channel() const { return channel_; }
    void SetObserver(Observer observer) { observer_ = std::move(observer); }

    // One sample of the channel, ignored while paused; a gap longer than the
    // record's 16 bits is kept as the longest interval (cut to 16 bits it
    // could read as 0 and restart the recording).
    void Take(uint32_t intervalMs, uint32_t code);
    void SetPaused(bool paused);
    // A new recording, and no last code.
    void Clear();
    void SetSettings(const AdcSettings& settings);

    bool IsPaused() const { return paused_; }
    const CAdcRecord& Record() const { return record_; }
    const AdcSettings& Settings() const { return settings_; }
    uint32_t LastCode() const { return lastCode_; }
    float LastVoltage() const { return lastVoltage_; }

private:
    void Tell(const Change& change) const;

    const int channel_;
    AdcSettings settings_;
    CAdcRecord record_;
    bool paused_ = false;
    uint32_t lastCode_ = 0;
    float lastVoltage_ = 0;
    Observer observer_;
};

} // namespace zelt
