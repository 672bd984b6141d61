/*
 * Checks that a set event stays signalled through repeated waits until Reset clears it, and that
 * waits time out both before Set and after Reset.
 */
#include "common/ManualResetEvent.h"

#include <gtest/gtest.h>

#include <thread>

using zelt::ManualResetEvent;

TEST(ManualResetEvent, StaysSignalledUntilReset) {
    ManualResetEvent event;
    EXPECT_EQ(event.Wait(10), ManualResetEvent::WaitResult::TimedOut);
    std::thread setter([&] { event.Set(); });
    EXPECT_EQ(event.Wait(5000), ManualResetEvent::WaitResult::Signalled);
    setter.join();
    // The earlier wait did not clear the event, so waits with a zero or no timeout still return
    // Signalled at once.
    EXPECT_EQ(event.Wait(0), ManualResetEvent::WaitResult::Signalled);
    EXPECT_EQ(event.Wait(), ManualResetEvent::WaitResult::Signalled);
    event.Reset();
    EXPECT_FALSE(event.IsSet());
    EXPECT_EQ(event.Wait(0), ManualResetEvent::WaitResult::TimedOut);
}
