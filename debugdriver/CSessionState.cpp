#include "debugdriver/CSessionState.h"

namespace {

struct Move {
    SessionState from;
    SessionState to;
};

// Every move a session may make. Closing is allowed from anywhere: Close may
// come while a worker still runs, and the worker's own move back to Idle then
// fails harmlessly.
constexpr Move kAllowedMoves[] = {
    {SessionState::Closed, SessionState::Idle},
    {SessionState::Idle, SessionState::Stepping},
    {SessionState::Stepping, SessionState::Idle},
    {SessionState::Idle, SessionState::Running},
    {SessionState::Running, SessionState::Sleeping},
    {SessionState::Sleeping, SessionState::Running},
    {SessionState::Running, SessionState::Idle},
    {SessionState::Sleeping, SessionState::Idle},
    {SessionState::Idle, SessionState::Closed},
    {SessionState::Stepping, SessionState::Closed},
    {SessionState::Running, SessionState::Closed},
    {SessionState::Sleeping, SessionState::Closed},
};

} // namespace

bool CSessionState::IsAllowed(SessionState from, SessionState to) {
    for (const Move& move : kAllowedMoves)
        if (move.from == from && move.to == to)
            return true;
    return false;
}

bool CSessionState::MoveTo(SessionState to) {
    SessionState from = state_.load();
    while (IsAllowed(from, to))
        if (state_.compare_exchange_weak(from, to))
            return true;
    return false;
}

bool CSessionState::MoveFrom(SessionState from, SessionState to) {
    return IsAllowed(from, to) && state_.compare_exchange_strong(from, to);
}

bool CSessionState::IsRunning() const {
    const SessionState state = Current();
    return state == SessionState::Stepping || state == SessionState::Running ||
           state == SessionState::Sleeping;
}
