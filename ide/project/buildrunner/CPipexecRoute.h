// The build route through the helper pipexec: the helper runs the build
// command and sends its output back as length-prefixed records over a pipe
// whose write end it inherits as descriptor 3 ("-h 3").
//
// pipexec hands its command to /bin/sh, so this route passes every word of
// the build command quoted for the shell: the shell gives the assembler
// exactly the words of the command line, and a file name holding ";", "$(...)"
// or quotes stays a file name. A final "2>&1" brings the assembler's error
// output into the records too.
//
// Threads: one worker per run reads the records; the text sink and the end
// sink are called on it (the end sink once, after the helper is reaped).
// Sinks must not wait for the thread that calls Stop. Stop ends the helper's
// whole process group and joins the worker.
#pragma once

#include "ide/project/buildrunner/CChildProcess.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace zelt {

class CPipexecRoute {
public:
    using TextSink = std::function<void(std::string_view text)>;
    using EndSink = std::function<void(int exitCode, bool stopped)>;

    static constexpr int kHandleInChild = 3;

    CPipexecRoute();
    CPipexecRoute(const CPipexecRoute&) = delete;
    CPipexecRoute& operator=(const CPipexecRoute&) = delete;
    ~CPipexecRoute();

    // The helper's command as it is shown: "%s -h %d %s".
    static std::string HelperCommandText(const std::string& spawnPath, const std::string& command);

    // Starts the helper. On failure returns false and sets `failure` to
    // "Create pipe failed." or "Create process failed.".
    bool Start(const std::string& spawnPath, const std::string& command,
               const std::string& workingDirectory, TextSink textSink, EndSink endSink,
               std::string* failure);

    // True from a successful Start until the helper is reaped.
    bool Running() const { return running_.load(); }

    void Stop();

private:
    struct Run;
    void Work(Run* run);

    std::unique_ptr<Run> run_;
    std::atomic<bool> running_{false};
};

} // namespace zelt
