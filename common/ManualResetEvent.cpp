/*
 * Keeps one flag under a mutex. Set raises it and wakes every waiter through the condition
 * variable, Reset lowers it without waking anyone, and Wait blocks until it sees the flag raised
 * or its time runs out.
 */
#include "ManualResetEvent.h"

#include <chrono>

namespace zelt {

void ManualResetEvent::Set() {
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    // Notifying after releasing the lock lets woken waiters take the mutex at once.
    changed_.notify_all();
}

void ManualResetEvent::Reset() {
    std::lock_guard lock(mutex_);
    signalled_ = false;
}

bool ManualResetEvent::IsSet() const {
    std::lock_guard lock(mutex_);
    return signalled_;
}

ManualResetEvent::WaitResult ManualResetEvent::Wait(int milliseconds) const {
    std::unique_lock lock(mutex_);
    if (milliseconds < 0) {
        // The predicate returns at once when the flag is already set and ignores spurious wakeups.
        changed_.wait(lock, [this] { return signalled_; });
        return WaitResult::Signalled;
    }
    const bool set = changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                       [this] { return signalled_; });
    return set ? WaitResult::Signalled : WaitResult::TimedOut;
}

} // namespace zelt
