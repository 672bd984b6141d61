// Times loading a project of 500 files with 2000 breakpoints and saving it
// again, the way Open Project and Save Project do. Prints the figures; it
// asserts nothing.
#include "ide/project/model/CProjectMan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

int main() {
    constexpr int kFiles = 500;
    constexpr int kBreakpointsPerFile = 4;
    constexpr int kRounds = 50;

    // mkdtemp replaces the XXXXXX in place in the string's buffer; the bench gives up with 1 when
    // no folder can be made.
    std::string folder =
        (std::filesystem::temp_directory_path() / "zelt-bench-project-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return 1;
    folder += "/";

    zelt::CProjectMan project;
    project.SetProjectDirectory(folder);
    project.SetProjectFileName("bench.zpj");
    project.SetProcessorDesc("QX101");
    for (int i = 0; i < kFiles; ++i) {
        // Each file is created on disk because loading skips sections whose file is missing; 500
        // files with 4 breakpoints each make 2000 breakpoints.
        const std::string path = folder + "src/module" + std::to_string(i) + ".asm";
        std::filesystem::create_directories(folder + "src");
        std::ofstream(path) << "\tnop\n";
        zelt::ProjectFile* file = project.AddFile(path);
        file->FileSequence = ".\\Source File";
        file->Bookmarks[i % 50] = i % 50;
        for (int b = 0; b < kBreakpointsPerFile; ++b)
            project.Breakpoints().Put(file->Path,
                                      zelt::BreakpointRecord{-1, b * 10, 0, b % 2, -1, b + 1, 0});
    }
    project.SetMainFile(project.Files().front().get());
    // Writes the file once and empties the project, so each round starts from Load as Open Project
    // would.
    project.SaveAndClear();
    const std::string path = folder + "bench.zpj";

    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    std::vector<double> total, loading, saving;
    size_t breakpoints = 0;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        project.Load(path);
        const auto loaded = Clock::now();
        // Save writes only a changed project: one change, so that it writes.
        project.MessageLevel = project.MessageLevel == 1 ? 2 : 1;
        project.Save();
        total.push_back(since(start));
        loading.push_back(std::chrono::duration<double, std::milli>(loaded - start).count());
        saving.push_back(since(loaded));
        breakpoints = 0;
        // Counted after each load, as a check that all the breakpoints were read back.
        for (const auto& file : project.Files())
            breakpoints += project.Breakpoints().Of(file->Path).size();
        project.Clear(); // without saving, so the next round loads the same file
    }
    // Sorted, so front and back are the best and worst times.
    for (auto* figures : {&total, &loading, &saving})
        std::sort(figures->begin(), figures->end());
    // Takes the upper middle figure: with 50 rounds that is index 25.
    auto median = [](const std::vector<double>& figures) { return figures[figures.size() / 2]; };
    std::printf("project load + save, %d files, %zu breakpoints, %zu bytes: median %.2f ms "
                "(load %.2f ms, save %.2f ms), best %.2f ms, worst %.2f ms\n",
                kFiles, breakpoints, static_cast<size_t>(std::filesystem::file_size(path)),
                median(total), median(loading), median(saving), total.front(), total.back());
    // Removes the temp folder with everything the bench wrote.
    std::filesystem::remove_all(folder);
    return 0;
}
