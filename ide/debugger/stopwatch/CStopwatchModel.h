// The cycle stopwatch: the instruction cycles the target spent between its
// last two stops, and their sum since the user last reset it, with the time
// they take at the project's oscillator frequency (one instruction cycle is
// four oscillator periods).
//
// Fed with the target's cycle counter at each stop (the debug session's
// TargetStopped); a counter that went back (the target was reset) starts the
// lap from zero. A target that cannot tell (a board) leaves the figures
// unknown. No widgets; owned by the main frame, GUI thread only.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace zelt {

class CStopwatchModel : public QObject {
    Q_OBJECT
public:
    static constexpr uint32_t kDefaultOscillatorHz = 4000000;
    static constexpr uint32_t kClocksPerCycle = 4;

    explicit CStopwatchModel(QObject* parent = nullptr);

    // 0 chooses the default.
    void SetOscillatorHz(uint32_t hz);
    uint32_t OscillatorHz() const { return oscillatorHz_; }

    // No stop seen yet, the figures cleared (a session ended).
    void Clear();
    // The target stopped with its counter at `cycles` (-1: it cannot tell).
    void OnStop(int64_t cycles);
    // The Reset button: the total starts again from this stop.
    void ResetTotal();

    // False while the target never told its cycles this session.
    bool CanTell() const { return canTell_; }
    // The cycles between the last two stops; none before the second stop.
    std::optional<uint64_t> LapCycles() const { return lap_; }
    uint64_t TotalCycles() const { return total_; }
    double SecondsOf(uint64_t cycles) const;

    // "1234 cycles, 1.234 ms"; "unknown" texts when the target cannot tell.
    QString LapText() const;
    QString TotalText() const;
    // The status bar's short form: "Stopwatch: 1234 cy 1.234 ms".
    QString StatusText() const;
    static QString TimeText(double seconds);

signals:
    void Changed();

private:
    QString FigureText(uint64_t cycles) const;

    uint32_t oscillatorHz_ = kDefaultOscillatorHz;
    bool canTell_ = true;
    std::optional<int64_t> previous_;
    std::optional<uint64_t> lap_;
    uint64_t total_ = 0;
};

} // namespace zelt
