#include "ide/project/buildrunner/CBuildShellCmd.h"

#include "common/Paths.h"
#include "common/StringTable.h"
#include "common/TextUtil.h"
#include "ide/project/buildrunner/LastLineCheck.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace zelt {

namespace {

constexpr size_t kCodeImageBytes = 32768;
constexpr int kOpenTries = 5;
constexpr auto kOpenRetryPause = std::chrono::milliseconds(100);

// The file can be opened for reading within a few tries.
bool OpensForReading(const std::string& path) {
    for (int attempt = 0; attempt < kOpenTries; ++attempt) {
        if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
            std::fclose(file);
            return true;
        }
        if (attempt + 1 < kOpenTries)
            std::this_thread::sleep_for(kOpenRetryPause);
    }
    return false;
}

} // namespace

CBuildShellCmd::CBuildShellCmd() : route_(RouteFromEnvironment()) {}

CBuildShellCmd::~CBuildShellCmd() {
    StopCommand();
}

CBuildShellCmd::Route CBuildShellCmd::RouteFromEnvironment() {
    const char* value = std::getenv("ZELTM16_BUILD_ROUTE");
    return value && EqualsIgnoreCase(value, "pipexec") ? Route::Pipexec : Route::Direct;
}

bool CBuildShellCmd::RunBuild(const BuildRequest& request, std::string* messageBoxText) {
    if (CommandRunning())
        return false;
    if (!request.hexFilePath.empty() && FileExists(request.hexFilePath))
        unlink(ToNativeSeparators(request.hexFilePath).c_str());
    const std::string warnings = LastLineWarnings(request.sourceFiles, request.projectDirectory);
    if (!warnings.empty())
        EmitText(warnings);
    hexFilePath_ = request.hexFilePath;
    romEnd_ = request.romEnd;
    return StartOnRoute(request.commandLine, request.projectDirectory, messageBoxText);
}

bool CBuildShellCmd::RunCommand(const std::string& command, const std::string& workingDirectory,
                                std::string* messageBoxText) {
    if (CommandRunning())
        return false;
    hexFilePath_.clear();
    romEnd_.reset();
    return StartOnRoute(command, workingDirectory, messageBoxText);
}

bool CBuildShellCmd::StartOnRoute(const std::string& command, const std::string& workingDirectory,
                                  std::string* messageBoxText) {
    // Busy before the start: a child that ends at once finishes the build
    // before the start call returns.
    busy_ = true;
    bool started;
    if (route_ == Route::Direct) {
        started = StartChild(command, workingDirectory);
        // The system's reason follows, so that a command line too long for
        // the system says "Argument list too long" rather than nothing; a
        // missing program is named by the Build tab's "Unable to start" line.
        if (!started && messageBoxText) {
            *messageBoxText = LoadText(text::BuildStartFailed);
            if (StartError() != 0 && StartError() != ENOENT)
                *messageBoxText += std::strerror(StartError());
        }
    } else {
        started = pipexecRoute_.Start(
            spawnPath_, command, workingDirectory,
            [this](std::string_view text) { EmitText(text); },
            [this](int exitCode, bool stopped) { Finish(exitCode, stopped); }, messageBoxText);
    }
    if (!started)
        busy_ = false;
    return started;
}

bool CBuildShellCmd::CommandRunning() const {
    return busy_.load();
}

void CBuildShellCmd::StopCommand() {
    StopChild();
    pipexecRoute_.Stop();
}

bool CBuildShellCmd::SummarizeHexFile(const std::string& path) {
    PrepareImage(image_, kCodeImageBytes);
    ReadHexImage(path, image_);
    return SummarizeCodeImage(image_);
}

void CBuildShellCmd::OnChildOutput(std::string_view text) {
    EmitText(text);
}

void CBuildShellCmd::OnChildErrorOutput(std::string_view text) {
    EmitText(text);
}

void CBuildShellCmd::OnChildTerminated() {
    StopChild();
    Finish(ChildExitCode(), ChildWasStopped());
}

void CBuildShellCmd::EmitText(std::string_view text) {
    if (textSink_)
        textSink_(text);
}

// Runs on the runner's thread once the assembler has ended, so the hex file
// is complete when it is read; nothing here waits on the user interface.
void CBuildShellCmd::Finish(int exitCode, bool stopped) {
    BuildOutcome outcome;
    outcome.exitCode = exitCode;
    outcome.stopped = stopped;
    const std::string hexPath = ToNativeSeparators(hexFilePath_);
    if (!stopped && !hexPath.empty() && FileExists(hexPath)) {
        if (!OpensForReading(hexPath)) {
            outcome.hex = HexOutcome::TimedOut;
            outcome.panes = TimeoutPaneTexts();
        } else if (!SummarizeHexFile(hexPath)) {
            outcome.hex = HexOutcome::Failed;
            outcome.panes = FailPaneTexts();
        } else {
            outcome.hex = HexOutcome::Summarised;
            outcome.panes = SummaryPaneTexts(image_, romEnd_);
        }
    }
    busy_ = false;
    if (finishedSink_)
        finishedSink_(outcome);
}

} // namespace zelt
