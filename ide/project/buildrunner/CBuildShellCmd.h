// The build runner: runs the assembler on the project, hands its output to
// the Build tab as it arrives, and, once the assembler has ended, summarises
// the hex file it produced for the status bar's "Checksum=" and "Code=" panes.
//
// Two routes: by default the assembler is started directly with its output on
// pipes (CRedirect); with the environment variable ZELTM16_BUILD_ROUTE set to
// "pipexec", or SetRoute(Route::Pipexec), it runs under the helper pipexec,
// whose records carry the output (CPipexecRoute). Both can be stopped.
//
// Use from the user interface thread:
//   runner.SetTextSink(...);      // Build tab text, called on runner threads
//   runner.SetFinishedSink(...);  // once per started build, on a runner thread
//   runner.RunBuild(request, &messageBoxText);
//   runner.CommandRunning();  runner.StopCommand();
// The sinks are called on the runner's own threads (the text sink on the
// direct route from two readers at once: standard output and standard
// error), except that RunBuild itself passes the last-line warnings to the
// text sink on the calling thread. The user interface marshals every call to
// its thread with a posted (queued) call and returns at once: a sink must
// never wait for the user interface thread, which may be inside StopCommand
// waiting for the runner. Sinks are set while no build runs.
//
// Ownership: one object for the life of the IDE; its destructor stops a
// running build and joins every thread.
#pragma once

#include "ide/project/buildrunner/CPipexecRoute.h"
#include "ide/project/buildrunner/CRedirect.h"
#include "ide/project/buildrunner/CodeImage.h"
#include "ide/project/buildrunner/StatusPaneTexts.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelt {

struct BuildRequest {
    std::string commandLine; // assembler path and AssemblerArguments, as shown in the Build tab
    std::string projectDirectory;         // the assembler runs here
    std::vector<std::string> sourceFiles; // the project's files, for the last-line check
    std::string hexFilePath;        // deleted before the run, summarised after it; "" for none
    std::optional<uint32_t> romEnd; // End of the selected processor's first RomRange
};

// What became of the hex file once the assembler had ended.
enum class HexOutcome {
    NotProduced, // no hex file, or the build was stopped: the panes stay as they are
    TimedOut,    // the file could not be opened: "Checksum=超时", "Code=超时"
    Failed,      // unreadable or bad content: "Checksum=Fail", "Code=Fail"
    Summarised,  // the panes show the checksum and the code size
};

struct BuildOutcome {
    int exitCode = -1;    // the assembler's (through pipexec: the helper's, which is the command's)
    bool stopped = false; // ended by StopCommand
    HexOutcome hex = HexOutcome::NotProduced;
    StatusPaneTexts panes; // set unless hex is NotProduced
};

class CBuildShellCmd : public CRedirect {
public:
    enum class Route { Direct, Pipexec };
    using TextSink = std::function<void(std::string_view text)>;
    using FinishedSink = std::function<void(const BuildOutcome& outcome)>;

    CBuildShellCmd();
    ~CBuildShellCmd() override;

    void SetTextSink(TextSink sink) { textSink_ = std::move(sink); }
    void SetFinishedSink(FinishedSink sink) { finishedSink_ = std::move(sink); }
    void SetRoute(Route route) { route_ = route; }
    Route CurrentRoute() const { return route_; }
    // The helper program for the pipexec route (the Spawn path of the global settings).
    void SetSpawnPath(std::string path) { spawnPath_ = std::move(path); }

    // Deletes an old hex file, sends the last-line warnings to the text sink,
    // and starts the assembler. False when it cannot be started: then
    // `messageBoxText` holds what to show ("Start BuildShellCmd error. \r\n"
    // in the interface language, followed by the system's reason, such as
    // "Argument list too long", unless the program is missing; or "Create
    // pipe failed." or "Create process failed.") and no finished call
    // follows.
    bool RunBuild(const BuildRequest& request, std::string* messageBoxText);

    // Starts `command` in `workingDirectory` on the current route without the
    // build's preparation and summary; the finished sink is still called.
    bool RunCommand(const std::string& command, const std::string& workingDirectory,
                    std::string* messageBoxText = nullptr);

    // True from the start of a build until its summary is made, just before
    // the finished sink is called.
    bool CommandRunning() const;

    // Stops a running build on either route; returns when every process and
    // thread of it is gone.
    void StopCommand();

    // Reads the INHX32 file at `path` into the code image and summarises it.
    bool SummarizeHexFile(const std::string& path);
    const CodeImage& Image() const { return image_; }

    // The route chosen by ZELTM16_BUILD_ROUTE ("pipexec" or anything else).
    static Route RouteFromEnvironment();

protected:
    void OnChildOutput(std::string_view text) override;
    void OnChildErrorOutput(std::string_view text) override;
    void OnChildTerminated() override;

private:
    bool StartOnRoute(const std::string& command, const std::string& workingDirectory,
                      std::string* messageBoxText);
    void Finish(int exitCode, bool stopped);
    void EmitText(std::string_view text);

    TextSink textSink_;
    FinishedSink finishedSink_;
    Route route_;
    std::string spawnPath_;
    CPipexecRoute pipexecRoute_;
    CodeImage image_;
    // Of the current build: the hex file to summarise and the RomRange end.
    std::string hexFilePath_;
    std::optional<uint32_t> romEnd_;
    std::atomic<bool> busy_{false};
};

} // namespace zelt
