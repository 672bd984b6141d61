// Prints "t=<steady clock in ns>" lines, flushing each and pausing between
// them, so a test can see how fast build output reaches the runner's sink.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 5;
    const int pauseMs = argc > 2 ? std::atoi(argv[2]) : 50;
    for (int i = 0; i < lines; ++i) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("t=%lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    return 0;
}
