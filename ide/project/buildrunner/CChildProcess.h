// One child process of the build, started from an argument list (never
// through a shell) as the leader of a process group of its own, so that
// stopping it also ends whatever it started (a script's "sleep", gpasm under
// the assembler front end).
//
// Ownership: the object owns the process until Reap; its destructor kills the
// group and reaps a child that is still there, so no zombie is left behind.
// Threads: WaitForExit may run on one thread while KillGroup runs on another;
// Reap is called once, by the thread that owns the run. The process id is not
// reaped before Reap, so a kill can never reach an unrelated process that
// reused the id.
#pragma once

#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zelt {

struct ChildLaunch {
    std::vector<std::string> arguments; // arguments[0] is the program; PATH is searched
    std::string workingDirectory;       // "" keeps the current directory
    int standardInput = -1;             // -1: /dev/null
    int standardOutput = -1;            // -1: inherited
    int standardError = -1;             // -1: inherited
    int passedDescriptor = -1;          // optional descriptor handed on to the child...
    int passedAs = -1;                  // ...under this number (3 or more)
};

class CChildProcess {
public:
    CChildProcess() = default;
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;
    ~CChildProcess();

    // Starts the child; 0 on success, otherwise the errno value of the failure
    // (ENOENT when the program does not exist, ...).
    int Start(const ChildLaunch& launch);

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // Waits until the child has ended (it is not reaped). `milliseconds` < 0
    // waits without limit. True when it has ended.
    bool WaitForExit(int milliseconds);

    // SIGKILL to the child's whole process group, as long as the child is not
    // yet reaped.
    void KillGroup();

    // After the child has ended: kills what is left of its group and waits,
    // up to `milliseconds`, until no live process remains in it. True when
    // the group is gone.
    bool EndGroup(int milliseconds);

    // Waits for the end and reaps the child. Returns its exit code, or 128 +
    // the signal number when a signal ended it. A second call returns the
    // same value.
    int Reap();

private:
    std::mutex mutex_;
    pid_t pid_ = -1;
    int pidDescriptor_ = -1;
    bool reaped_ = false;
    int exitCode_ = -1;
};

} // namespace zelt
