// Catches the run loop's ADC code messages posted to the main frame
// (WM_USER + 1500 for ADC 1, WM_USER + 2100 for ADC 2) and hands each code
// to the status bar. The run loop posts the sample interval in wParam and
// the code in lParam, so the code is taken from lParam.
// Installed as an event filter on the frame, which owns it; GUI thread only.
#pragma once

#include "debugdriver/interface/DebugRecords.h"

#include <QObject>

#include <cstdint>
#include <functional>

namespace zelt {

class CAdcCodeForwarder : public QObject {
    Q_OBJECT
public:
    static constexpr uint32_t kAdc1CodeMessage = kWindowMessageBase + 1500;
    static constexpr uint32_t kAdc2CodeMessage = kWindowMessageBase + 2100;

    using ShowCode = std::function<void(int channel, unsigned code)>;

    // Filters the events of `frame` and becomes its child.
    CAdcCodeForwarder(QObject* frame, ShowCode showCode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ShowCode showCode_;
};

} // namespace zelt
