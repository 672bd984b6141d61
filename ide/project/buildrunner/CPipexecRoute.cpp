/*
 * Runs a build command under the pipexec helper and turns its length-prefixed records into text
 * for the caller. Start creates the pipes, starts the helper and gives the Run to a worker thread.
 * The worker reads records until the stream ends, breaks or is woken, then finishes the helper's
 * group and calls the end sink. Stop marks the run stopped, kills the group, wakes and joins the
 * worker, then frees the Run.
 */
#include "ide/project/buildrunner/CPipexecRoute.h"

#include "common/TextUtil.h"
#include "ide/project/buildrunner/CommandLine.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace zelt {

namespace {

// The helper sends at most 254 text bytes a record; longer records are
// accepted up to this size, anything larger is taken as a broken stream.
constexpr uint32_t kLargestRecord = 1u << 20;
constexpr int kHelperEndWaitMilliseconds = 5000;
constexpr int kGroupEndMilliseconds = 1000;

// Set on each worker thread to the route it serves, so Start and Stop can tell when a sink calls
// them on that worker.
thread_local const CPipexecRoute* routeThreadOwner = nullptr;

void CloseDescriptor(int& descriptor) {
    if (descriptor >= 0) {
        close(descriptor);
        descriptor = -1;
    }
}

} // namespace

struct CPipexecRoute::Run {
    CChildProcess helper;
    int recordRead = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    TextSink textSink;
    EndSink endSink;
    std::atomic<bool> stopRequested{false};
    bool previousWasCarriageReturn = false;
    std::thread worker;

    ~Run() {
        CloseDescriptor(recordRead);
        CloseDescriptor(wakeRead);
        CloseDescriptor(wakeWrite);
    }

    // Reads exactly `size` bytes; false at the end of the stream, on an error
    // or when Stop wakes the worker.
    bool ReadExactly(void* target, size_t size) {
        auto* bytes = static_cast<char*>(target);
        size_t done = 0;
        // The wake pipe is polled together with the record pipe; once Stop has written its byte it
        // stays readable, so every later read gives up too.
        pollfd entries[2] = {{recordRead, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        while (done < size) {
            if (poll(entries, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (entries[1].revents != 0)
                return false;
            const ssize_t count = read(recordRead, bytes + done, size - done);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return false;
            done += static_cast<size_t>(count);
        }
        return true;
    }

    // Line feeds become CR LF, as the build output is shown; a CR LF that
    // the command wrote itself stays as it is.
    std::string WithCarriageReturns(std::string_view text) {
        std::string converted;
        converted.reserve(text.size() + 16);
        for (char c : text) {
            // Example: "a\nb" becomes "a\r\nb"; the flag lives in the Run, so a CR ending one
            // record and an LF opening the next stay a single CR LF.
            if (c == '\n' && !previousWasCarriageReturn)
                converted += '\r';
            converted += c;
            previousWasCarriageReturn = c == '\r';
        }
        return converted;
    }
};

CPipexecRoute::CPipexecRoute() = default;

CPipexecRoute::~CPipexecRoute() {
    Stop();
}

std::string CPipexecRoute::HelperCommandText(const std::string& spawnPath,
                                             const std::string& command) {
    return Format("%s -h %d %s", spawnPath.c_str(), kHandleInChild, command.c_str());
}

bool CPipexecRoute::Start(const std::string& spawnPath, const std::string& command,
                          const std::string& workingDirectory, TextSink textSink, EndSink endSink,
                          std::string* failure) {
    // Called from a sink on this route's worker, Stop could not join the worker it runs on, so the
    // start is refused.
    if (routeThreadOwner == this)
        return false;
    Stop();
    auto run = std::make_unique<Run>();
    int recordPipe[2] = {-1, -1};
    int wakePipe[2] = {-1, -1};
    if (pipe2(recordPipe, O_CLOEXEC) != 0 || pipe2(wakePipe, O_CLOEXEC) != 0) {
        CloseDescriptor(recordPipe[0]);
        CloseDescriptor(recordPipe[1]);
        CloseDescriptor(wakePipe[0]);
        CloseDescriptor(wakePipe[1]);
        if (failure)
            *failure = "Create pipe failed.";
        return false;
    }
    // The write end must not already be the child's number for it, or the
    // hand-over would keep its close-on-exec mark.
    int writeEnd = fcntl(recordPipe[1], F_DUPFD_CLOEXEC, kHandleInChild + 1);
    CloseDescriptor(recordPipe[1]);
    run->recordRead = recordPipe[0];
    run->wakeRead = wakePipe[0];
    run->wakeWrite = wakePipe[1];

    ChildLaunch launch;
    launch.arguments = {spawnPath, "-h", std::to_string(kHandleInChild)};
    for (const std::string& word : SplitCommandLine(command))
        launch.arguments.push_back(ShellQuoteWord(word));
    launch.arguments.push_back("2>&1");
    launch.workingDirectory = workingDirectory;
    launch.passedDescriptor = writeEnd;
    launch.passedAs = kHandleInChild;
    const bool started = writeEnd >= 0 && run->helper.Start(launch) == 0;
    // The parent drops its copy of the write end, so the record stream ends once the helper and
    // whatever inherited the descriptor have closed theirs.
    CloseDescriptor(writeEnd);
    if (!started) {
        if (failure)
            *failure = "Create process failed.";
        return false;
    }
    run->textSink = std::move(textSink);
    run->endSink = std::move(endSink);
    running_ = true;
    run_ = std::move(run);
    run_->worker = std::thread(&CPipexecRoute::Work, this, run_.get());
    return true;
}

void CPipexecRoute::Work(Run* current) {
    Run& run = *current;
    routeThreadOwner = this;
    while (true) {
        uint8_t lengthBytes[4];
        if (!run.ReadExactly(lengthBytes, sizeof lengthBytes))
            break;
        // The length is little-endian: bytes 10 00 00 00 give 16.
        const uint32_t length = lengthBytes[0] | (lengthBytes[1] << 8) | (lengthBytes[2] << 16) |
                                (static_cast<uint32_t>(lengthBytes[3]) << 24);
        // A zero or oversized length is taken as a broken stream and ends the reading just as the
        // end of the stream does.
        if (length == 0 || length > kLargestRecord)
            break;
        std::string text(length, '\0');
        if (!run.ReadExactly(text.data(), length))
            break;
        if (run.textSink)
            run.textSink(run.WithCarriageReturns(text));
    }
    // After the stream has ended the helper may still be running; its group is killed only if it
    // has not exited within the grace time.
    if (!run.helper.WaitForExit(kHelperEndWaitMilliseconds))
        run.helper.KillGroup();
    run.helper.WaitForExit(-1);
    run.helper.EndGroup(kGroupEndMilliseconds); // whatever the command left running
    const int exitCode = run.helper.Reap();
    running_ = false;
    if (run.endSink)
        run.endSink(exitCode, run.stopRequested.load());
}

void CPipexecRoute::Stop() {
    if (!run_)
        return;
    // This is set before the kill, so the end sink reports the run as stopped.
    run_->stopRequested = true;
    run_->helper.KillGroup();
    if (routeThreadOwner == this)
        return; // the worker finishes the run
    const char wake = 1;
    // One byte in the wake pipe makes the worker's poll return even while a process that left the
    // group still holds the record pipe open.
    [[maybe_unused]] ssize_t written = write(run_->wakeWrite, &wake, 1);
    if (run_->worker.joinable())
        run_->worker.join();
    // The Run is freed only after the join, because the worker uses it until its last step; its
    // destructor closes the three pipe ends it holds.
    run_.reset();
}

} // namespace zelt
