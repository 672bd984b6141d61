/*
 * Runs posted jobs one at a time, in order, on a single thread, and side calls on a second thread.
 * Each job's result goes back to the context's thread through a queued invocation. There the
 * unfinished count drops before `done` runs.
 */
#include "ide/debugger/CDebugWorker.h"

namespace zelt {

// The thread starts in the body, after every member, including mutex_ and jobs_, has been
// constructed.
CDebugWorker::CDebugWorker(QObject* context) : context_(context) {
    thread_ = std::thread([this] { Loop(); });
}

CDebugWorker::~CDebugWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Setting ending_ under the mutex keeps Loop's wait from missing the wake-up.
        ending_ = true;
    }
    queued_.notify_all();
    // Loop returns only once the queue is empty, so this join also waits for jobs posted before
    // the destructor.
    thread_.join();
    if (side_.joinable())
        side_.join();
}

void CDebugWorker::Post(std::function<int(void)> work, std::function<void(int)> done) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back({std::move(work), std::move(done)});
        // Counted at post time, so Busy is true from here until the job's `done` has run.
        ++unfinished_;
    }
    queued_.notify_one();
}

void CDebugWorker::Interrupt(std::function<void()> call) {
    // A side call still inside the driver is waited for here, on the caller's thread.
    if (side_.joinable())
        side_.join();
    side_ = std::thread(std::move(call));
}

bool CDebugWorker::Busy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unfinished_ > 0;
}

void CDebugWorker::Loop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            queued_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
            if (jobs_.empty())
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // The work runs outside the mutex, so Post and Busy are not blocked by a long driver call.
        const int result = job.work();
        // The job counts as unfinished until its `done` has run on the GUI thread.
        QMetaObject::invokeMethod(
            context_,
            [this, done = std::move(job.done), result] {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    --unfinished_;
                }
                if (done)
                    done(result);
            },
            Qt::QueuedConnection);
    }
}

} // namespace zelt
