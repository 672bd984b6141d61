// The debug session's worker: the one thread on which the driver's long
// calls run (Open with its download, Download, Run, Step, Run to cursor,
// Reset, the jumps of the PC, Close), one after another, never two at once;
// and a side thread for the one call that must reach a driver busy on the
// worker, Halt.
//
// Owned by the session, created with the session's driver and ended before
// the driver's library is unloaded. Post and Interrupt are called on the GUI
// thread; `done` runs there too, queued to `context` once `work` has
// returned, so the GUI thread never waits for the driver.
#pragma once

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace zelt {

class CDebugWorker {
public:
    explicit CDebugWorker(QObject* context);
    ~CDebugWorker(); // waits for the queued work; ends the threads
    CDebugWorker(const CDebugWorker&) = delete;
    CDebugWorker& operator=(const CDebugWorker&) = delete;

    // Runs `work` on the worker after the work queued before it, then `done`
    // with its result on the context's thread.
    void Post(std::function<int(void)> work, std::function<void(int result)> done);
    // Runs `call` on the side thread, after the previous side call has ended.
    void Interrupt(std::function<void()> call);
    // True while work is queued or running (GUI thread).
    bool Busy() const;

private:
    struct Job {
        std::function<int(void)> work;
        std::function<void(int)> done;
    };
    void Loop();

    QObject* context_;
    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Job> jobs_;
    int unfinished_ = 0;
    bool ending_ = false;
    std::thread thread_;
    std::thread side_;
};

} // namespace zelt
