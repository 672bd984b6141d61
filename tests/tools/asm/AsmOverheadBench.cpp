// Prints what ZELTM16Asm adds to a plain engine run on the example projects:
// the median wall time of repeated runs of gpasm alone and of the front end
// (which runs the same gpasm) on the same sources, and their difference.
#include "AsmTestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zelt::asmtest::ScratchFolder;

// Costs of one child run, both in milliseconds; RunOnce fills one per call and main keeps one
// vector of them per program.
struct Timing {
    double wall; // ms
    double cpu;  // ms of user and system time, the program and everything it ran
};

// Returns the user plus system time of all children that have been waited for so far, so a run
// shows up only after waitpid has collected it. Example: user 0 s 300000 µs and system 0 s 200000
// µs give 0 * 1000.0 + 500000 / 1000.0 = 500 ms.
double ChildrenCpu() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Times one run of program in folder with its standard output discarded. The wall clock covers
// fork, exec and the wait, and the CPU figure is the difference of ChildrenCpu around the wait.
Timing RunOnce(const std::string& program, const std::vector<std::string>& arguments,
               const fs::path& folder) {
    const double cpuBefore = ChildrenCpu();
    // Writes out pending table text before the child is made, so the child process holds no copy
    // of it.
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int nothing = open("/dev/null", O_WRONLY);
        // Only standard output goes to /dev/null and error output stays visible. Exit code 126
        // means setup in the child failed and 127 means execvp failed; the parent reports either
        // one as a failure.
        if (chdir(folder.c_str()) != 0 || nothing < 0 || dup2(nothing, STDOUT_FILENO) < 0) {
            _exit(126);
        }
        // argv[0] is the program name, and the strings stay alive in the parent's vectors until
        // execvp replaces the process.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A failed run is reported, but its timing is still returned and counted in the medians.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", program.c_str());
    }
    return {
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
        ChildrenCpu() - cpuBefore};
}

// Takes a copy so the caller's order stays as it was. An even count picks the upper middle value,
// so {1, 2, 3, 4} gives index 2, which is 3. It needs at least one value, and main always passes
// runs >= 3.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // The run count comes from the first argument and is at least 3; text that atoi reads as 0
    // also gives 3. The default is 41, an odd count, so the median is a true middle value.
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 41;
    std::printf("median of %d runs, ms; wall time, then CPU time of the program and what it ran\n",
                runs);
    std::printf("%-8s %12s %12s %10s %12s %12s %10s\n", "example", "gpasm wall", "front wall",
                "added", "gpasm cpu", "front cpu", "added");
    // Each example is copied into a fresh scratch folder, so outputs never land in the source
    // tree, and the folder is removed when the iteration ends.
    for (const char* name : {"Timer", "Display"}) {
        ScratchFolder scratch("zelt bench");
        const fs::path folder = scratch.Path() / name;
        fs::copy(fs::path(ZELT_SOURCE_DIR) / "examples" / name, folder,
                 fs::copy_options::recursive);
        const std::string main = (folder / (std::string(name) + ".asm")).string();
        std::vector<Timing> engine;
        std::vector<Timing> frontEnd;
        // Engine and front-end runs alternate, so slow drift of the machine affects both series
        // alike.
        for (int i = 0; i < runs; ++i) {
            // The engine writes plain.hex, a name different from the front end's output name, so
            // the two programs do not replace each other's files.
            engine.push_back(RunOnce(
                "gpasm",
                {"-a", "inhx32", "-i", "-w", "1", "-p", "18f26k22", "-o", "plain.hex", main},
                folder));
            frontEnd.push_back(
                RunOnce(zelt::asmtest::AssemblerProgram(),
                        {main, "-a", "inhx32", "-i", "-w1", "-o", name, "-pZELTMicro16C"}, folder));
        }
        // The "added" columns are differences of the two medians, not medians of the per-run
        // differences.
        auto wall = [](const std::vector<Timing>& all) {
            std::vector<double> values;
            for (const Timing& t : all)
                values.push_back(t.wall);
            return Median(values);
        };
        auto cpu = [](const std::vector<Timing>& all) {
            std::vector<double> values;
            for (const Timing& t : all)
                values.push_back(t.cpu);
            return Median(values);
        };
        std::printf("%-8s %12.2f %12.2f %10.2f %12.2f %12.2f %10.2f\n", name, wall(engine),
                    wall(frontEnd), wall(frontEnd) - wall(engine), cpu(engine), cpu(frontEnd),
                    cpu(frontEnd) - cpu(engine));
    }
    return 0;
}
