// Helpers of the build runner tests: a scratch folder below the build tree,
// small scripts written into it, and a recorder that collects what the runner
// hands to its sinks.
#pragma once

#include "ide/project/buildrunner/CBuildShellCmd.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace zelt::test {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    // Writes a file; with `executable` it gets mode 0755.
    std::string Write(const std::string& name, const std::string& content,
                      bool executable = false) const;

private:
    std::filesystem::path path_;
};

class BuildRecorder {
public:
    struct Piece {
        std::string text;
        std::chrono::steady_clock::time_point arrived;
    };

    void Attach(CBuildShellCmd& runner);
    std::string Text() const;
    std::vector<Piece> Pieces() const;
    bool WaitForText(const std::string& needle, int milliseconds) const;
    bool WaitFinished(int milliseconds) const;
    BuildOutcome Outcome() const;
    int FinishedCount() const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Piece> pieces_;
    std::string text_;
    BuildOutcome outcome_;
    int finished_ = 0;
};

// Where pipexec is in the installation folder of the build.
std::string PipexecPath();

// True when a process with this id still exists and is not a zombie.
bool ProcessAlive(int pid);

// The process ids listed one per line in a file ("" gives none).
std::vector<int> ReadPids(const std::string& path);

} // namespace zelt::test
