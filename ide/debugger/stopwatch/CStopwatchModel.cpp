/*
 * Turns the target's cycle counter, read at each stop, into a lap (the difference between the last
 * two stops) and a running total, and renders both as cycles and time. OnStop is the only path
 * that moves previous_, lap_ and total_. Clear and a -1 counter drop the stop history, while
 * ResetTotal zeroes only the sum. Every mutator emits Changed, and the text methods then read the
 * new state. SecondsOf divides by oscillatorHz_, which SetOscillatorHz keeps nonzero.
 */
#include "ide/debugger/stopwatch/CStopwatchModel.h"

#include <cmath>

namespace zelt {

CStopwatchModel::CStopwatchModel(QObject* parent) : QObject(parent) {}

void CStopwatchModel::SetOscillatorHz(uint32_t hz) {
    const uint32_t chosen = hz == 0 ? kDefaultOscillatorHz : hz;
    // An unchanged frequency emits nothing, so re-reading the same project value does not redraw
    // the pane.
    if (chosen == oscillatorHz_)
        return;
    oscillatorHz_ = chosen;
    emit Changed();
}

void CStopwatchModel::Clear() {
    canTell_ = true;
    previous_.reset();
    lap_.reset();
    total_ = 0;
    emit Changed();
}

void CStopwatchModel::OnStop(int64_t cycles) {
    // Dropping previous_ means the next valid stop only sets a new baseline, so no lap is ever
    // measured across a stretch with unknown counts.
    if (cycles < 0) {
        canTell_ = false;
        previous_.reset();
        lap_.reset();
        emit Changed();
        return;
    }
    canTell_ = true;
    // The first stop after Clear or an unknown count has no baseline, so lap_ stays empty.
    // Example: previous 1000, now 300 gives a lap of 300, counted from the reset.
    if (previous_) {
        // A counter that went back was reset: the lap counts from the reset.
        const uint64_t spent =
            cycles >= *previous_ ? static_cast<uint64_t>(cycles - *previous_) : cycles;
        lap_ = spent;
        total_ += spent;
    }
    previous_ = cycles;
    emit Changed();
}

void CStopwatchModel::ResetTotal() {
    total_ = 0;
    emit Changed();
}

double CStopwatchModel::SecondsOf(uint64_t cycles) const {
    // Example: 4000 cycles * 4 / 4,000,000 Hz = 0.004 s.
    return static_cast<double>(cycles) * kClocksPerCycle / oscillatorHz_;
}

QString CStopwatchModel::TimeText(double seconds) {
    struct Unit {
        double scale;
        const char* name;
    };
    static constexpr Unit kUnits[] = {{1.0, "s"}, {1e3, "ms"}, {1e6, "µs"}, {1e9, "ns"}};
    // Picks the first unit that makes the figure at least 1, falling back to ns for anything
    // smaller, 0 included: 0.004 s gives "4.000 ms", 2e-7 s gives "200.000 ns".
    for (const Unit& unit : kUnits)
        if (seconds * unit.scale >= 1.0 || unit.scale == 1e9)
            return QStringLiteral("%1 %2")
                .arg(seconds * unit.scale, 0, 'f', 3)
                .arg(QString::fromUtf8(unit.name));
    return {};
}

QString CStopwatchModel::FigureText(uint64_t cycles) const {
    return tr("%1 cycles, %2").arg(cycles).arg(TimeText(SecondsOf(cycles)));
}

QString CStopwatchModel::LapText() const {
    if (!canTell_)
        return tr("The target cannot tell its cycles");
    return lap_ ? FigureText(*lap_) : tr("Not stopped twice yet");
}

QString CStopwatchModel::TotalText() const {
    return canTell_ ? FigureText(total_) : tr("The target cannot tell its cycles");
}

QString CStopwatchModel::StatusText() const {
    if (!canTell_)
        return tr("Stopwatch: no cycle count");
    if (!lap_)
        return tr("Stopwatch: -");
    return tr("Stopwatch: %1 cy %2").arg(*lap_).arg(TimeText(SecondsOf(*lap_)));
}

} // namespace zelt
