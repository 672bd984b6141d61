/*
 * Starts one program with posix_spawnp as the leader of a new process group, with its standard
 * streams redirected as the launch asks, then waits for it, kills it and reaps it. WaitForExit
 * only watches for the end, through a pid descriptor when the system gives one and otherwise with
 * waitid and WNOWAIT, so the process id stays reserved until Reap collects it. KillGroup and
 * EndGroup signal the group by that id, and they check reaped_ under the mutex first. Reap
 * collects the status once and keeps the exit code for later calls.
 */
#include "ide/project/buildrunner/CChildProcess.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace zelt {

namespace {

// Frees the attribute and file-action records of one posix_spawn call.
struct SpawnRecords {
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    // Both records are initialised here and destroyed in reverse order, so every return path of
    // Start frees them.
    SpawnRecords() {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnRecords() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

// True when a process other than a zombie belongs to process group `group`.
bool GroupHasLiveMembers(pid_t group) {
    DIR* processes = opendir("/proc");
    // Without /proc no member can be seen, so the group counts as empty.
    if (!processes)
        return false;
    bool found = false;
    while (dirent* entry = readdir(processes)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        char path[300];
        std::snprintf(path, sizeof path, "/proc/%s/stat", entry->d_name);
        std::FILE* file = std::fopen(path, "r");
        if (!file)
            continue;
        char line[512];
        const bool read = std::fgets(line, sizeof line, file) != nullptr;
        std::fclose(file);
        // "pid (name) state ppid pgrp ..."; the name may hold blanks and parentheses.
        const char* close = read ? std::strrchr(line, ')') : nullptr;
        char state = 0;
        int parent = 0;
        int processGroup = 0;
        // The scan starts after the last ')', which skips a name holding blanks or parentheses.
        // Zombie ('Z') and dead ('X') entries do not count, since they still carry the group id
        // but run nothing.
        if (close && std::sscanf(close + 1, " %c %d %d", &state, &parent, &processGroup) == 3 &&
            processGroup == group && state != 'Z' && state != 'X') {
            found = true;
            break;
        }
    }
    closedir(processes);
    return found;
}

int ExitCodeOf(int status) {
    // A signal death maps to 128 plus the signal number, so SIGKILL (9) gives 137; any other
    // status gives -1.
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

int OpenPidDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    // Yields -1 when the kernel refuses; WaitForExit then falls back to waitid.
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    return -1;
#endif
}

} // namespace

CChildProcess::~CChildProcess() {
    // Kill before reaping: Reap waits without limit, so a child that is still running would block
    // the destructor.
    if (Started()) {
        KillGroup();
        Reap();
    }
    if (pidDescriptor_ >= 0)
        close(pidDescriptor_);
}

int CChildProcess::Start(const ChildLaunch& launch) {
    // Returns EINVAL without spawning when a child was already started or no program is named;
    // otherwise it returns posix_spawnp's error number, or 0.
    if (Started() || launch.arguments.empty() || launch.arguments[0].empty())
        return EINVAL;

    SpawnRecords records;
    // Group 0 makes the child lead a new group whose id is its own pid, so KillGroup and EndGroup
    // reach every process it starts.
    posix_spawnattr_setpgroup(&records.attributes, 0);
    sigset_t signals;
    sigemptyset(&signals);
    // The empty set becomes the child's blocked mask before the same set is filled with the
    // signals to reset.
    posix_spawnattr_setsigmask(&records.attributes, &signals);
    // The IDE may ignore SIGPIPE or SIGINT; the assembler gets the defaults.
    for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD})
        sigaddset(&signals, signal);
    posix_spawnattr_setsigdefault(&records.attributes, &signals);
    posix_spawnattr_setflags(&records.attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                                      POSIX_SPAWN_SETSIGDEF);

    posix_spawn_file_actions_t* actions = &records.actions;
    // Without a given input the child reads /dev/null, so a read gets end of file at once.
    if (launch.standardInput >= 0)
        posix_spawn_file_actions_adddup2(actions, launch.standardInput, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (launch.standardOutput >= 0)
        posix_spawn_file_actions_adddup2(actions, launch.standardOutput, STDOUT_FILENO);
    if (launch.standardError >= 0)
        posix_spawn_file_actions_adddup2(actions, launch.standardError, STDERR_FILENO);
    // Only numbers above standard error are accepted, so the passed descriptor cannot replace a
    // standard stream.
    if (launch.passedDescriptor >= 0 && launch.passedAs > STDERR_FILENO)
        posix_spawn_file_actions_adddup2(actions, launch.passedDescriptor, launch.passedAs);
    if (!launch.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(actions, launch.workingDirectory.c_str());

    // The pointers point into launch.arguments, which outlives the spawn call; the cast only meets
    // posix_spawnp's signature.
    std::vector<char*> argv;
    for (const std::string& argument : launch.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int error =
        posix_spawnp(&pid, argv[0], actions, &records.attributes, argv.data(), environ);
    if (error != 0)
        return error;
    pid_ = pid;
    pidDescriptor_ = OpenPidDescriptor(pid);
    return 0;
}

bool CChildProcess::WaitForExit(int milliseconds) {
    if (!Started())
        return true;
    {
        std::lock_guard lock(mutex_);
        if (reaped_)
            return true;
    }
    // The descriptor turns readable when the process ends, without reaping it. Negative
    // milliseconds mean no limit (poll timeout -1); otherwise the time left is recomputed after
    // each EINTR.
    if (pidDescriptor_ >= 0) {
        pollfd entry{pidDescriptor_, POLLIN, 0};
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (true) {
            int timeout = -1;
            if (milliseconds >= 0) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                timeout = static_cast<int>(std::max<long long>(0, left.count()));
            }
            const int ready = poll(&entry, 1, timeout);
            if (ready > 0)
                return true;
            if (ready == 0)
                return false;
            if (errno != EINTR)
                break; // fall back to polling below
        }
    }
    // Without a process descriptor: look every 2 ms without reaping.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (true) {
        siginfo_t info{};
        // WNOWAIT leaves the child waitable for Reap; with WNOHANG, si_pid stays 0 while it runs.
        if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid != 0)
            return true;
        if (milliseconds >= 0 && std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void CChildProcess::KillGroup() {
    // The lock and the reaped_ check keep the signals from reaching an id the system may reuse
    // after Reap.
    std::lock_guard lock(mutex_);
    if (!Started() || reaped_)
        return;
    // The leader is not reaped, so its id still names this group.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
}

bool CChildProcess::EndGroup(int milliseconds) {
    if (!Started())
        return true;
    // SIGKILL goes to the group again every millisecond until /proc shows no live member, which
    // also catches processes started in between. The lock is held during the scan, so Reap cannot
    // release the id midway.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (reaped_)
                return false; // the id no longer safely names the group
            kill(-pid_, SIGKILL);
            if (!GroupHasLiveMembers(pid_))
                return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int CChildProcess::Reap() {
    if (!Started())
        return -1;
    // The wait runs outside the lock, so KillGroup from another thread can still end a child that
    // does not exit.
    WaitForExit(-1);
    std::lock_guard lock(mutex_);
    if (reaped_)
        return exitCode_;
    int status = 0;
    pid_t result;
    do {
        result = waitpid(pid_, &status, 0);
    } while (result < 0 && errno == EINTR);
    // A failed waitpid stores -1 but still marks the child reaped, so a later Reap returns that
    // code without waiting.
    exitCode_ = result == pid_ ? ExitCodeOf(status) : -1;
    reaped_ = true;
    return exitCode_;
}

} // namespace zelt
