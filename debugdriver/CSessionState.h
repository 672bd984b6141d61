// The driver's session state: which phase the session is in, the allowed
// moves between phases, why the last run or step ended, and the stop request
// that Halt and Close raise.
//
// Owned by CDebug. Moves happen on the thread that runs the operation (the
// IDE's worker for Run/Step/RunToLine, its GUI thread otherwise); the queries
// and the stop request may come from any thread, so every word is atomic and
// a move is a single compare-and-swap.
#pragma once

#include <atomic>
#include <cstdint>

enum class SessionState : int32_t {
    Closed,   // no target is open
    Idle,     // open, the target is halted
    Stepping, // one instruction is executing
    Running,  // a run is in progress
    Sleeping, // a run is in progress and the chip sleeps
};

enum class StopReason : int32_t {
    None,          // no run or step has ended yet
    StepDone,      // a step executed its instruction
    Breakpoint,    // a breakpoint reached its count
    Halted,        // the target stopped on request or on its own
    TargetFailure, // the target or its link reported a failure
    Closed,        // the session was closed
};

class CSessionState {
public:
    static bool IsAllowed(SessionState from, SessionState to);

    // Moves to `to` when the current state allows it; false leaves it as it was.
    bool MoveTo(SessionState to);
    // Moves from exactly `from` to `to`; false when the state was another.
    bool MoveFrom(SessionState from, SessionState to);

    SessionState Current() const { return state_.load(); }
    bool IsOpen() const { return Current() != SessionState::Closed; }
    bool IsIdle() const { return Current() == SessionState::Idle; }
    bool IsRunning() const;
    bool IsSleeping() const { return Current() == SessionState::Sleeping; }

    StopReason LastStopReason() const { return stopReason_.load(); }
    void SetStopReason(StopReason reason) { stopReason_ = reason; }

    void RequestStop() { stopRequested_ = 1; }
    // A stop nobody may cancel (the session is closing): no question is asked.
    void RequestForcedStop() {
        stopForced_ = 1;
        stopRequested_ = 1;
    }
    bool StopIsForced() const { return stopForced_.load() != 0; }
    void ClearStopRequest() {
        stopRequested_ = 0;
        stopForced_ = 0;
    }
    bool StopRequested() const { return stopRequested_.load() != 0; }
    // The raw word, for loops that poll it.
    const std::atomic<int32_t>& StopRequestWord() const { return stopRequested_; }

private:
    std::atomic<SessionState> state_{SessionState::Closed};
    std::atomic<StopReason> stopReason_{StopReason::None};
    std::atomic<int32_t> stopRequested_{0};
    std::atomic<int32_t> stopForced_{0};
};
