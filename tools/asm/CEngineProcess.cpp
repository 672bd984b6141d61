#include "tools/asm/CEngineProcess.h"

#include "common/TextUtil.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace zelt::asmfe {
namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The two ends the engine's output travels through.
struct OutputChannel {
    int readEnd = -1;
    int writeEnd = -1;
};

bool OpenPseudoTerminal(OutputChannel& channel) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        return false;
    }
    char name[128];
    if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
        close(master);
        return false;
    }
    const int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        close(master);
        return false;
    }
    termios mode {};
    if (tcgetattr(slave, &mode) == 0) {
        cfmakeraw(&mode);
        tcsetattr(slave, TCSANOW, &mode);
    }
    channel = {master, slave};
    return true;
}

bool OpenPipe(OutputChannel& channel) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    channel = {ends[0], ends[1]};
    return true;
}

[[noreturn]] void ExecEngine(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& folder, int output) {
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing >= 0) {
        dup2(nothing, STDIN_FILENO);
    }
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    if (chdir(folder.c_str()) != 0) {
        _exit(127);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

void DeliverLines(std::string& pending, const CEngineProcess::LineSink& sink) {
    size_t start = 0;
    for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start)) {
        std::string line = pending.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        sink(line);
        start = end + 1;
    }
    pending.erase(0, start);
}

} // namespace

std::string FindEngineProgram() {
    const char* chosen = std::getenv("ZELTM16ASM_GPASM");
    if (chosen != nullptr && *chosen != '\0') {
        return IsExecutableFile(chosen) ? chosen : "";
    }
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr && *path != '\0' ? path : "/usr/local/bin:/usr/bin:/bin");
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
    error_.clear();
    OutputChannel channel;
    if (!OpenPseudoTerminal(channel) && !OpenPipe(channel)) {
        error_ = std::strerror(errno);
        return -1;
    }
    const pid_t child = fork();
    if (child < 0) {
        error_ = std::strerror(errno);
        close(channel.readEnd);
        close(channel.writeEnd);
        return -1;
    }
    if (child == 0) {
        ExecEngine(program, arguments, folder, channel.writeEnd);
    }
    close(channel.writeEnd);

    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(channel.readEnd, buffer, sizeof buffer);
        if (count > 0) {
            pending.append(buffer, static_cast<size_t>(count));
            DeliverLines(pending, sink);
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            break; // end of a pipe, or EIO once the terminal's last writer is gone
        }
    }
    close(channel.readEnd);
    if (!pending.empty()) {
        pending.push_back('\n');
        DeliverLines(pending, sink);
    }

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        if (WEXITSTATUS(status) == 127) {
            error_ = Format("%s could not be run", program.c_str());
        }
        return WEXITSTATUS(status);
    }
    error_ = Format("%s ended abnormally", program.c_str());
    return -1;
}

} // namespace zelt::asmfe
