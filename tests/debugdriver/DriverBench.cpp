// Figures of the driver on the simulator: Open of a 16 KiB program with
// download and verification, Step, and Run to a breakpoint ten million
// instructions away. Prints the figures; asserts nothing.
#include "DriverHarness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace driver_test;
using Clock = std::chrono::steady_clock;

namespace {

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Runs `action` `rounds` times and returns the middle of the sorted times; for 21 rounds that is
// index 10, the 11th fastest, so a few slow rounds do not move the figure. With an even count it
// takes the upper of the two middle values, and `rounds` must be at least 1.
template <typename Action> double Median(int rounds, Action action) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        action();
        times.push_back(Milliseconds(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main() {
    // Unbuffered stdout makes each figure appear as soon as it is printed, even if a later step
    // returns early.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    DriverLibrary library;
    if (!library.Loaded()) {
        std::fprintf(stderr, "cannot load %s\n", DriverLibrary::DefaultPath().c_str());
        return 1;
    }
    std::vector<double> opens;
    // Each round builds a fresh session, so every Open downloads and verifies the whole program
    // again. Building the session lies outside the timed span, and closing happens when the
    // session goes out of scope at the end of the round.
    for (int i = 0; i < 9; ++i) {
        SimulatorSession session("big", library, "", nullptr);
        const auto start = Clock::now();
        if (session->Open(0) != 1)
            std::fprintf(stderr, "Open failed\n");
        opens.push_back(Milliseconds(Clock::now() - start));
    }
    std::sort(opens.begin(), opens.end());
    const double open = opens[opens.size() / 2];
    std::printf("Open, 16 KiB program, download + verify: %8.2f ms (median of 9)\n", open);

    // This one countdown session stays open for both the Step and the Run figures.
    SimulatorSession session("countdown", library);
    if (session->Open(0) != 1) {
        std::fprintf(stderr, "Open failed:\n%s", OutputRecorder::Joined().c_str());
        return 1;
    }
    const double step = Median(21, [&] { session->Step(0); });
    std::printf(
        "Step:                                     %8.2f ms (median of 21; 5 ms wait by design)\n",
        step);

    const int32_t done = session.AddressOf("done");
    if (done < 0) {
        std::fprintf(stderr, "no code at @done\n");
        return 1;
    }
    session->StoreBreakpoint({done, 0, 0, 1, 0, 1, 0});
    const double run = Median(5, [&] {
        // Reset comes before every Run, so each round starts from the program's beginning and
        // covers the full distance to the breakpoint. Run's return value is compared with the
        // breakpoint address to confirm where it stopped.
        session->Reset(0);
        if (session->Run(0) != done)
            std::fprintf(stderr, "Run did not stop at the breakpoint\n");
    });
    std::printf("Run to a breakpoint 10M instructions away: %8.2f ms (median of 5)\n", run);
    return 0;
}
