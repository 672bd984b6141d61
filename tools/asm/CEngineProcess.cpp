/*
 * Runs the engine as a child process and streams its merged output back line by line. Run opens an
 * output channel: a raw pseudo-terminal, or a pipe when none can be opened. It then spawns the
 * engine with the channel's write end as both of its outputs, and closes its own copy of that end
 * so that reading can end. It reads in a loop and splits the buffered bytes into lines for the
 * sink. A caught stop signal only sets a flag, which the loop turns into one SIGTERM to the
 * engine. InstallStopHandlers must run before Run, or such a signal ends the program instead.
 */
#include "tools/asm/CEngineProcess.h"

#include "common/TextUtil.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace zelt::asmfe {
namespace {

// Limit on a partial line. Once more than 64 KiB are held with no '\n', Run hands them to the sink
// as one line, so an engine that never ends a line cannot grow the buffer without bound.
constexpr size_t kLongestLine = 64 * 1024; // bytes held while waiting for a line end

// Written only by OnStopSignal and read by StopRequested. Being volatile sig_atomic_t makes the
// write from inside a handler well defined.
volatile sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int) {
    g_stopRequested = 1;
}

// True only for an existing regular file that this process may execute. A folder with execute
// permission fails the S_ISREG test.
bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// The two ends the engine's output travels through.
struct OutputChannel {
    // Stays in this process and is read by Run; -1 until a channel is opened.
    int readEnd = -1;
    // Becomes the engine's standard output and error. Run closes its own copy once the engine is
    // started.
    int writeEnd = -1;
};

// On success the master becomes readEnd and the slave writeEnd. O_NOCTTY keeps the terminal from
// becoming this process's controlling terminal. O_CLOEXEC keeps both ends out of the engine except
// through the dup2 actions in SpawnEngine.
bool OpenPseudoTerminal(OutputChannel& channel) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        return false;
    }
    char name[128];
    // If the slave's name does not fit in 128 bytes, ptsname_r fails rather than truncating it,
    // and the master is closed.
    if (grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0) {
        close(master);
        return false;
    }
    const int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        close(master);
        return false;
    }
    // Raw mode turns off echo and the output translation of '\n' into "\r\n". If the attributes
    // cannot be read, the terminal is used as it is, and DeliverLines still drops a trailing '\r'.
    termios mode{};
    if (tcgetattr(slave, &mode) == 0) {
        cfmakeraw(&mode);
        tcsetattr(slave, TCSANOW, &mode);
    }
    channel = {master, slave};
    return true;
}

bool OpenPipe(OutputChannel& channel) {
    int ends[2];
    // The fallback channel, with both ends close-on-exec like the terminal's.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    channel = {ends[0], ends[1]};
    return true;
}

// Starts the engine with posix_spawn (no copy of this process is made): its
// input from /dev/null, both outputs into `output`, its own folder, and the
// default handling of the signals this program catches.
pid_t SpawnEngine(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& folder, int output, std::string& error) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    // The change of folder happens only in the child; this process's working folder stays as it
    // was.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    sigset_t defaults;
    sigemptyset(&defaults);
    // Caught signals reset to their defaults across exec anyway, but the ignored SIGPIPE would be
    // inherited. Listing all four gives the engine default handling of each.
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) {
        sigaddset(&defaults, signal);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    // argv[0] is the program path and the list ends with a null pointer. The const_cast only fits
    // posix_spawn's char* const[] parameter; the strings outlive the call.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    const int result =
        posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns its error number instead of setting errno, so the message is built from
    // `result`.
    if (result != 0) {
        error = Format("%s: %s", program.c_str(), std::strerror(result));
        return -1;
    }
    return child;
}

// Hands each complete line in `pending` to the sink, without its '\n' and one trailing '\r', and
// keeps only the unfinished tail. Example: "ab\r\ncd\n\nef" delivers "ab", "cd" and an empty line,
// and leaves "ef".
void DeliverLines(std::string& pending, const CEngineProcess::LineSink& sink) {
    size_t start = 0;
    for (size_t end = pending.find('\n'); end != std::string::npos;
         end = pending.find('\n', start)) {
        std::string line = pending.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        sink(line);
        start = end + 1;
    }
    // A single erase after the loop keeps the work linear in the buffer's size, rather than
    // shifting the rest after every line.
    pending.erase(0, start);
}

} // namespace

void CEngineProcess::InstallStopHandlers() {
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = 0; // no restart: a blocked read returns, and the run ends the engine
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &stop, nullptr);
    }
    std::signal(SIGPIPE, SIG_IGN);
}

bool CEngineProcess::StopRequested() {
    return g_stopRequested != 0;
}

// A set $ZELTM16ASM_GPASM is used alone: when it is not an executable file, the result is empty
// with no PATH search. An empty PATH entry means the current folder. With PATH unset or empty,
// three fixed folders are searched in order.
std::string FindEngineProgram() {
    const char* chosen = std::getenv("ZELTM16ASM_GPASM");
    if (chosen != nullptr && *chosen != '\0') {
        return IsExecutableFile(chosen) ? chosen : "";
    }
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr && *path != '\0' ? path
                                                               : "/usr/local/bin:/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/gpasm";
        if (IsExecutableFile(candidate)) {
            return candidate;
        }
    }
    return "";
}

int CEngineProcess::Run(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& folder, const LineSink& sink) {
    // Cleared so that Error() is empty after a run that succeeds.
    error_.clear();
    OutputChannel channel;
    // When both channels fail, errno comes from the pipe attempt, which ran last.
    if (!OpenPseudoTerminal(channel) && !OpenPipe(channel)) {
        error_ = std::strerror(errno);
        return -1;
    }
    const pid_t child = SpawnEngine(program, arguments, folder, channel.writeEnd, error_);
    if (child < 0) {
        close(channel.readEnd);
        close(channel.writeEnd);
        return -1;
    }
    // The parent's copy of the write end must go. Otherwise read would never see the end of input
    // after the engine exits, and the loop would block for ever.
    close(channel.writeEnd);
    bool stopSent = false;

    std::string pending;
    char buffer[4096];
    for (;;) {
        // Checked before each read. With no SA_RESTART, a signal makes a blocked read return
        // EINTR, so the loop comes back here and sends SIGTERM only once. It then keeps reading
        // until the engine's output closes.
        if (StopRequested() && !stopSent) {
            kill(child, SIGTERM);
            stopSent = true;
        }
        const ssize_t count = read(channel.readEnd, buffer, sizeof buffer);
        if (count > 0) {
            pending.append(buffer, static_cast<size_t>(count));
            DeliverLines(pending, sink);
            // Example: 70000 bytes with no '\n' are passed to the sink as one line, and the buffer
            // starts empty again.
            if (pending.size() > kLongestLine) {
                sink(pending); // no line end in sight: pass it on rather than hold it
                pending.clear();
            }
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            break; // end of a pipe, or EIO once the terminal's last writer is gone
        }
    }
    close(channel.readEnd);
    // A last line without '\n' is still delivered. The added '\n' lets DeliverLines treat it like
    // any other line.
    if (!pending.empty()) {
        pending.push_back('\n');
        DeliverLines(pending, sink);
    }

    int status = 0;
    // Reaps the child even after a stop, and waits again when a signal interrupts the wait.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A stop takes precedence over the exit status, so the caller gets -1 even when the engine
    // exited normally after SIGTERM.
    if (StopRequested()) {
        error_ = "stopped";
        return -1;
    }
    // Only a normal exit yields its 0..255 status; death by a signal gives -1 with a message.
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    error_ = Format("%s ended abnormally", program.c_str());
    return -1;
}

} // namespace zelt::asmfe
