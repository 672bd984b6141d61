/*
 * Support code for the tests: it locates the built front end under ZELT_DIST_DIR, reads and writes
 * whole files byte for byte, and makes a uniquely named temporary folder that is deleted with its
 * contents when its ScratchFolder is destroyed. RunAssembler starts the front end as a child
 * process, sends its standard and error output into one pipe, reads the pipe to the end, then
 * waits. It returns the text and exit code in a RunResult, which Lines and HasLineStartingWith
 * search line by line.
 */
#include "AsmTestSupport.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace zelt::asmtest {

std::string AssemblerProgram() {
    return std::string(ZELT_DIST_DIR) + "/IDE/ZELTM16Asm";
}

// Binary mode returns the file's bytes with line endings unchanged.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parent folders are created first, so callers can write nested relative paths such as
// "src/defs.inc" in one step.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// mkdtemp replaces the six X characters in place. If it fails, path_ stays empty and Path()
// returns an empty path.
ScratchFolder::ScratchFolder(const std::string& name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (name + " XXXXXX")).string();
    if (mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

// The error_code overload keeps the destructor from throwing when removal fails.
ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// getline splits at '\n' and drops it; a last line without a newline is still returned, and any
// '\r' stays in the line.
std::vector<std::string> RunResult::Lines() const {
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// rfind with position 0 only matches at the start, so this is a prefix test. The output is split
// again on every call.
bool RunResult::HasLineStartingWith(const std::string& prefix) const {
    for (const std::string& line : Lines()) {
        if (line.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

RunResult RunAssembler(const std::vector<std::string>& arguments,
                       const std::filesystem::path& folder,
                       const std::map<std::string, std::string>& environment) {
    RunResult result;
    int ends[2];
    // If the pipe cannot be made, the result keeps exitCode -1 and empty output.
    if (pipe(ends) != 0) {
        return result;
    }
    const std::string program = AssemblerProgram();
    const pid_t child = fork();
    if (child == 0) {
        // Both streams share one pipe, so their lines are kept in the order the child wrote them.
        dup2(ends[1], STDOUT_FILENO);
        dup2(ends[1], STDERR_FILENO);
        close(ends[0]);
        close(ends[1]);
        // The changes happen in the child only, so the test process's own environment is never
        // altered.
        for (const auto& [name, value] : environment) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
        if (chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        // execv does no PATH search, which is why AssemblerProgram returns a full path; 127 marks
        // an exec failure.
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // The parent must close its write end; otherwise read would not see end of file once the child
    // exits, and the loop would never end.
    close(ends[1]);
    char buffer[4096];
    // The pipe is drained before waitpid, so a child that fills the pipe buffer is never left
    // blocked while the parent waits.
    for (;;) {
        const ssize_t count = read(ends[0], buffer, sizeof buffer);
        if (count > 0) {
            result.output.append(buffer, static_cast<size_t>(count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal is reported as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace zelt::asmtest
