// The debug session's phases and the commands each allows: the one place
// that decides whether a command may act, so that no command reaches a
// half-open session, a running target or a closing driver by chance.
//
// NoSession -> Starting (Open with its download runs on the session's
// worker) -> Stopped; Stopped -> Running / Stepping / Downloading /
// Resetting / Jumping (a driver call on the worker) -> Stopped; any phase with a driver -> Stopping
// (Close on the worker) -> NoSession. Values only; the session keeps the current phase on the GUI
// thread.
#pragma once

namespace zelt {

enum class SessionPhase {
    NoSession,   // no driver is loaded
    Starting,    // Open runs: the Download Setting dialog, the download, the first reset
    Stopped,     // the target is halted and takes commands
    Running,     // Run or Run to cursor runs on the worker
    Stepping,    // one Step (or Continue Step's current one) runs on the worker
    Downloading, // DownLoad Code runs on the worker
    Resetting,   // Reset runs on the worker
    Jumping,     // Jump To Cursor (or to an address) moves the PC on the worker
    Stopping,    // Stop Debug: a start is cancelled or a run halted, then Close
};

// What a phase lets the user do.
struct PhaseRules {
    bool start;        // Start Debug, and the settings dialogs of the driver
    bool stop;         // Stop Debug
    bool drive;        // Step, Run, Run to cursor, Reset, Jump, DownLoad Code, memory dialogs
    bool halt;         // Stop Running
    bool readTarget;   // the panes read memory and registers
    bool editTarget;   // the panes write a value the user typed
    bool targetActive; // the driver is busy with the target (the panes treat it as running)
};

constexpr PhaseRules RulesOf(SessionPhase phase) {
    switch (phase) {
    case SessionPhase::NoSession:
        return {true, false, false, false, false, false, false};
    case SessionPhase::Starting:
        return {false, true, false, false, false, false, true};
    case SessionPhase::Stopped:
        return {false, true, true, false, true, true, false};
    case SessionPhase::Running:
        return {false, true, false, true, false, false, true};
    case SessionPhase::Stepping:
    case SessionPhase::Downloading:
    case SessionPhase::Resetting:
    case SessionPhase::Jumping:
        return {false, true, false, false, false, false, true};
    case SessionPhase::Stopping:
        return {false, false, false, false, false, false, true};
    }
    return {};
}

} // namespace zelt
