#include "ide/project/buildrunner/CRedirect.h"

#include "common/StringTable.h"
#include "common/TextUtil.h"
#include "ide/project/buildrunner/CChildProcess.h"
#include "ide/project/buildrunner/CommandLine.h"

#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace zelt {

namespace {

constexpr int kReadBlockBytes = 1024;
// After the child has ended and its group is gone, the pipes reach their end
// at once; only a process that left the group can keep them open longer.
constexpr int kDrainMilliseconds = 2000;
// What a reader still takes from its pipe once it is told to give up: what
// is already there, but not without end when a process outside the group
// keeps writing.
constexpr size_t kFinalDrainBytes = 1u << 20;
constexpr int kGroupEndMilliseconds = 1000;
constexpr size_t kCommandShownMax = 1023;

// The object whose run the current thread belongs to (readers and watcher).
thread_local const CRedirect* runThreadOwner = nullptr;

void CloseDescriptor(int& descriptor) {
    if (descriptor >= 0) {
        close(descriptor);
        descriptor = -1;
    }
}

} // namespace

struct CRedirect::Run {
    CChildProcess process;
    int outputRead = -1;
    int errorRead = -1;
    int wakeRead = -1; // written once to make the readers give up
    int wakeWrite = -1;
    std::thread outputReader;
    std::thread errorReader;
    std::thread watcher;
    std::atomic<bool> stopRequested{false};
    std::mutex readersMutex;
    std::condition_variable readersDone;
    int readersLeft = 2;

    ~Run() {
        CloseDescriptor(outputRead);
        CloseDescriptor(errorRead);
        CloseDescriptor(wakeRead);
        CloseDescriptor(wakeWrite);
    }
};

CRedirect::CRedirect() : drainMilliseconds_(kDrainMilliseconds) {}

CRedirect::~CRedirect() {
    StopChild();
}

bool CRedirect::StartChild(const std::string& command, const std::string& workingDirectory) {
    std::lock_guard control(controlMutex_);
    startError_ = 0;
    if (runThreadOwner == this)
        return false;
    FinishPreviousRun();

    auto run = std::make_unique<Run>();
    int outputPipe[2] = {-1, -1};
    int errorPipe[2] = {-1, -1};
    int wakePipe[2] = {-1, -1};
    bool ok = pipe2(outputPipe, O_CLOEXEC) == 0 && pipe2(errorPipe, O_CLOEXEC) == 0 &&
              pipe2(wakePipe, O_CLOEXEC) == 0;
    if (ok) {
        ChildLaunch launch;
        launch.arguments = SplitCommandLine(command);
        launch.workingDirectory = workingDirectory;
        launch.standardOutput = outputPipe[1];
        launch.standardError = errorPipe[1];
        startError_ = run->process.Start(launch);
        ok = startError_ == 0;
    } else {
        startError_ = errno;
    }
    // The parent keeps only its read ends, so the readers see the end of the
    // output when the child's side is gone.
    CloseDescriptor(outputPipe[1]);
    CloseDescriptor(errorPipe[1]);
    run->outputRead = outputPipe[0];
    run->errorRead = errorPipe[0];
    run->wakeRead = wakePipe[0];
    run->wakeWrite = wakePipe[1];
    if (!ok) {
        const std::string shown = command.substr(0, kCommandShownMax);
        OnChildErrorOutput(Format(LoadText(text::UnableToStart), shown.c_str()));
        return false;
    }

    stopped_ = false;
    exitCode_ = -1;
    running_ = true;
    run_ = std::move(run);
    Run& current = *run_;
    current.outputReader =
        std::thread(&CRedirect::ReadPipe, this, &current, current.outputRead, false);
    current.errorReader =
        std::thread(&CRedirect::ReadPipe, this, &current, current.errorRead, true);
    current.watcher = std::thread(&CRedirect::Watch, this, &current);
    OnChildStarted(command);
    return true;
}

void CRedirect::ReadPipe(Run* current, int descriptor, bool errorStream) {
    Run& run = *current;
    runThreadOwner = this;
    char buffer[kReadBlockBytes];
    pollfd entries[2] = {{descriptor, POLLIN, 0}, {run.wakeRead, POLLIN, 0}};
    while (true) {
        if (poll(entries, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (entries[1].revents != 0) {
            DrainReadable(descriptor, errorStream);
            break;
        }
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        const std::string_view text(buffer, static_cast<size_t>(count));
        if (errorStream)
            OnChildErrorOutput(text);
        else
            OnChildOutput(text);
    }
    std::lock_guard lock(run.readersMutex);
    --run.readersLeft;
    run.readersDone.notify_all();
}

// Hands over what the pipe holds right now, without waiting for more.
void CRedirect::DrainReadable(int descriptor, bool errorStream) {
    char buffer[kReadBlockBytes];
    size_t taken = 0;
    pollfd entry{descriptor, POLLIN, 0};
    while (taken < kFinalDrainBytes && poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN) != 0) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count <= 0)
            break;
        taken += static_cast<size_t>(count);
        const std::string_view text(buffer, static_cast<size_t>(count));
        if (errorStream)
            OnChildErrorOutput(text);
        else
            OnChildOutput(text);
    }
}

void CRedirect::Watch(Run* current) {
    Run& run = *current;
    runThreadOwner = this;
    run.process.WaitForExit(-1);
    // Whatever the child left running in its group goes with it.
    run.process.EndGroup(kGroupEndMilliseconds);
    {
        // After a stop nobody waits for a process that left the group and
        // still holds the pipes: the readers take what is there and go.
        std::unique_lock lock(run.readersMutex);
        if (!run.readersDone.wait_for(
                lock, std::chrono::milliseconds(drainMilliseconds_.load()),
                [&] { return run.readersLeft == 0 || run.stopRequested.load(); }) ||
            run.readersLeft > 0) {
            const char wake = 1;
            [[maybe_unused]] ssize_t written = write(run.wakeWrite, &wake, 1);
        }
    }
    run.outputReader.join();
    run.errorReader.join();
    exitCode_ = run.process.Reap();
    stopped_ = run.stopRequested.load();
    running_ = false;
    OnChildTerminated();
}

void CRedirect::StopChild() {
    if (runThreadOwner == this) {
        // Called from an override on a thread of the run: the watcher
        // finishes the run, which cannot go away while its threads run.
        RequestStop(*run_);
        return;
    }
    std::lock_guard control(controlMutex_);
    if (!run_)
        return;
    if (running_.load())
        RequestStop(*run_);
    FinishPreviousRun();
}

void CRedirect::RequestStop(Run& run) {
    {
        std::lock_guard lock(run.readersMutex);
        run.stopRequested = true;
    }
    run.readersDone.notify_all();
    run.process.KillGroup();
}

void CRedirect::FinishPreviousRun() {
    if (!run_)
        return;
    if (run_->watcher.joinable())
        run_->watcher.join();
    run_.reset();
}

} // namespace zelt
