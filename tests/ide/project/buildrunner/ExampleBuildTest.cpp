// A real build of the example project with the real assembler front end, on
// both routes, with the texts the status bar shows.
#include "BuildTestSupport.h"
#include "common/TextUtil.h"
#include "ide/project/buildrunner/CBuildShellCmd.h"
#include "ide/project/buildrunner/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zelt {
namespace {

using Route = CBuildShellCmd::Route;
// A generous limit for a real assembler run on either route.
constexpr int kWaitMs = 30000;
// Passed as the ROM end; the Code pane's percent is computed against it.
constexpr uint32_t kQx107RomEnd = 0x0FFF;

std::string AssemblerPath() {
    return std::string(ZELT_DIST_DIR) + "/IDE/ZELTM16Asm";
}

// The build command as the project composes it for `main`.
std::string BuildCommand(const std::string& assembler, const std::string& main,
                         const std::string& outputName) {
    // A blank anywhere after the first character quotes the main path, so "/p/my timer.asm" is
    // passed as " \"/p/my timer.asm\"".
    const bool blank = main.find(' ', 1) != std::string::npos;
    const std::string arguments =
        Format(blank ? " \"%s\"" : " %s", main.c_str()) + " -a inhx32 -i  -w1 -o " + outputName;
    return ComposeAssemblerCommand(assembler, arguments, "ZELTMicro16");
}

class ExampleBuildTest : public ::testing::TestWithParam<Route> {
protected:
    void SetUp() override {
        // A failed assertion in SetUp stops the test before anything is copied or built.
        ASSERT_TRUE(std::filesystem::exists(AssemblerPath()))
            << "the installation lacks " << AssemblerPath();
        // The example is copied into the scratch folder, so the build's output lands there and the
        // source tree is left unchanged.
        std::filesystem::copy(std::string(ZELT_SOURCE_DIR) + "/examples/Timer", folder_.Path(),
                              std::filesystem::copy_options::recursive);
        runner_.SetRoute(GetParam());
        runner_.SetSpawnPath(test::PipexecPath());
    }

    BuildOutcome Build(const std::string& main, test::BuildRecorder& recorder,
                       const std::string& assembler = AssemblerPath()) {
        // Each call attaches the given recorder to the shared runner; the loop below makes a fresh
        // recorder for each build, so WaitFinished sees only that build's finish.
        recorder.Attach(runner_);
        BuildRequest request;
        request.commandLine = BuildCommand(assembler, main, "Timer");
        request.projectDirectory = folder_.Path().string();
        request.sourceFiles = {main, folder_ / "QX107.inc"};
        request.hexFilePath = folder_ / "Timer.hex";
        request.romEnd = kQx107RomEnd;
        std::string failure;
        EXPECT_TRUE(runner_.RunBuild(request, &failure)) << failure;
        EXPECT_TRUE(recorder.WaitFinished(kWaitMs));
        // Called even after the finish, before a loop in the same test starts its next build.
        runner_.StopCommand();
        return recorder.Outcome();
    }

    test::ScratchFolder folder_;
    CBuildShellCmd runner_;
};

TEST_P(ExampleBuildTest, BuildsTheTimerExampleAndSummarisesItsCode) {
    test::BuildRecorder recorder;
    const BuildOutcome outcome = Build(folder_ / "Timer.asm", recorder);
    EXPECT_EQ(outcome.exitCode, 0) << recorder.Text();
    ASSERT_EQ(outcome.hex, HexOutcome::Summarised) << recorder.Text();

    // The example's code as the assembler writes it: 0x0000..0x0051, whose
    // CRC-16/XMODEM is 0x2793; 81 of the 0x0FFF bytes are 1.9%.
    EXPECT_EQ(outcome.panes.checksum, "Checksum=10131(0x2793)");
    EXPECT_EQ(outcome.panes.code, "Code=81(0x0051)1.9%");
    // The assembler's output must hold no error message lines.
    EXPECT_EQ(recorder.Text().find(":error "), std::string::npos) << recorder.Text();
}

TEST_P(ExampleBuildTest, AssemblerInAFolderWithABlank) {
    const std::filesystem::path tools = folder_.Path() / "My Tools";
    std::filesystem::create_directory(tools);
    // A symlink gives the tool a path with a blank without copying the binary, which exercises the
    // quoting of the tool path.
    std::filesystem::create_symlink(AssemblerPath(), tools / "ZELTM16Asm");
    test::BuildRecorder recorder;
    const BuildOutcome outcome =
        Build(folder_ / "Timer.asm", recorder, (tools / "ZELTM16Asm").string());
    EXPECT_EQ(outcome.exitCode, 0) << recorder.Text();
    EXPECT_EQ(outcome.hex, HexOutcome::Summarised);
}

TEST_P(ExampleBuildTest, SourceErrorGivesAMessageLineAndNoSummary) {
    const std::string main =
        folder_.Write("Broken.asm", "  include \"QX107.inc\"\n  org 0\n  nosuchop 3\n  end\n");
    test::BuildRecorder recorder;
    const BuildOutcome outcome = Build(main, recorder);
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_EQ(outcome.hex, HexOutcome::NotProduced);
    EXPECT_NE(recorder.Text().find(":error "), std::string::npos) << recorder.Text();
}

TEST_P(ExampleBuildTest, HostileMainFileNamesBuildOrFailCleanly) {
    // Each name carries shell characters; no build may create the file INJECTED.
    const char* names[] = {
        "my timer.asm",
        "semi;touch INJECTED.asm",
        "$(touch INJECTED).asm",
        "`touch INJECTED` x.asm",
        "it's.asm",
        "quote\"d.asm",
    };
    for (const char* name : names) {
        const std::string main = folder_ / name;
        std::filesystem::copy_file(folder_ / "Timer.asm", main);
        test::BuildRecorder recorder;
        const BuildOutcome outcome = Build(main, recorder);
        // A name with a double quote but no blank is passed unquoted, and the splitter takes the
        // bare quote as quoting and drops it, so the word no longer names the file and the build
        // is expected to fail.
        if (std::string(name).find('"') == std::string::npos) {
            EXPECT_EQ(outcome.exitCode, 0) << name << "\n" << recorder.Text();
            EXPECT_EQ(outcome.hex, HexOutcome::Summarised) << name;
        } else {
            EXPECT_NE(outcome.exitCode, 0) << name;
            EXPECT_EQ(outcome.hex, HexOutcome::NotProduced) << name;
        }
        // Checked after every name, so a failure names the name that caused it.
        EXPECT_FALSE(std::filesystem::exists(folder_ / "INJECTED")) << name;
        // copy_file fails when the target already exists, so each copy is removed before the next
        // name.
        std::filesystem::remove(main);
    }
}

// Runs every test once on each route, naming the instances Direct and Pipexec.
INSTANTIATE_TEST_SUITE_P(Routes, ExampleBuildTest, ::testing::Values(Route::Direct, Route::Pipexec),
                         [](const auto& info) {
                             return info.param == Route::Direct ? "Direct" : "Pipexec";
                         });

} // namespace
} // namespace zelt
