// The build runner with real processes and pipes, on both routes.
#include "BuildTestSupport.h"
#include "common/settings/SettingsText.h"
#include "common/StringTable.h"
#include "common/TextUtil.h"
#include "ide/project/buildrunner/CBuildShellCmd.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zelt {
namespace {

using Route = CBuildShellCmd::Route;
using namespace std::chrono_literals;

// Generous: a new, busy 2-core machine runs the tests.
constexpr int kWaitMs = 30000;

// A hex file of four programmed words at 0x10, written in two halves.
const std::string kHexFirstHalf = ":08001000010203040506070858\n";
// The first half is later split after 20 characters, so a read during the build sees an incomplete
// record.
const std::string kHexSecondHalf = ":00000001FF\n";

// The suite runs once per route. Each test gets a new scratch folder, a runner set to that route
// with the helper's spawn path, and a recorder that collects text, pieces and outcomes. The
// language is set to English so failure texts compare against their English wording.
class BuildShellCmdTest : public ::testing::TestWithParam<Route> {
protected:
    void SetUp() override {
        SetCurrentLanguage(Language::English);
        runner_ = std::make_unique<CBuildShellCmd>();
        runner_->SetRoute(GetParam());
        runner_->SetSpawnPath(test::PipexecPath());
        recorder_.Attach(*runner_);
    }

    // The text as the direct route delivers it; the helper route turns every
    // line feed into CR LF.
    std::string Lines(const std::string& text) const {
        // For example, "out\n" stays as it is on the direct route and becomes "out\r\n" on the
        // helper route.
        if (GetParam() == Route::Direct)
            return text;
        std::string converted;
        for (char c : text) {
            if (c == '\n')
                converted += '\r';
            converted += c;
        }
        return converted;
    }

    // The command runs in the scratch folder. The result is RunBuild's: false when the start fails
    // or is refused, with the reason put into failure when it is given.
    bool Run(const std::string& command, std::string* failure = nullptr) {
        BuildRequest request;
        request.commandLine = command;
        request.projectDirectory = folder_.Path().string();
        return runner_->RunBuild(request, failure);
    }

    test::ScratchFolder folder_;
    std::unique_ptr<CBuildShellCmd> runner_;
    test::BuildRecorder recorder_;
};

// find is used rather than equality because stdout and stderr are separate pipes, and their lines
// may arrive in either order. Exit status 3 must reach the outcome unchanged.
TEST_P(BuildShellCmdTest, StreamsBothStreamsAndReportsTheExitCode) {
    ASSERT_TRUE(Run("sh -c \"echo out; echo err >&2; exit 3\""));
    ASSERT_TRUE(recorder_.WaitFinished(kWaitMs));
    EXPECT_FALSE(runner_->CommandRunning());
    const std::string text = recorder_.Text();
    EXPECT_NE(text.find(Lines("out\n")), std::string::npos) << text;
    EXPECT_NE(text.find(Lines("err\n")), std::string::npos) << text;
    const BuildOutcome outcome = recorder_.Outcome();
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(outcome.hex, HexOutcome::NotProduced);
    EXPECT_EQ(recorder_.FinishedCount(), 1);
}

// pwd proves the working folder. cat returns at once only if standard input is empty, so a build
// that inherited an open input would not finish.
TEST_P(BuildShellCmdTest, RunsInTheProjectFolderWithEmptyInput) {
    ASSERT_TRUE(Run("sh -c \"pwd; cat; echo done\""));
    ASSERT_TRUE(recorder_.WaitFinished(kWaitMs));
    EXPECT_EQ(recorder_.Text(), Lines(folder_.Path().string() + "\ndone\n"));
}

TEST_P(BuildShellCmdTest, SummarisesTheHexFileOnlyAfterTheAssemblerEnded) {
    // The file appears half written and is completed 400 ms later: read any
    // earlier it would give "Fail".
    const std::string script = folder_.Write("slowasm.sh",
                                             "#!/bin/sh\n"
                                             "printf '" +
                                                 kHexFirstHalf.substr(0, 20) +
                                                 "' > out.hex\n"
                                                 "sleep 0.4\n"
                                                 "printf '" +
                                                 kHexFirstHalf.substr(20) + kHexSecondHalf +
                                                 "' >> out.hex\n"
                                                 "echo assembled\n",
                                             true);
    // A stale file is in place before the build, so an early read would see wrong content rather
    // than no file at all.
    folder_.Write("out.hex", "stale content of an earlier build");
    BuildRequest request;
    request.commandLine = script;
    request.projectDirectory = folder_.Path().string();
    request.hexFilePath = folder_ / "out.hex";
    request.romEnd = 0x0FFF;
    ASSERT_TRUE(runner_->RunBuild(request, nullptr));
    ASSERT_TRUE(recorder_.WaitFinished(kWaitMs));
    const BuildOutcome outcome = recorder_.Outcome();
    ASSERT_EQ(outcome.hex, HexOutcome::Summarised);
    EXPECT_EQ(outcome.panes.checksum, "Checksum=30380(0x76AC)"); // CRC-16/XMODEM of 01..08
    EXPECT_EQ(outcome.panes.code, "Code=23(0x0017)0.5%");
    EXPECT_EQ(runner_->Image().words, 4);
}

// Each case starts with a valid hex file from an earlier build in place. A script that leaves the
// file untouched gives NotProduced and an empty checksum pane. Overwriting it with a bad record,
// or with a file that has no data, gives Failed and "Checksum=Fail".
TEST_P(BuildShellCmdTest, HexOutcomes) {
    struct Case {
        const char* name;
        std::string script; // run in the project folder
        HexOutcome hex;
        const char* checksumPane;
    };
    const Case cases[] = {
        {"no hex file: panes unchanged", "#!/bin/sh\necho nothing\n", HexOutcome::NotProduced, ""},
        {"bad record: Fail", "#!/bin/sh\nprintf ':0000000300\\n' > out.hex\n", HexOutcome::Failed,
         "Checksum=Fail"},
        {"no data: Fail", "#!/bin/sh\nprintf ':00000001FF\\n' > out.hex\n", HexOutcome::Failed,
         "Checksum=Fail"},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case keeps every outcome and count to that case alone.
        test::BuildRecorder recorder;
        recorder.Attach(*runner_);
        folder_.Write("out.hex", kHexFirstHalf + kHexSecondHalf); // the previous build's file
        BuildRequest request;
        request.commandLine = folder_.Write("asm.sh", c.script, true);
        request.projectDirectory = folder_.Path().string();
        request.hexFilePath = folder_ / "out.hex";
        ASSERT_TRUE(runner_->RunBuild(request, nullptr)) << c.name;
        ASSERT_TRUE(recorder.WaitFinished(kWaitMs)) << c.name;
        EXPECT_EQ(recorder.Outcome().hex, c.hex) << c.name;
        EXPECT_EQ(recorder.Outcome().panes.checksum, c.checksumPane) << c.name;
        // Stopping after the build has finished resets the runner before the next case; a stop
        // with nothing running does no harm, as the stop test shows.
        runner_->StopCommand();
    }
}

TEST_P(BuildShellCmdTest, UnopenableHexFileTimesOut) {
    // A socket where the hex file should be: it exists but cannot be opened,
    // whoever runs the test. The assembler ends only once the socket is there
    // (the gate file), however slowly the test gets to bind it.
    const std::string gate = folder_ / "gate";
    BuildRequest request;
    // The script prints "ready" and then waits up to 6000 × 10 ms, that is 60 s, for the gate
    // file, so the assembler is still running while the socket is bound.
    request.commandLine =
        folder_.Write("asm.sh",
                      "#!/bin/sh\necho ready\n"
                      "i=0; while [ ! -e '" +
                          gate + "' ] && [ $i -lt 6000 ]; do sleep 0.01; i=$((i+1)); done\n",
                      true);
    request.projectDirectory = folder_.Path().string();
    request.hexFilePath = folder_ / "out.hex";
    ASSERT_TRUE(runner_->RunBuild(request, nullptr));
    ASSERT_TRUE(recorder_.WaitForText("ready", kWaitMs));
    const int socketDescriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a fixed-size array; the path plus its terminator must fit before strcpy.
    ASSERT_LT(request.hexFilePath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, request.hexFilePath.c_str());
    ASSERT_EQ(bind(socketDescriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
        << std::strerror(errno);
    // The gate is created only after bind succeeds, so the assembler ends with the socket already
    // at the hex path. The runner's attempt to open that file then ends as TimedOut.
    folder_.Write("gate", "");
    ASSERT_TRUE(recorder_.WaitFinished(kWaitMs));
    close(socketDescriptor);
    EXPECT_EQ(recorder_.Outcome().hex, HexOutcome::TimedOut);
    EXPECT_EQ(recorder_.Outcome().panes.checksum, "Checksum=超时");
    EXPECT_EQ(recorder_.Outcome().panes.code, "Code=超时");
}

// How long the stop takes is a figure: ending the group may wait its full
// allowance on a busy machine, so no time limit is asserted.
TEST_P(BuildShellCmdTest, StopEndsTheChildAndWhatItStarted) {
    // The script records its own PID and the PID of the background sleep, so the test can check
    // that the grandchild was ended too, not only the direct child.
    const std::string pids = folder_ / "pids";
    const std::string script = folder_.Write("longasm.sh",
                                             "#!/bin/sh\n"
                                             "sleep 30 &\n"
                                             "echo $$ >> " +
                                                 pids +
                                                 "\n"
                                                 "echo $! >> " +
                                                 pids +
                                                 "\n"
                                                 "echo started\n"
                                                 "sleep 30\n",
                                             true);
    ASSERT_TRUE(Run(script));
    ASSERT_TRUE(recorder_.WaitForText("started", kWaitMs));
    EXPECT_TRUE(runner_->CommandRunning());
    const std::vector<int> started = test::ReadPids(pids);
    ASSERT_EQ(started.size(), 2u);

    const auto before = std::chrono::steady_clock::now();
    // The measurement is only printed as a figure; nothing is asserted about it.
    runner_->StopCommand();
    const auto took = std::chrono::steady_clock::now() - before;
    std::printf("[ figure ] %s route: stop took %.1f ms\n",
                GetParam() == Route::Direct ? "direct" : "pipexec",
                std::chrono::duration<double, std::milli>(took).count());
    EXPECT_FALSE(runner_->CommandRunning());
    ASSERT_TRUE(recorder_.WaitFinished(kWaitMs));
    EXPECT_TRUE(recorder_.Outcome().stopped);
    EXPECT_EQ(recorder_.Outcome().hex, HexOutcome::NotProduced);
    for (int pid : started)
        EXPECT_FALSE(test::ProcessAlive(pid)) << pid;
    // A second stop must not produce a second "finished"; FinishedCount stays at 1.
    runner_->StopCommand(); // a second stop finds nothing left
    EXPECT_EQ(recorder_.FinishedCount(), 1);

    // The runner builds again afterwards.
    test::BuildRecorder again;
    // A new recorder keeps the second build's outcome apart from the stopped one.
    again.Attach(*runner_);
    ASSERT_TRUE(Run("echo again"));
    ASSERT_TRUE(again.WaitFinished(kWaitMs));
    EXPECT_EQ(again.Outcome().exitCode, 0);
}

TEST_P(BuildShellCmdTest, DestroyingTheRunnerStopsTheBuild) {
    const std::string pids = folder_ / "pids";
    const std::string script = folder_.Write(
        "longasm.sh", "#!/bin/sh\necho $$ > " + pids + "\necho started\nsleep 30\n", true);
    ASSERT_TRUE(Run(script));
    ASSERT_TRUE(recorder_.WaitForText("started", kWaitMs));
    const std::vector<int> started = test::ReadPids(pids);
    // Destroying the runner mid-build must end the child before the destructor returns; the
    // script's PID is checked immediately afterwards.
    runner_.reset();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_FALSE(test::ProcessAlive(started[0]));
}

// A second start while a build runs is refused and leaves the running build
// alone: its output, its end and its one "finished".
TEST_P(BuildShellCmdTest, AStartWhileABuildRunsIsRefused) {
    const std::string gate = folder_ / "gate";
    // The gate loop keeps the first build running until the test creates the gate, so both later
    // starts are made while it runs.
    const std::string script =
        folder_.Write("gatedasm.sh",
                      "#!/bin/sh\necho first\n"
                      "i=0; while [ ! -e '" +
                          gate +
                          "' ] && [ $i -lt 6000 ]; do sleep 0.01; i=$((i+1)); done\n"
                          "echo first done\nexit 4\n",
                      true);
    ASSERT_TRUE(Run(script));
    ASSERT_TRUE(recorder_.WaitForText("first", kWaitMs));
    std::string failure;
    EXPECT_FALSE(Run("echo second", &failure));
    EXPECT_FALSE(runner_->RunCommand("echo third", folder_.Path().string(), &failure));
    EXPECT_TRUE(runner_->CommandRunning());
    folder_.Write("gate", "");
    ASSERT_TRUE(recorder_.WaitFinished(kWaitMs));
    EXPECT_EQ(recorder_.Outcome().exitCode, 4);
    // The text holds only the first build's lines, so neither refused command produced any output.
    EXPECT_EQ(recorder_.Text(), Lines("first\nfirst done\n"));
    EXPECT_EQ(recorder_.FinishedCount(), 1);
}

TEST_P(BuildShellCmdTest, SendsLastLineWarningsBeforeTheOutput) {
    BuildRequest request;
    request.commandLine = "echo assembled";
    request.projectDirectory = folder_.Path().string();
    // main.asm ends with "  end" and no newline. The runner emits the warning as
    // ".\\main.asm:9999:warning ..." before the assembler's output. The warning is not passed
    // through Lines, so it ends in a plain LF on both routes.
    request.sourceFiles = {folder_.Write("main.asm", "  nop\n  end")};
    ASSERT_TRUE(runner_->RunBuild(request, nullptr));
    ASSERT_TRUE(recorder_.WaitFinished(kWaitMs));
    EXPECT_EQ(recorder_.Text(),
              ".\\main.asm:9999:warning last line of file ends without a newline\n" +
                  Lines("assembled\n"));
}

// The direct route fails at start: RunBuild returns false, failure holds the start error, "Unable
// to start <command>" goes to the text, and no "finished" is sent. On the helper route the start
// succeeds, and the shell exits with 127 for the missing program.
TEST_P(BuildShellCmdTest, MissingAssembler) {
    std::string failure;
    const std::string missing = folder_ / "no-such-assembler";
    if (GetParam() == Route::Direct) {
        EXPECT_FALSE(Run(missing + " main.asm", &failure));
        EXPECT_EQ(failure, "Start BuildShellCmd error. \r\n");
        EXPECT_EQ(recorder_.Text(), "Unable to start " + missing + " main.asm\n");
        EXPECT_EQ(recorder_.FinishedCount(), 0);
    } else {
        // The helper starts; the shell it uses reports the missing program.
        ASSERT_TRUE(Run(missing + " main.asm", &failure));
        ASSERT_TRUE(recorder_.WaitFinished(kWaitMs));
        EXPECT_EQ(recorder_.Outcome().exitCode, 127);
        EXPECT_NE(recorder_.Text().find("no-such-assembler"), std::string::npos);
    }
    EXPECT_FALSE(runner_->CommandRunning());
}

// With the helper missing, the start fails with "Create process failed." and nothing is left
// running.
TEST(BuildShellCmdPipexec, MissingHelperCannotBeStarted) {
    CBuildShellCmd runner;
    runner.SetRoute(Route::Pipexec);
    runner.SetSpawnPath(std::string(ZELT_BINARY_DIR) + "/no-such-pipexec");
    std::string failure;
    BuildRequest request;
    request.commandLine = "echo x";
    EXPECT_FALSE(runner.RunBuild(request, &failure));
    EXPECT_EQ(failure, "Create process failed.");
    EXPECT_FALSE(runner.CommandRunning());
}

TEST(BuildShellCmdRoute, ChosenByTheEnvironment) {
    // "PIPEXEC" in capitals still selects the helper route, so the value is matched without regard
    // to case. An unset variable falls back to Direct, and unsetting it at the end keeps the
    // process environment clean for other tests.
    setenv("ZELTM16_BUILD_ROUTE", "PIPEXEC", 1);
    EXPECT_EQ(CBuildShellCmd::RouteFromEnvironment(), Route::Pipexec);
    setenv("ZELTM16_BUILD_ROUTE", "direct", 1);
    EXPECT_EQ(CBuildShellCmd::RouteFromEnvironment(), Route::Direct);
    unsetenv("ZELTM16_BUILD_ROUTE");
    EXPECT_EQ(CBuildShellCmd::RouteFromEnvironment(), Route::Direct);
}

// A main file name with characters a shell would act on is one argument of
// the assembler and nothing else runs; a name with a double quote cannot be
// passed through the build command's quoting and fails cleanly.
TEST_P(BuildShellCmdTest, HostileMainFileNames) {
    const std::string received = folder_ / "received";
    const std::string assembler = folder_.Write("asm.sh",
                                                "#!/bin/sh\n"
                                                "printf '%s' \"$1\" > " +
                                                    received +
                                                    "\n"
                                                    "test -f \"$1\"\n",
                                                true);
    struct Case {
        const char* name;
        bool passes; // reaches the assembler unchanged
    };
    const Case cases[] = {
        {"my main.asm", true},           {"semi;touch INJECTED.asm", true},
        {"$(touch INJECTED).asm", true}, {"`touch INJECTED`.asm", true},
        {"it's here.asm", true},         {"and && touch INJECTED | x.asm", true},
        {"quote\"name.asm", false},      {"both \"q\" and space.asm", false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(received);
        const std::string main = folder_.Write(c.name, "  end\n");
        // The main file argument as the project composes it: in double quotes
        // when it holds a blank after its first character.
        const bool blank = main.find(' ', 1) != std::string::npos;
        const std::string arguments =
            Format(blank ? " \"%s\"" : " %s", main.c_str()) + " -a inhx32 -i  -w1 ";
        test::BuildRecorder recorder;
        recorder.Attach(*runner_);
        ASSERT_TRUE(Run(assembler + " " + arguments)) << c.name;
        ASSERT_TRUE(recorder.WaitFinished(kWaitMs)) << c.name;
        runner_->StopCommand();
        std::string argument;
        const bool reached = ReadWholeFile(received, argument);
        if (c.passes) {
            EXPECT_TRUE(reached) << c.name << ": the assembler did not run";
            EXPECT_EQ(argument, main) << c.name;
            EXPECT_EQ(recorder.Outcome().exitCode, 0) << c.name;
        } else {
            // For names with a double quote, only a failed exit is required; the received argument
            // is not compared.
            EXPECT_NE(recorder.Outcome().exitCode, 0) << c.name;
        }
        // If any part of a name had been run by a shell, an INJECTED file would appear in the
        // folder.
        EXPECT_FALSE(std::filesystem::exists(folder_ / "INJECTED")) << c.name;
        std::filesystem::remove(main);
    }
}

// Figure, not a check: how long the output takes from the assembler's write
// to the text sink.
TEST_P(BuildShellCmdTest, OutputLatencyFigure) {
    const std::string probe =
        std::string(ZELT_BINARY_DIR) + "/tests/ide/project/buildrunner/build_output_probe";
    ASSERT_TRUE(Run(probe + " 10 50"));
    ASSERT_TRUE(recorder_.WaitFinished(kWaitMs));
    // Each line is "t=<steady clock ns>\n", written and flushed before a pause.
    // A read may carry several lines or part of one: a line arrived with the
    // piece that completed it.
    double worst = 0, total = 0;
    int lines = 0;
    std::string pending;
    // Pieces are processed in arrival order, and pending carries any partial line over to the next
    // piece.
    for (const auto& piece : recorder_.Pieces()) {
        pending += piece.text;
        for (size_t end; (end = pending.find('\n')) != std::string::npos;
             pending.erase(0, end + 1)) {
            const size_t at = pending.find("t=");
            // A line without "t=" before its newline is skipped.
            if (at >= end)
                continue;
            const long long written = std::stoll(pending.substr(at + 2, end - at - 2));
            // The probe writes steady-clock nanoseconds; subtracting them from the piece's arrival
            // count and dividing by 1e6 gives milliseconds.
            const double ms = (piece.arrived.time_since_epoch().count() - written) / 1e6;
            worst = std::max(worst, ms);
            total += ms;
            ++lines;
        }
    }
    ASSERT_EQ(lines, 10);
    std::printf(
        "[ figure ] %s route: output reaches the sink in %.3f ms on average, %.3f ms at most\n",
        GetParam() == Route::Direct ? "direct" : "pipexec", total / lines, worst);
    // The worst latency is stored in microseconds as an integer test property.
    RecordProperty("worst_latency_us", static_cast<int>(worst * 1000));
}

// The parameter names give each test the suffix Direct or Pipexec.
INSTANTIATE_TEST_SUITE_P(Routes, BuildShellCmdTest,
                         ::testing::Values(Route::Direct, Route::Pipexec), [](const auto& info) {
                             return info.param == Route::Direct ? "Direct" : "Pipexec";
                         });

} // namespace
} // namespace zelt
