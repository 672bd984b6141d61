// Waiting for a condition in a test instead of sleeping a fixed time: the
// machine running the tests may be slow and busy, so a test polls the
// condition itself until a generous deadline and then tells what it waited
// for. Header-only; any thread may call it.
#pragma once

#include <chrono>
#include <thread>

namespace zelt_test {

// Long enough for a new, busy 2-core machine; a test that passes waits far less.
constexpr std::chrono::milliseconds kGenerousDeadline{30000};

// Polls `condition` until it holds (true) or `deadline` has passed (false,
// after one last look).
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds deadline = kGenerousDeadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) {
            return condition();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace zelt_test
