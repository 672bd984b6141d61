// The session's states and the moves between them, pinned as a table: every
// pair of states, allowed or not, and what a refused move leaves behind.
#include "debugdriver/CSessionState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using S = SessionState;

constexpr S kStates[] = {S::Closed, S::Idle, S::Stepping, S::Running, S::Sleeping};

const char* NameOf(S state) {
    switch (state) {
    case S::Closed:
        return "Closed";
    case S::Idle:
        return "Idle";
    case S::Stepping:
        return "Stepping";
    case S::Running:
        return "Running";
    case S::Sleeping:
        return "Sleeping";
    }
    return "?";
}

// Rows: from; columns: to, in the order of kStates.
constexpr bool kAllowed[5][5] = {
    //            Closed Idle   Step   Run    Sleep
    /* Closed */ {false, true, false, false, false},
    /* Idle   */ {true, false, true, true, false},
    /* Step   */ {true, true, false, false, false},
    /* Run    */ {true, true, false, false, true},
    /* Sleep  */ {true, true, false, true, false},
};

// Drives a fresh state object to `target` along allowed moves.
void Reach(CSessionState& state, S target) {
    if (target == S::Closed)
        return;
    ASSERT_TRUE(state.MoveTo(S::Idle));
    if (target == S::Sleeping) {
        ASSERT_TRUE(state.MoveTo(S::Running));
    }
    if (target != S::Idle) {
        ASSERT_TRUE(state.MoveTo(target));
    }
}

TEST(SessionState, EveryPairOfStatesFollowsTheTable) {
    for (int from = 0; from < 5; ++from) {
        for (int to = 0; to < 5; ++to) {
            SCOPED_TRACE(std::string(NameOf(kStates[from])) + " -> " + NameOf(kStates[to]));
            EXPECT_EQ(CSessionState::IsAllowed(kStates[from], kStates[to]), kAllowed[from][to]);
            CSessionState state;
            Reach(state, kStates[from]);
            EXPECT_EQ(state.MoveTo(kStates[to]), kAllowed[from][to]);
            // A refused move leaves the state where it was.
            EXPECT_EQ(state.Current(), kAllowed[from][to] ? kStates[to] : kStates[from]);
        }
    }
}

TEST(SessionState, QueriesFollowTheState) {
    struct Row {
        S state;
        bool open, idle, running, sleeping;
    };
    const Row rows[] = {
        {S::Closed, false, false, false, false}, {S::Idle, true, true, false, false},
        {S::Stepping, true, false, true, false}, {S::Running, true, false, true, false},
        {S::Sleeping, true, false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(NameOf(row.state));
        CSessionState state;
        Reach(state, row.state);
        EXPECT_EQ(state.IsOpen(), row.open);
        EXPECT_EQ(state.IsIdle(), row.idle);
        EXPECT_EQ(state.IsRunning(), row.running);
        EXPECT_EQ(state.IsSleeping(), row.sleeping);
    }
}

TEST(SessionState, MoveFromRefusesWhenAnotherThreadGotThereFirst) {
    CSessionState state;
    ASSERT_TRUE(state.MoveTo(S::Idle));
    // Two workers race to start a run from Idle: exactly one wins.
    std::atomic<int> winners{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 8; ++i)
        workers.emplace_back([&] {
            if (state.MoveFrom(S::Idle, S::Running))
                ++winners;
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(winners.load(), 1);
    EXPECT_EQ(state.Current(), S::Running);
    // From the wrong state nothing moves, even where the move itself is allowed.
    EXPECT_FALSE(state.MoveFrom(S::Stepping, S::Idle));
    EXPECT_EQ(state.Current(), S::Running);
}

TEST(SessionState, StopRequestAndReasonAreKeptApartFromTheState) {
    CSessionState state;
    EXPECT_EQ(state.LastStopReason(), StopReason::None);
    state.RequestStop();
    EXPECT_TRUE(state.StopRequested());
    ASSERT_TRUE(state.MoveTo(S::Idle));
    EXPECT_TRUE(state.StopRequested());
    state.SetStopReason(StopReason::Breakpoint);
    state.ClearStopRequest();
    EXPECT_FALSE(state.StopRequested());
    // A forced stop is a stop request that also says nobody may cancel it.
    state.RequestForcedStop();
    EXPECT_TRUE(state.StopRequested());
    EXPECT_TRUE(state.StopIsForced());
    state.ClearStopRequest();
    EXPECT_FALSE(state.StopIsForced());
    EXPECT_EQ(state.LastStopReason(), StopReason::Breakpoint);
}

} // namespace
