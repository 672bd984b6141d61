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
#include <iterator>
#include <string>
#include <vector>

// posix_spawn is handed this environment, so the runner inherits the test's variables.
extern char** environ;

namespace {

// exitCode stays -1 when the runner was not spawned, could not be waited for, or did not exit
// normally.
struct Result {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

// With `terminal`, stdout and stderr are a pseudo-terminal instead of a pipe.
Result RunRunner(std::vector<std::string> arguments, bool terminal = false) {
    // The installed binary is run from the folder named by ZELT_DIST_DIR, not from the build tree.
    const std::string program = std::string(ZELT_DIST_DIR) + "/IDE/pemsim-run";
    // The program path also becomes argv[0].
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // posix_spawn needs argv to end with a null pointer.
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (terminal) {
        // The master end is read by the test and the slave end becomes the child's output, so the
        // runner sees a terminal. O_NOCTTY keeps the test process from taking it as its
        // controlling terminal.
        pipeEnds[0] = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(pipeEnds[0], 0);
        // grantpt and unlockpt must both succeed before the slave named by ptsname can be opened.
        EXPECT_EQ(grantpt(pipeEnds[0]), 0);
        EXPECT_EQ(unlockpt(pipeEnds[0]), 0);
        pipeEnds[1] = open(ptsname(pipeEnds[0]), O_RDWR | O_NOCTTY);
        EXPECT_GE(pipeEnds[1], 0);
    } else {
        EXPECT_EQ(pipe(pipeEnds), 0);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdout and stderr share one write end, so the output holds both in the order they were
    // written.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    // The child closes the read end; only the parent reads.
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t pid = 0;
    Result result;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its copy of the write end at once. Otherwise a writer would stay open in
    // this process and the read loop would only end at the poll timeout.
    close(pipeEnds[1]);
    EXPECT_EQ(spawned, 0) << program;
    char buffer[4096];
    ssize_t count = 0;
    // A pseudo-terminal reports EIO once the last writer has gone; wait at
    // most 2 min for output either way: under the sanitizers on a loaded
    // machine, the 100 million cycles to a breakpoint take over 30 s.
    pollfd readable{pipeEnds[0], POLLIN, 0};
    // The loop ends on a poll timeout or error, on end of file (read returns 0), or on a read
    // error such as EIO from the terminal.
    while (poll(&readable, 1, 120000) > 0 &&
           (count = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        result.output.append(buffer, static_cast<size_t>(count));
    }
    close(pipeEnds[0]);
    int status = 0;
    // The exit code is only taken when the child was spawned, was reaped, and exited rather than
    // being killed by a signal.
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}

// The path of a prebuilt program under the source tree's bench/programs.
std::string Bench(const char* name) {
    return std::string(ZELT_SOURCE_DIR) + "/bench/programs/" + name;
}

// Each test gets a fresh temporary folder for its hex, stimulus, trace and report files, and
// TearDown deletes it.
class RunnerTest : public ::testing::Test {
protected:
    // The test's files go into a private folder, so that runs of the tests
    // side by side never share one.
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, which is why it gets the string's writable buffer.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zelt-runner-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
        // If mkdtemp failed, folder_ stays empty and TearDown removes nothing.
        folder_ = pattern;
    }
    void TearDown() override {
        // This overload of remove_all reports failure through the error_code instead of throwing.
        std::error_code ignored;
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    // A hex file holding `words` from address 0.
    std::string HexFile(const std::string& name, const std::vector<uint16_t>& words) {
        // The data record is a length byte of two per word, address 0x0000 and type 00. Since the
        // length is one byte, only 127 words or fewer fit.
        std::vector<uint8_t> record = {static_cast<uint8_t>(words.size() * 2), 0, 0, 0};
        for (const uint16_t word : words) {
            // Each word is written low byte first.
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
        // The checksum is the two's complement of the byte sum. For {0xD7FF}, the bytes 02 00 00
        // 00 FF D7 sum to 0x1D8, whose low byte 0xD8 gives 0x28.
        std::snprintf(digits, sizeof digits, "%02X", static_cast<uint8_t>(-sum));
        // The end-of-file record follows, so the reader accepts the file.
        text += std::string(digits) + "\n:00000001FF\n";
        return Write(name, text);
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = folder_ + "/" + name;
        // The temporary ofstream is closed at the end of the statement, so the file is complete
        // before its path is returned.
        std::ofstream(path) << text;
        return path;
    }

    std::string folder_;
};

// A million steps of a bench loop: the run ends with status 0, a register dump, the two shown
// memory cells, the instruction count and the elapsed time.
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

// Output goes to a pipe here, so no escape byte (0x1b) may appear.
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

// On a terminal, the breakpoint message is green. In the run without a breakpoint, the unknown
// word at 0x2 gives a bold red message and status 1.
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

// With a count of 5, the run stops at the fifth arrival at 0x2, after INCF has run five times, so
// 0x20 holds 5.
TEST_F(RunnerTest, BreakpointCount) {
    const std::string hex = HexFile("count.hex", {0x2A20, 0xD7FE}); // INCF 0x20; BRA 0
    const Result result = RunRunner({"--break", "0x2:5", "--show", "0x20", hex});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("TotalHits = 5.\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("[0x020] = 0x05\n"), std::string::npos) << result.output;
}

// When the time limit ends a run with no breakpoint, the status is 0. When a breakpoint was given
// but never reached, the status is 1.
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

// SLEEP at 0x2 ends both a timed run and a step-counted run before their limits, leaving the PC at
// 0x4.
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

// Without --extended, mix.hex stops after 4 instructions at the word at 0x26 with status 1; with
// --extended the same run exits 0.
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

// A RETURN repeated on an empty stack floods the simulator's messages; the runner prints a count
// of the ones it leaves out.
TEST_F(RunnerTest, EndlessReportsAreCut) {
    const std::string hex =
        HexFile("empty_stack.hex", {0x0012}); // RETURN on an empty stack, forever
    const Result result = RunRunner({"--steps", "1000", hex});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("(800 more simulator messages not shown)\n"), std::string::npos)
        << result.output;
}

// A bad or missing hex file gives status 3. A bad command line gives status 2 with the usage text:
// a non-numeric step count, an address past 0xFFF, an unknown option, a file with no mode, --steps
// together with --break, no file, or a non-numeric breakpoint count.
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

// The example firmware test, assembled by the build as a project's CI would.
std::string Example(const char* name) {
    // The path of an example file in the folder named by RUNNER_EXAMPLE_DIR.
    return std::string(RUNNER_EXAMPLE_DIR) + "/" + name;
}

std::string ReadText(const std::string& path) {
    // A missing file reads as an empty string, so the searches that follow fail instead of
    // throwing.
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The search restarts one past each match, so overlapping matches count too: "aa" occurs twice
    // in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// tests="2" is the run case plus the single expectation.
TEST_F(RunnerTest, TheManualsFirmwareTestPassesWithAJUnitReport) {
    const std::string report = folder_ + "/report.xml";
    const Result result =
        RunRunner({"--chip", "QX107", "--adc", Example("samples.txt"), "--break", "Done",
                   "--expect", "PEAKH:2be=0x7F12", "--junit", report, Example("AdcPeak.hex")});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("passed: PEAKH:2be = 0x7F12 (32530)\n"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("stopped: breakpoint\n"), std::string::npos) << result.output;
    const std::string xml = ReadText(report);
    for (const char* part :
         {"<testsuite name=\"AdcPeak\" tests=\"2\" failures=\"0\"",
          "<property name=\"stopped\" value=\"breakpoint\"/>", "<property name=\"cycles\" value=\"",
          "<testcase classname=\"AdcPeak\" "
          "name=\"run\"/>",
          "name=\"expect PEAKH:2be = 0x7F12 (32530)\"/>", "</testsuites>\n"}) {
        EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
    }
}

// Every way of naming a cell and its value, each mismatch printed and the
// exit status 5 when only expectations failed.
TEST_F(RunnerTest, ExpectationsByAddressSymbolAndSize) {
    // Expectations that all hold. "peakh:2be=0x7F12" and "PEAKH:2=0x127F" read the same two bytes
    // in opposite orders, and 32530 is 0x7F12. The lower-case symbol still resolves. 20h names the
    // same cell as 0x020.
    const std::vector<std::string> passing = {
        "PEAKH=0x7F", "0x020=127", "peakh:2be=0x7F12", "PEAKH:2=0x127F", "20h:2be=32530",
        "COUNTL:2=0", "W=0",       "STATUS=0x0F"};
    std::vector<std::string> arguments = {"--chip",  "QX107", "--adc", Example("samples.txt"),
                                          "--break", "Done"};
    for (const std::string& expectation : passing) {
        arguments.insert(arguments.end(), {"--expect", expectation});
    }
    const std::string report = folder_ + "/report.xml";
    arguments.insert(arguments.end(), {"--expect", "PEAKL=0x13", "--expect", "ADCRH:3be=0",
                                       "--junit", report, Example("AdcPeak.hex")});
    const Result result = RunRunner(arguments);
    // Status 5 means the run itself succeeded and only expectations failed.
    EXPECT_EQ(result.exitCode, 5) << result.output;
    EXPECT_EQ(Count(result.output, "passed: "), passing.size()) << result.output;
    EXPECT_NE(result.output.find("FAILED: PEAKL [0x021] is 0x12 (18), expected 0x13 (19)\n"),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find(
                  "FAILED: ADCRH:3be [0x00F] is 0x00FF00 (65280), expected 0x000000 (0)\n"),
              std::string::npos)
        << result.output;
    // 10 expectations: the 8 passing ones plus PEAKL and ADCRH.
    EXPECT_NE(result.output.find("expectations: 10, failed: 2\n"), std::string::npos);
    const std::string xml = ReadText(report);
    // 11 tests: the run case plus the 10 expectations.
    EXPECT_NE(xml.find("tests=\"11\" failures=\"2\""), std::string::npos) << xml;
    EXPECT_EQ(Count(xml, "<failure message="), 2u) << xml;
}

// A sample appears before the first instruction that starts at or after its
// cycle. The loop takes 5 cycles (INCF 1, TSTFSZ skipping 2, BRA 2) until the
// ADC's high byte is nonzero. Every sample below falls due at cycle 1001 (or
// 501), where iteration 201 (or 101) tests the byte: one cycle later would
// cost an iteration. Both stimulus forms, and another clock.
TEST_F(RunnerTest, AdcSamplesAppearAtTheirCycle) {
    // 0: INCF 0x20; 2: TSTFSZ 0x0F; 4: BRA 8; 6: BRA 0; 8: SLEEP
    const std::string hex = HexFile("wait_adc.hex", {0x2A20, 0x660F, 0xD001, 0xD7FC, 0x0003});
    // 0.001001 s is cycle 1001 at the default clock. The code 0x010000 is the first sample with a
    // nonzero high byte.
    const std::string timed = Write("timed.txt", "0 0\n0.001001 0x010000\n");
    // At --adc-rate 1000, the second line falls due at 1 ms, and a clock of 4004000 makes that 1e6
    // ns * 4004000 / 4 / 1e9 = cycle 1001.
    const std::string rated = Write("rated.txt", "0\n65536\n");
    struct Case {
        std::vector<std::string> arguments;
        const char* count;
    };
    // The third case halves the clock: 1001000 ns * 2002000 / 4 / 1e9 is cycle 501, so the count
    // stops at 101.
    const Case cases[] = {
        {{"--adc", timed}, "0x20=201"},
        {{"--adc", rated, "--adc-rate", "1000", "--clock", "4004000"}, "0x20=201"},
        {{"--adc", timed, "--clock", "2002000"}, "0x20=101"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(),
                         {"--chip", "QX107", "--time-ms", "60000", "--expect", c.count, hex});
        const Result result = RunRunner(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find("stopped: the core is asleep (SLEEP)\n"), std::string::npos)
            << result.output;
    }
}

// The trace names its cells, starts with their values at cycle 0 and stamps
// each change with the cycle the instruction ended at: INCF (1 cycle) then
// BRA (2 cycles) changes the counter at cycles 1, 4, 7, ...
TEST_F(RunnerTest, TraceIsAValueChangeDumpInCycles) {
    // Six steps are three INCF/BRA pairs of 3 cycles, which is the 9 cycles checked. Each cell
    // gets a one-character VCD name: !, " and #. PC is 21 bits wide and 0x020:2 is 16. PC changes
    // at #1 and #3, the counter at #1, #4 and #7, and the dump ends with a bare #9. No change
    // falls at #8, so nothing may be stamped there.
    const std::string hex = HexFile("count.hex", {0x2A20, 0xD7FE}); // INCF 0x20; BRA 0
    const std::string vcd = folder_ + "/count.vcd";
    const Result result =
        RunRunner({"--steps", "6", "--trace", vcd, "--trace-cells", "0x020,PC,0x020:2", hex});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("cycles: 9 ("), std::string::npos) << result.output;
    const std::string text = ReadText(vcd);
    for (const char* part :
         {"$timescale 1 ns $end\n", "$var wire 8 ! 0x020 $end\n", "$var wire 21 \" PC $end\n",
          "$var wire 16 # 0x020 $end\n", "$enddefinitions $end\n#0\n$dumpvars\nb00000000 !\n",
          "#1\nb00000001 !\nb000000000000000000010 \"\nb0000000000000001 #\n#3\n"
          "b000000000000000000000 \"\n#4\nb00000010 !\n",
          "#7\nb00000011 !\n"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
    EXPECT_EQ(text.find("#8"), std::string::npos) << text;
    EXPECT_NE(text.find("#9\n"), std::string::npos) << text;
}

// Cells traced without the PC are watched byte by byte: a change of the
// second byte of a two-byte cell is stamped as exactly as one of a single byte.
TEST_F(RunnerTest, TraceOfMemoryCellsAloneKeepsEveryChange) {
    // INCF 0x21 changes the second byte of 0x020:2. Since PC is not traced and the BRA changes no
    // cell, no #3 stamp may appear.
    const std::string hex = HexFile("count.hex", {0x2A21, 0xD7FE}); // INCF 0x21; BRA 0
    const std::string vcd = folder_ + "/cells.vcd";
    const Result result =
        RunRunner({"--steps", "6", "--trace", vcd, "--trace-cells", "0x020:2,0x030", hex});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const std::string text = ReadText(vcd);
    for (const char* part : {"#1\nb", "#4\nb", "#7\nb"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
    EXPECT_EQ(text.find("#3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("#9\n"), std::string::npos) << text;
}

// Stepping for the trace stops at the same breakpoint arrival, after the same
// cycles, as the simulator's own run does.
TEST_F(RunnerTest, SteppedBreakpointsMatchTheSimulatorsRun) {
    // "Reading:3" stops at the third arrival at the label. Adding --trace makes the runner step.
    // Each run's output is compared up to the instruction count, or up to the cycle line where no
    // count is printed, and then the cycle lines are compared.
    for (const char* where : {"Reading:3", "Next:100", "Done"}) {
        const Result run =
            RunRunner({"--break", where, "--show", "0x022,0x023", Example("AdcPeak.hex")});
        const Result stepped =
            RunRunner({"--break", where, "--show", "0x022,0x023", "--trace", folder_ + "/t.vcd",
                       "--trace-cells", "W", Example("AdcPeak.hex")});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(stepped.exitCode, 0) << stepped.output;
        const auto from = [](const std::string& output) {
            const size_t counted = output.find("instructions:");
            return output.substr(0,
                                 counted != std::string::npos ? counted : output.find("cycles:"));
        };
        EXPECT_EQ(from(run.output), from(stepped.output)) << where;
        const auto cycles = [](const std::string& output) {
            const size_t at = output.find("cycles: ");
            return output.substr(at, output.find('\n', at) - at);
        };
        EXPECT_EQ(cycles(run.output), cycles(stepped.output)) << where;
    }
}

// Unknown symbols and labels, a missing --chip, an out-of-range value and an unpaired --trace give
// status 2. Files that cannot be read or written give status 3. --time-ms is put first so each run
// has a way to stop.
TEST_F(RunnerTest, FirmwareTestSetUpErrors) {
    const std::string hex = Example("AdcPeak.hex");
    const std::string bad = Write("bad.txt", "0\n0x1000000\n");
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {{"--expect", "NOSUCH=1", hex}, 2, "unknown symbol \"NOSUCH\""},
        {{"--break", "Nowhere", hex}, 2, "unknown label \"Nowhere\""},
        {{"--expect", "PEAKH=1", "--cod", folder_ + "/none.cod", hex},
         3,
         "cannot read the debug file"},
        {{"--adc", bad, "--chip", "QX107", hex}, 3, "bad.txt: line 2: the code"},
        {{"--adc", folder_ + "/none.txt", "--chip", "QX107", hex}, 3, "cannot read"},
        {{"--adc", bad, hex}, 2, "--adc needs --chip"},
        {{"--adc", bad, "--chip", "QX999", hex}, 2, "no such chip"},
        {{"--expect", "PEAKH=256", hex}, 2, "--expect needs CELL=VALUE"},
        {{"--trace", folder_ + "/t.vcd", hex}, 2, "--trace and --trace-cells go together"},
        {{"--trace", folder_ + "/no/such/folder/t.vcd", "--trace-cells", "W", hex},
         3,
         "cannot write"},
        {{"--junit", folder_ + "/no/such/folder/r.xml", hex}, 3, "cannot write"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"--time-ms", "60000"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Result result = RunRunner(arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.message << "\n" << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}

// The listing of the assembled example: labels and special registers by name
// from its debug file, branch targets by label, the words beside the text.
TEST_F(RunnerTest, DisassemblesTheExampleWithItsSymbols) {
    // The example comes with its debug file, so labels and register names appear in the listing.
    const Result result = RunRunner({"--disassemble", Example("AdcPeak.hex")});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    for (const char* part :
         {"symbols from ",
          "        org 0x0000\nMain:\n000000  6A20       clrf "
          "0x20, ACCESS\n",
          "Reading:\n00000C  5010       movf 0x10, W, ACCESS\n",
          "000014  B0D8       btfsc STATUS, 0, ACCESS\n", "000016  D004       bra Next\n",
          "00002C  D7EF       bra Reading\n", "Done:\n00002E  0003       sleep\n",
          "; 24 instructions disassembled in "}) {
        EXPECT_NE(result.output.find(part), std::string::npos) << part << "\n" << result.output;
    }
    // Without a debug file: numbers, and a word no row takes as data.
    const std::string hex = HexFile("plain.hex", {0xEF02, 0xF000, 0x0001, 0xD7FC});
    // Without a debug file, branch targets print as addresses and the word at 0x0004 prints as dw.
    const Result plain = RunRunner({"--disassemble", hex});
    EXPECT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_NE(plain.output.find("000000  EF02 F000  goto 0x0004\n000004  0001       dw 0x0001\n"
                                "000006  D7FC       bra 0x0000\n"),
              std::string::npos)
        << plain.output;
}

TEST_F(RunnerTest, HelpExplainsTheCommandLine) {
    // --help exits 0, and its text names every option and the exit status.
    const Result result = RunRunner({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* text :
         {"Usage: pemsim-run", "--steps N", "--break ADDR[:COUNT]", "--time-ms N", "--show LIST",
          "--extended", "--expect CELL=VALUE", "--adc FILE", "--junit FILE", "--trace FILE.vcd",
          "--disassemble", "Exit status"}) {
        EXPECT_NE(result.output.find(text), std::string::npos) << text;
    }
}

} // namespace
