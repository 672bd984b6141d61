// Runs one child process with its standard output and standard error
// redirected to pipes, hands whatever it writes to the virtual operations as
// it arrives, and tells when the child has ended.
//
// Threads: each run has an output reader, an error reader and a watcher.
// OnChildOutput and OnChildErrorOutput are called on the reader threads (so
// the two may run at the same time), in pieces of up to 1024 bytes that need
// not end at a line end,
// OnChildTerminated on the watcher, once per run, after both readers have
// delivered everything and the child has been reaped. The overrides must not
// wait for the thread that calls StopChild (a blocking hand-over to the user
// interface thread while that thread stops the child would never return):
// post the text and return.
//
// Ownership: the object owns the child, the pipes and the threads of the
// current run. StopChild ends them exactly once; a later call, or a call from
// inside OnChildTerminated, finds nothing left to stop. Derived classes call
// StopChild in their own destructor, before their overrides go away.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace zelt {

class CRedirect {
public:
    CRedirect();
    CRedirect(const CRedirect&) = delete;
    CRedirect& operator=(const CRedirect&) = delete;
    virtual ~CRedirect();

    // Starts `command` (split into words with its quoting, see CommandLine.h)
    // in `workingDirectory` ("" keeps the current one). The child's standard
    // input is empty. On failure OnChildErrorOutput gets "Unable to start %s\n"
    // and the result is false. Not to be called from the overrides.
    bool StartChild(const std::string& command, const std::string& workingDirectory = {});

    // True from a successful StartChild until the watcher has reaped the child.
    bool ChildRunning() const { return running_.load(); }

    // Ends the child and its process group, lets the readers deliver what is
    // in the pipes at that moment, and joins the threads. Returns when all
    // is done, without waiting for a process outside the group that still
    // holds the pipes; called from an override (on a thread of the run) it
    // only asks for the end, which that run's watcher then completes.
    void StopChild();

    // The errno value of the last failed StartChild (E2BIG for a command line
    // too long for the system, ENOENT for a missing program), 0 after a
    // successful one.
    int StartError() const { return startError_; }

    // How long a child that ended by itself is given for the pipes to reach
    // their end (a process it started outside its group may hold them);
    // 2000 ms unless changed, while no child runs.
    void SetDrainMilliseconds(int milliseconds) { drainMilliseconds_ = milliseconds; }

    // Of the last run that ended: its exit code (128 + signal when a signal
    // ended it), and whether StopChild ended it.
    int ChildExitCode() const { return exitCode_.load(); }
    bool ChildWasStopped() const { return stopped_.load(); }

protected:
    virtual void OnChildStarted(const std::string& command) {}
    virtual void OnChildOutput(std::string_view text) {}
    virtual void OnChildErrorOutput(std::string_view text) {}
    virtual void OnChildTerminated() {}

private:
    struct Run;
    void ReadPipe(Run* run, int descriptor, bool errorStream);
    void DrainReadable(int descriptor, bool errorStream);
    void RequestStop(Run& run);
    void Watch(Run* run);
    void FinishPreviousRun();

    std::mutex controlMutex_; // serialises StartChild and StopChild from outside the watcher
    std::unique_ptr<Run> run_;
    std::atomic<bool> running_{false};
    std::atomic<int> exitCode_{-1};
    std::atomic<bool> stopped_{false};
    std::atomic<int> drainMilliseconds_;
    int startError_ = 0;
};

} // namespace zelt
