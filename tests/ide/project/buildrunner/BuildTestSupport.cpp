/*
 * Supplies the build runner tests with three kinds of helper: a private temporary folder that is
 * deleted with everything in it when it goes out of scope, a recorder that stores each text piece
 * and each finish report the runner hands to its sinks, and small process helpers that read /proc
 * and pid files. The recorder guards all its state with one mutex and wakes its waiters through
 * one condition variable. It must be attached before a build starts, and it must outlive the
 * runner's sinks, because both lambdas capture this.
 */
#include "BuildTestSupport.h"

#include "common/settings/SettingsText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace zelt::test {

// A private folder below the temporary folder: short enough for a socket
// path, and never shared with another run of the tests.
ScratchFolder::ScratchFolder() {
    // mkdtemp replaces the trailing six X characters in place, so the string's own writable buffer
    // is passed, and on success it holds the made name.
    std::string pattern = (std::filesystem::temp_directory_path() / "zelt-build-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    if (!made)
        throw std::runtime_error("cannot make a scratch folder " + pattern + ": " +
                                 std::strerror(errno));
    path_ = made;
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload of remove_all is used so that a failed delete in the destructor is
    // ignored instead of throwing.
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::Write(const std::string& name, const std::string& content,
                                 bool executable) const {
    const std::string file = (path_ / name).string();
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before chmod runs and before the caller uses the path; binary mode writes the
    // content byte for byte.
    std::ofstream(file, std::ios::binary) << content;
    // Mode 0755 lets a written script run directly through its #! line.
    if (executable && chmod(file.c_str(), 0755) != 0)
        throw std::runtime_error("cannot make " + file + " executable: " + std::strerror(errno));
    return file;
}

void BuildRecorder::Attach(CBuildShellCmd& runner) {
    runner.SetTextSink([this](std::string_view text) {
        std::lock_guard lock(mutex_);
        // Each piece keeps its arrival time for tests that look at timing, while text_ joins every
        // piece so that a needle split across two pieces is still found.
        pieces_.push_back({std::string(text), std::chrono::steady_clock::now()});
        text_ += text;
        // notify_all wakes both kinds of waiter; each one rechecks its own predicate under the
        // lock.
        changed_.notify_all();
    });
    runner.SetFinishedSink([this](const BuildOutcome& outcome) {
        std::lock_guard lock(mutex_);
        outcome_ = outcome;
        // A count rather than a flag, so a test can see whether a build reported its finish more
        // than once.
        ++finished_;
        changed_.notify_all();
    });
}

std::string BuildRecorder::Text() const {
    std::lock_guard lock(mutex_);
    return text_;
}

std::vector<BuildRecorder::Piece> BuildRecorder::Pieces() const {
    std::lock_guard lock(mutex_);
    return pieces_;
}

bool BuildRecorder::WaitForText(const std::string& needle, int milliseconds) const {
    std::unique_lock lock(mutex_);
    // The predicate is checked under the lock before any wait, so text that has already arrived
    // returns true at once; false means the time ran out.
    return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                             [&] { return text_.find(needle) != std::string::npos; });
}

bool BuildRecorder::WaitFinished(int milliseconds) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                             [&] { return finished_ > 0; });
}

BuildOutcome BuildRecorder::Outcome() const {
    std::lock_guard lock(mutex_);
    return outcome_;
}

int BuildRecorder::FinishedCount() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

std::string PipexecPath() {
    return std::string(ZELT_DIST_DIR) + "/IDE/pipexec";
}

bool ProcessAlive(int pid) {
    std::string status;
    if (!ReadWholeFile("/proc/" + std::to_string(pid) + "/stat", status))
        return false;
    // The command name in parentheses may itself hold ')' or blanks, so the last ')' is used; the
    // state letter sits two characters after it, as in "42 (sh) S ..." giving 'S'.
    const size_t close = status.rfind(')');
    return close != std::string::npos && close + 2 < status.size() && status[close + 2] != 'Z';
}

std::vector<int> ReadPids(const std::string& path) {
    std::vector<int> pids;
    std::ifstream in(path);
    int pid;
    // Reading stops at the first non-number or at the end; a missing file gives an empty list.
    while (in >> pid)
        pids.push_back(pid);
    return pids;
}

} // namespace zelt::test
