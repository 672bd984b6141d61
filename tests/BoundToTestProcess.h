// Ties a helper process (the virtual board) to the test program that starts
// it: when a test crashes or is killed, the kernel ends the helper too, instead
// of leaving it serving and holding CTest's output pipe open until the time
// limit.
#pragma once

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace zelt::test {

inline void BindToTestProcess(QProcess& process) {
    const pid_t parent = getpid();
    process.setChildProcessModifier([parent] {
        // Between fork and exec: only async-signal-safe calls.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
    });
}

} // namespace zelt::test
