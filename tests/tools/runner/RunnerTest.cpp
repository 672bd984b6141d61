// pemsim-run as a user runs it: a real process from the installation folder,
// its output read through a pipe, its exit status checked.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Result {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

// With `terminal`, stdout and stderr are a pseudo-terminal instead of a pipe.
Result RunRunner(std::vector<std::string> arguments, bool terminal = false) {
    const std::string program = std::string(ZELT_DIST_DIR) + "/IDE/pemsim-run";
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (terminal) {
        pipeEnds[0] = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(pipeEnds[0], 0);
        EXPECT_EQ(grantpt(pipeEnds[0]), 0);
        EXPECT_EQ(unlockpt(pipeEnds[0]), 0);
        pipeEnds[1] = open(ptsname(pipeEnds[0]), O_RDWR | O_NOCTTY);
        EXPECT_GE(pipeEnds[1], 0);
    } else {
        EXPECT_EQ(pipe(pipeEnds), 0);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t pid = 0;
    Result result;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    EXPECT_EQ(spawned, 0) << program;
    char buffer[4096];
    ssize_t count = 0;
    // A pseudo-terminal reports EIO once the last writer has gone; wait at
    // most 30 s for output either way.
    pollfd readable{pipeEnds[0], POLLIN, 0};
    while (poll(&readable, 1, 30000) > 0 &&
           (count = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        result.output.append(buffer, static_cast<size_t>(count));
    }
    close(pipeEnds[0]);
    int status = 0;
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}

std::string Bench(const char* name) {
    return std::string(ZELT_SOURCE_DIR) + "/bench/programs/" + name;
}

class RunnerTest : public ::testing::Test {
protected:
    // The test's files go into a private folder, so that runs of the tests
    // side by side never share one.
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zelt-runner-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    // A hex file holding `words` from address 0.
    std::string HexFile(const std::string& name, const std::vector<uint16_t>& words) {
        std::vector<uint8_t> record = {static_cast<uint8_t>(words.size() * 2), 0, 0, 0};
        for (const uint16_t word : words) {
            record.push_back(static_cast<uint8_t>(word));
            record.push_back(static_cast<uint8_t>(word >> 8));
        }
        uint8_t sum = 0;
        std::string text = ":";
        char digits[3];
        for (const uint8_t byte : record) {
            std::snprintf(digits, sizeof digits, "%02X", byte);
            text += digits;
            sum = static_cast<uint8_t>(sum + byte);
        }
        std::snprintf(digits, sizeof digits, "%02X", static_cast<uint8_t>(-sum));
        text += std::string(digits) + "\n:00000001FF\n";
        return Write(name, text);
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    std::string folder_;
};

TEST_F(RunnerTest, TheSetupScriptsMainJob) {
    const Result result =
        RunRunner({"--steps", "1000000", "--show", "0x000,0x001", Bench("tight_loop.hex")});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    for (const char* line : {"stopped: steps done\n", "PC      = 0x", "W       = 0x02\n",
                             "STATUS  = 0x", "BSR     = 0x00\n", "[0x000] = 0x8A\n",
                             "[0x001] = 0x07\n", "instructions: 1000000\n", "elapsed: "}) {
        EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n" << result.output;
    }
}

TEST_F(RunnerTest, RunsToABreakpointWithoutTerminalColours) {
    const Result result =
        RunRunner({"--break", "0x100", "--show", "0x002", Bench("tight_loop.hex")});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("** Stopped at breakpoint address 0x100. TotalHits = 1.\n"),
              std::string::npos);
    EXPECT_NE(result.output.find("stopped: breakpoint\n"), std::string::npos);
    EXPECT_NE(result.output.find("[0x002] = 0x02\n"), std::string::npos);
    EXPECT_EQ(result.output.find('\x1b'), std::string::npos);
}

TEST_F(RunnerTest, ColoursTheSimulatorsMessagesOnATerminal) {
    const std::string hex = HexFile("colour.hex", {0x0000, 0x0014}); // NOP; unknown
    const Result stopped = RunRunner({"--break", "0x2", hex}, true);
    EXPECT_NE(
        stopped.output.find("\x1b[32m** Stopped at breakpoint address 0x2. TotalHits = 1.\x1b[0m"),
        std::string::npos)
        << stopped.output;
    const Result failed = RunRunner({"--time-ms", "1000", hex}, true);
    EXPECT_NE(failed.output.find("\x1b[1;31mUnknown instruction code: 0x14 (PC=0x2).\x1b[0m"),
              std::string::npos)
        << failed.output;
    EXPECT_EQ(failed.exitCode, 1);
}

TEST_F(RunnerTest, BreakpointCount) {
    const std::string hex = HexFile("count.hex", {0x2A20, 0xD7FE}); // INCF 0x20; BRA 0
    const Result result = RunRunner({"--break", "0x2:5", "--show", "0x20", hex});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("TotalHits = 5.\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("[0x020] = 0x05\n"), std::string::npos) << result.output;
}

TEST_F(RunnerTest, TimeLimitStopsTheRunFromASecondThread) {
    const std::string hex = HexFile("forever.hex", {0xD7FF}); // BRA $
    Result result = RunRunner({"--time-ms", "50", hex});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("stopped: time limit\n"), std::string::npos) << result.output;
    result = RunRunner({"--time-ms", "50", "--break", "0x10", hex});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("stopped: time limit, before any breakpoint\n"),
              std::string::npos);
}

TEST_F(RunnerTest, SleepEndsTheRunAndTheSteps) {
    const std::string hex = HexFile("sleep.hex", {0x0000, 0x0003, 0xD7FF}); // NOP; SLEEP; BRA $
    for (const std::vector<std::string>& mode : {std::vector<std::string>{"--time-ms", "60000"},
                                                 std::vector<std::string>{"--steps", "10"}}) {
        std::vector<std::string> arguments = mode;
        arguments.push_back(hex);
        const Result result = RunRunner(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find("stopped: the core is asleep (SLEEP)\n"), std::string::npos)
            << result.output;
        EXPECT_NE(result.output.find("PC      = 0x000004\n"), std::string::npos) << result.output;
    }
}

TEST_F(RunnerTest, UnknownInstructionAndTheExtendedSwitch) {
    Result result = RunRunner({"--steps", "100", Bench("mix.hex")});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("Unknown instruction code: 0xee01 (PC=0x26).\n"),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("instructions: 4\n"), std::string::npos) << result.output;
    result = RunRunner({"--extended", "--steps", "100", Bench("mix.hex")});
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST_F(RunnerTest, EndlessReportsAreCut) {
    const std::string hex =
        HexFile("empty_stack.hex", {0x0012}); // RETURN on an empty stack, forever
    const Result result = RunRunner({"--steps", "1000", hex});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("(800 more simulator messages not shown)\n"), std::string::npos)
        << result.output;
}

TEST_F(RunnerTest, BadInputGivesAMessageAndAnExitCode) {
    const std::string bad = Write("bad.hex", ":0400000010EF00F00E\n:00000001FF\n");
    Result result = RunRunner({"--steps", "1", bad});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.output.find("not a valid INHX32 file: line 1: checksum error"),
              std::string::npos)
        << result.output;
    result = RunRunner({"--steps", "1", folder_ + "/no_such_file.hex"});
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(result.output.find("cannot read"), std::string::npos) << result.output;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--steps", "ten", bad},
          std::vector<std::string>{"--show", "0x1000", "--steps", "1", bad},
          std::vector<std::string>{"--frobnicate", bad}, std::vector<std::string>{bad},
          std::vector<std::string>{"--steps", "1", "--break", "0x10", bad},
          std::vector<std::string>{"--steps", "1"},
          std::vector<std::string>{"--break", "0x10:x", bad}}) {
        result = RunRunner(arguments);
        EXPECT_EQ(result.exitCode, 2) << result.output;
        EXPECT_NE(result.output.find("Usage: pemsim-run"), std::string::npos);
    }
}

TEST_F(RunnerTest, HelpExplainsTheCommandLine) {
    const Result result = RunRunner({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* text : {"Usage: pemsim-run", "--steps N", "--break ADDR[:COUNT]",
                             "--time-ms N", "--show LIST", "--extended", "Exit status"}) {
        EXPECT_NE(result.output.find(text), std::string::npos) << text;
    }
}

} // namespace
