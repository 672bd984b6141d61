// Runs the assembler engine from an argument list (never through a shell) in
// a given folder and hands every line it writes, standard output and error
// output merged in order, to a callback as soon as the line is complete.
//
// The engine buffers its output when it writes into a pipe, so it gets a
// pseudo-terminal (raw mode, no echo) as its output when one is available;
// a plain pipe is the fallback. The caller's thread does all the work.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zelt::asmfe {

class CEngineProcess {
public:
    using LineSink = std::function<void(const std::string& line)>;

    // Starts `program` with `arguments` in `folder`, delivers its lines and
    // waits for it. Returns the exit status (0..255), or -1 when it could not
    // be started or ended abnormally; Error() then says why.
    int Run(const std::string& program, const std::vector<std::string>& arguments,
            const std::string& folder, const LineSink& sink);

    const std::string& Error() const { return error_; }

    // Lets SIGTERM, SIGINT and SIGHUP stop a run cleanly: the engine is ended
    // and Run returns -1 with StopRequested() set, so the caller can still
    // remove its work folder. SIGPIPE is ignored, so that a reader that went
    // away cannot end the program before it cleaned up.
    static void InstallStopHandlers();
    static bool StopRequested();

private:
    std::string error_;
};

// The engine program: $ZELTM16ASM_GPASM when set, else "gpasm" on PATH.
// Empty when there is none.
std::string FindEngineProgram();

} // namespace zelt::asmfe
