// A manual-reset event: once set it stays signalled, waking every waiter,
// until Reset. Used as the debugger's target lock and by the build runner.
// Thread-safe; any thread may set, reset or wait.
#pragma once

#include <condition_variable>
#include <mutex>

namespace zelt {

class ManualResetEvent {
public:
    static constexpr int kInfinite = -1;
    enum class WaitResult { Signalled, TimedOut };

    explicit ManualResetEvent(bool initiallySet = false) : signalled_(initiallySet) {}

    void Set();
    void Reset();
    bool IsSet() const;
    // Waits up to `milliseconds` (kInfinite: without limit).
    WaitResult Wait(int milliseconds = kInfinite) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool signalled_;
};

} // namespace zelt
