// Halt against the simulator's start of a run: a stop requested in the
// moment between the driver's move to Running and the simulator's own start
// (which clears its stop word) must not be lost. Halt repeats the request
// until the run has ended.
#include "DriverHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace driver_test;

namespace {

TEST(HaltRace, AHaltRightAfterTheRunBeginsAlwaysEndsIt) {
    DriverLibrary library;
    ASSERT_TRUE(library.Loaded()) << DriverLibrary::DefaultPath();
    OutputRecorder::Clear();
    SimulatorSession session("session", library);
    ASSERT_EQ(session->Open(0), 1) << OutputRecorder::Joined();
    const int spin = MarkerLine(session.Source(), "spin");
    for (int attempt = 0; attempt < 50; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_EQ(session->JumpToLine(session.Source().c_str(), spin), 1);
        std::atomic<bool> ended{false};
        std::thread worker([&] {
            session->Run(0);
            ended = true;
        });
        // As soon as the driver says it runs, stop it: the simulator may not
        // have started its own run yet.
        while (!session->IsRunning() && !ended)
            std::this_thread::yield();
        EXPECT_EQ(session->Halt(0), 1) << OutputRecorder::Joined();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!ended && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(ended) << "a halt was lost";
        worker.join();
        EXPECT_FALSE(session->IsRunning());
    }
}

} // namespace
