// The build runner with odd projects and odd processes: definitions that
// look like shell code reach the assembler as one word each, a command line
// too long for the system says so, a long command is echoed cut, and a
// process that left the build's group while holding its output pipe never
// makes Stop Build or the exit wait.
#include "BuildTestSupport.h"
#include "common/StringTable.h"
#include "ide/project/buildrunner/CBuildShellCmd.h"
#include "ide/project/buildrunner/CommandLine.h"
#include "ide/project/model/CProjectMan.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <future>
#include <memory>

namespace zelt {
namespace {

using Route = CBuildShellCmd::Route;
using namespace std::chrono_literals;

constexpr int kWaitMs = 30000;

class HostileBuildTest : public ::testing::TestWithParam<Route> {
protected:
    void SetUp() override {
        SetCurrentLanguage(Language::English);
        runner_ = std::make_unique<CBuildShellCmd>();
        runner_->SetRoute(GetParam());
        runner_->SetSpawnPath(test::PipexecPath());
        recorder_.Attach(*runner_);
    }

    void TearDown() override {
        for (int pid : test::ReadPids(folder_ / "outside"))
            kill(pid, SIGKILL);
    }

    bool Run(const std::string& command, std::string* failure = nullptr) {
        BuildRequest request;
        request.commandLine = command;
        request.projectDirectory = folder_.Path().string();
        return runner_->RunBuild(request, failure);
    }

    // A script that leaves a process outside its group holding both output
    // pipes (its id goes to the file "outside"), says "started", then waits
    // or ends at once.
    std::string OutsideHolderScript(bool waits) const {
        return folder_.Write("holder.sh",
                             "#!/bin/sh\n"
                             "setsid sh -c 'echo $$ >> \"" +
                                 (folder_ / "outside") +
                                 "\"; exec sleep 120' &\n"
                                 "while [ ! -s \"" +
                                 (folder_ / "outside") +
                                 "\" ]; do sleep 0.01; done\n"
                                 "echo started\n" +
                                 std::string(waits ? "sleep 120\n" : ""),
                             true);
    }

    test::ScratchFolder folder_;
    std::unique_ptr<CBuildShellCmd> runner_;
    test::BuildRecorder recorder_;
};

// Each definition is one word for the assembler, whatever it holds; nothing
// in it is run.
TEST_P(HostileBuildTest, DefinitionsReachTheAssemblerAsOneWordEach) {
    const std::string assembler =
        folder_.Write("asm.sh", "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done\n", true);
    const std::string main = folder_.Write("main.asm", "\tnop\n");
    CProjectMan project;
    project.SetMainFile(project.AddFile(main));
    project.Define = {"A=$(cd ..&&touch pwned)", "B=\"quoted value\"", "C=`touch pwned`", "PLAIN"};
    ASSERT_TRUE(Run(ComposeAssemblerCommand(assembler, project.AssemblerArguments(), "")));
    ASSERT_TRUE(recorder_.WaitFinished(kWaitMs));
    const std::string text = recorder_.Text();
    for (const char* word :
         {"[A=$(cd ..&&touch pwned)]", "[B=\"quoted value\"]", "[C=`touch pwned`]", "[PLAIN]"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;
    EXPECT_FALSE(std::filesystem::exists(folder_ / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(folder_.Path().parent_path() / "pwned"));
}

// A process outside the build's group keeps the output pipes open: Stop
// Build returns without waiting for the pipes to end (the drain time is set
// far beyond the deadline to show it).
TEST_P(HostileBuildTest, StopDoesNotWaitForAnOutsideHolderOfThePipes) {
    runner_->SetDrainMilliseconds(600000);
    ASSERT_TRUE(Run(OutsideHolderScript(true)));
    ASSERT_TRUE(recorder_.WaitForText("started", kWaitMs)) << recorder_.Text();
    auto stopped = std::async(std::launch::async, [this] { runner_->StopCommand(); });
    ASSERT_EQ(stopped.wait_for(std::chrono::milliseconds(kWaitMs)), std::future_status::ready)
        << "Stop Build waited for a process outside the build";
    ASSERT_TRUE(recorder_.WaitFinished(kWaitMs));
    EXPECT_TRUE(recorder_.Outcome().stopped);
    EXPECT_FALSE(runner_->CommandRunning());
    for (int pid : test::ReadPids(folder_ / "outside"))
        EXPECT_TRUE(test::ProcessAlive(pid)) << "the outside process is not the build's to end";
}

// The same at exit: the runner goes away while the build runs.
TEST_P(HostileBuildTest, ExitDoesNotWaitForAnOutsideHolderOfThePipes) {
    runner_->SetDrainMilliseconds(600000);
    ASSERT_TRUE(Run(OutsideHolderScript(true)));
    ASSERT_TRUE(recorder_.WaitForText("started", kWaitMs)) << recorder_.Text();
    auto destroyed = std::async(std::launch::async, [this] { runner_.reset(); });
    ASSERT_EQ(destroyed.wait_for(std::chrono::milliseconds(kWaitMs)), std::future_status::ready)
        << "the exit waited for a process outside the build";
}

// A build that ends by itself while an outside process holds the pipes ends
// after the drain time, with everything it wrote.
TEST_P(HostileBuildTest, AnEndedBuildFinishesDespiteAnOutsideHolder) {
    if (GetParam() == Route::Pipexec)
        GTEST_SKIP()
            << "the helper ends only when its command's output ends; Stop Build ends it (above)";
    runner_->SetDrainMilliseconds(200);
    ASSERT_TRUE(Run(OutsideHolderScript(false)));
    ASSERT_TRUE(recorder_.WaitFinished(kWaitMs)) << recorder_.Text();
    EXPECT_NE(recorder_.Text().find("started"), std::string::npos);
    EXPECT_FALSE(recorder_.Outcome().stopped);
    EXPECT_EQ(recorder_.Outcome().exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Routes, HostileBuildTest, ::testing::Values(Route::Direct, Route::Pipexec),
                         [](const auto& info) {
                             return info.param == Route::Direct ? "Direct" : "Pipexec";
                         });

// One argument longer than the system takes for a single word.
TEST(HostileBuildCommand, ACommandTooLongForTheSystemSaysSo) {
    SetCurrentLanguage(Language::English);
    test::ScratchFolder folder;
    CBuildShellCmd runner;
    runner.SetRoute(Route::Direct);
    std::string failure;
    BuildRequest request;
    request.commandLine = "echo " + std::string(4 << 20, 'D');
    request.projectDirectory = folder.Path().string();
    EXPECT_FALSE(runner.RunBuild(request, &failure));
    EXPECT_NE(failure.find("Start BuildShellCmd error."), std::string::npos) << failure;
    EXPECT_NE(failure.find("Argument list too long"), std::string::npos) << failure;
    EXPECT_FALSE(runner.CommandRunning());

    // A program that cannot run says why; a missing one is named in the Build tab.
    request.commandLine = folder.Write("not-executable.sh", "#!/bin/sh\n", false);
    EXPECT_FALSE(runner.RunBuild(request, &failure));
    EXPECT_NE(failure.find("Permission denied"), std::string::npos) << failure;
}

TEST(HostileBuildCommand, LongCommandsAreEchoedCut) {
    SetCurrentLanguage(Language::English);
    EXPECT_EQ(ShownCommandText("asm main.asm -p16"), "asm main.asm -p16");
    const std::string exact(kLongestShownCommand, 'x');
    EXPECT_EQ(ShownCommandText(exact), exact);

    const std::string huge = "asm " + std::string(10 << 20, 'D');
    const std::string shown = ShownCommandText(huge);
    EXPECT_EQ(shown.compare(0, kLongestShownCommand, huge, 0, kLongestShownCommand), 0);
    EXPECT_EQ(shown.substr(kLongestShownCommand),
              " ... (" + std::to_string(huge.size() - kLongestShownCommand) + " more bytes)");

    // A cut never splits a character.
    const std::string chinese =
        std::string(kLongestShownCommand - 1, 'x') + "\xE5\xAE\x8B" + "tail";
    EXPECT_EQ(ShownCommandText(chinese).substr(0, kLongestShownCommand),
              std::string(kLongestShownCommand - 1, 'x') + " ");
}

} // namespace
} // namespace zelt
