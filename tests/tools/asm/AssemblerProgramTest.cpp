// ZELTM16Asm as the IDE runs it: a real process started from an argument
// list, the real engine (gpasm) behind it, files on disk.
#include "AsmTestSupport.h"
#include "TestCodReader.h"
#include "tests/ReadOnlyForAll.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zelt::asmtest {
namespace {

namespace fs = std::filesystem;

// The build runner's arguments for a project (before splitting, the main file
// and the include folders stand in double quotes).
std::vector<std::string> BuildArguments(const fs::path& mainFile,
                                        const std::vector<std::string>& extra) {
    // The main file comes first, followed by the options every project build uses; extra, such as
    // -o and -p, is appended after them.
    std::vector<std::string> arguments{mainFile.string(), "-a", "inhx32", "-i", "-w1"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

// Each test gets its own scratch folder, removed after the test, with the project folder inside
// it. Write stores a file relative to the project and returns its full path, so it can be passed
// as the main file.
class AssemblerRun : public ::testing::Test {
protected:
    // A project folder with a blank in its name and a path longer than the
    // engine keeps in its own name table.
    void SetUp() override {
        // Because of this name, every path the tests build contains blanks.
        project_ =
            scratch_.Path() / "My Project with a long folder name to pass sixty-three characters";
        fs::create_directories(project_);
    }
    // Missing subfolders in relative are created by WriteText.
    fs::path Write(const std::string& relative, const std::string& text) {
        WriteText(project_ / relative, text);
        return project_ / relative;
    }

    ScratchFolder scratch_;
    fs::path project_;
};

TEST_F(AssemblerRun, BuildsWithFoldersWithBlanksAndDefinitions) {
    const fs::path includeFolder = scratch_.Path() / "inc dir";
    WriteText(includeFolder / "defs.inc", "COUNTER equ 0x20\n");
    const fs::path main = Write("main file.asm",
                                "        #include \"defs.inc\"\n" // 1
                                "        org 0\n"                 // 2
                                "        goto Start\n"            // 3
                                "        org 0x40\n"              // 4
                                "Start:\n"                        // 5
                                "  ifdef DEBUG\n"                 // 6
                                "        movlw 5\n"               // 7
                                "  endif\n"                       // 8
                                "        movwf COUNTER, 0\n"      // 9
                                "        bra Start\n"             // 10
                                "        end\n");
    // Old outputs must not survive a run.
    Write("main.cod", "stale");

    // -I is joined to its folder while -D and DEBUG are separate words. -o main sets the base name
    // of the hex, list and debug files, which land in the project folder, the run's current
    // folder.
    const RunResult run =
        RunAssembler(BuildArguments(main, {"-I" + includeFolder.string(), "-D", "DEBUG", "-o",
                                           "main", "-pZELTMicro16C"}),
                     project_);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::exists(project_ / "main.hex"));
    EXPECT_TRUE(fs::exists(project_ / "main.lst"));
    const std::string hex = ReadText(project_ / "main.hex");
    // rfind at position 0 checks that the hex text starts with this record.
    EXPECT_EQ(hex.rfind(":020000040000FA", 0), 0u) << "INHX32 with its extended address record";
    EXPECT_NE(hex.find("050E"), std::string::npos) << "movlw 5 was assembled: DEBUG was defined";

    // The debug file leads from source lines (full paths) to addresses.
    const auto cod = ReadTestCod(project_ / "main.cod");
    ASSERT_TRUE(cod.has_value());
    // File names are listed in the order they were opened: the main file first, then the include.
    ASSERT_EQ(cod->fileNames.size(), 2u);
    EXPECT_EQ(cod->fileNames[0], main.string());
    EXPECT_EQ(cod->fileNames[1], (includeFolder / "defs.inc").string());
    EXPECT_EQ(cod->AddressOf(main.string(), 3), 0x0000u);
    EXPECT_EQ(cod->AddressOf(main.string(), 7), 0x0040u);
    EXPECT_EQ(cod->AddressOf(main.string(), 9), 0x0042u);
    EXPECT_EQ(cod->AddressOf(main.string(), 10), 0x0044u);
    EXPECT_FALSE(cod->AddressOf(main.string(), 4).has_value()) << "org produces no code";
}

// The main file lies in src/ while the run's folder is the project, so defs.inc is found only
// beside the main file. No -p or BuildArguments options are given.
TEST_F(AssemblerRun, MainFileAndIncludeFoundBesideItFromAnotherFolder) {
    Write("src/defs.inc", "VALUE equ 7\n");
    const fs::path main =
        Write("src/prog.asm", "        #include \"defs.inc\"\n        movlw VALUE\n        end\n");
    const RunResult run = RunAssembler({main.string(), "-o", "prog"}, project_);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::exists(project_ / "prog.hex")) << "outputs go to the current folder";
    EXPECT_TRUE(fs::exists(project_ / "prog.cod"));
}

TEST_F(AssemblerRun, AnErrorGivesANavigableLineAndNoCodeFile) {
    const fs::path main =
        Write("bad.asm", "        org 0\n        nop\n        goto Nowhere\n        end\n");
    Write("bad.hex", ":00000001FF\n"); // from an earlier build
    const RunResult run =
        RunAssembler(BuildArguments(main, {"-o", "bad", "-pZELTMicro16C"}), project_);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.HasLineStartingWith(main.string() + ":3:error ")) << run.output;
    EXPECT_FALSE(fs::exists(project_ / "bad.hex"));
    EXPECT_FALSE(fs::exists(project_ / "bad.cod"));
    int errorLines = 0;
    // Counts every output line that contains ":error ", wherever in the line it appears.
    for (const std::string& line : run.Lines()) {
        errorLines += line.find(":error ") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(errorLines, 1) << "the engine's repeat of the same error is not shown twice\n"
                             << run.output;
}

TEST_F(AssemblerRun, ExtendedInstructionsOnlyForTheFamilyThatHasThem) {
    const fs::path main = Write("copy.asm",
                                "        org 0\n"               // 1
                                "        movlw 1\n"             // 2
                                "Table   data 0xC020, 0xF021\n" // 3: data that looks like movff
                                "        movff 0x20, 0x21\n"    // 4
                                "        nop\n"                 // 5
                                "        end\n");
    const RunResult refused =
        RunAssembler(BuildArguments(main, {"-o", "copy", "-pZELTMicro16"}), project_);
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.HasLineStartingWith(main.string() + ":4:error movff ")) << refused.output;
    EXPECT_FALSE(refused.HasLineStartingWith(main.string() + ":3:")) << refused.output;
    EXPECT_FALSE(fs::exists(project_ / "copy.hex"));
    EXPECT_FALSE(fs::exists(project_ / "copy.cod"));

    // Both spellings must be accepted, so the family name is matched regardless of case.
    for (const char* family : {"-pZELTMicro16C", "-pzeltmicro16c"}) {
        const RunResult accepted =
            RunAssembler(BuildArguments(main, {"-o", "copy", family}), project_);
        EXPECT_EQ(accepted.exitCode, 0) << accepted.output;
        EXPECT_TRUE(fs::exists(project_ / "copy.hex"));
    }
    const RunResult noFamily = RunAssembler(BuildArguments(main, {"-o", "copy"}), project_);
    EXPECT_EQ(noFamily.exitCode, 0) << "without -p the full set is assembled\n" << noFamily.output;
}

TEST_F(AssemblerRun, CodeBeyondTheFamilysLargestChipIsAWarning) {
    const fs::path main = Write(
        "far.asm", "        org 0\n        nop\n        org 0x2000\n        nop\n        end\n");
    const RunResult small = RunAssembler({main.string(), "-pZELTMicro16"}, project_);
    EXPECT_EQ(small.exitCode, 0) << small.output;
    EXPECT_TRUE(small.HasLineStartingWith(main.string() + ":4:warning code at 0x2000 "))
        << small.output;
    EXPECT_TRUE(small.HasLineStartingWith("ZELTM16Asm: far.hex and far.cod written, 1 warning(s)"))
        << small.output;
    const RunResult large = RunAssembler({main.string(), "-pZELTMicro16C"}, project_);
    // With ZELTMicro16C the whole output is exactly one summary line, so no warning was printed.
    EXPECT_EQ(large.Lines(), std::vector<std::string>{"ZELTM16Asm: far.hex and far.cod written"});
}

// Each case pairs arguments and environment with the expected exit code and a text from the first
// output line. In these cases, 2 is for a bad option or family, 1 for a missing main file, and 3
// for an engine that cannot be found. An engine cannot be found either when ZELTM16ASM_GPASM names
// a missing file or when PATH holds only the project folder.
TEST_F(AssemblerRun, ClearRefusalsInOneLine) {
    const fs::path main = Write("ok.asm", "        nop\n        end\n");
    struct Case {
        std::vector<std::string> arguments;
        std::map<std::string, std::string> environment;
        int exitCode;
        const char* expected;
    };
    const Case cases[] = {
        {{main.string(), "-pZELTMicro99"}, {}, 2, "unknown processor family \"ZELTMicro99\""},
        {{(project_ / "missing.asm").string()}, {}, 1, "cannot open the main file"},
        {{main.string()},
         {{"ZELTM16ASM_GPASM", (project_ / "no-such-gpasm").string()}},
         3,
         "gpasm was not found"},
        {{main.string()}, {{"PATH", project_.string()}}, 3, "gpasm was not found"},
        {{main.string(), "-q"}, {}, 2, "unknown option -q"},
    };
    // emplace leaves any LANG or LC_ALL from the case in place. An empty LC_ALL removes the
    // variable in RunAssembler, so LANG=C makes the messages English.
    for (const Case& c : cases) {
        std::map<std::string, std::string> environment = c.environment;
        environment.emplace("LANG", "C");
        environment.emplace("LC_ALL", "");
        const RunResult run = RunAssembler(c.arguments, project_, environment);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        ASSERT_FALSE(run.Lines().empty());
        // The refusal must be the very first line, with the error prefix at its start.
        EXPECT_EQ(run.Lines()[0].rfind("ZELTM16Asm: error ", 0), 0u) << run.output;
        EXPECT_NE(run.Lines()[0].find(c.expected), std::string::npos) << run.output;
    }
}

TEST_F(AssemblerRun, ChineseTextsFollowTheLocale) {
    // x.asm does not exist and None is not a family. The check only needs the expected Chinese
    // text somewhere in the output, whatever the exit code.
    const RunResult run = RunAssembler({"x.asm", "-pNone"}, project_, {{"LC_ALL", "zh_CN.UTF-8"}});
    EXPECT_NE(run.output.find("未知的处理器系列"), std::string::npos) << run.output;
}

// A stand-in engine that records how it was called: the folder it runs in,
// its arguments and, for each search folder, where the link leads.
class FakeEngine {
public:
    // The script path has a blank in its name. The script writes its working folder, then each
    // argument on its own line, then for each argument starting with @ a "link @N=target" line
    // from readlink. It prints "first line", and if ZELT_FAKE_GATE is set it waits for that file
    // to exist, at most 6000 × 0.01 s = 60 s. Then it prints "second line" and exits with 1.
    explicit FakeEngine(const fs::path& folder)
        : script_(folder / "fake gpasm"), record_(folder / "record.txt") {
        WriteText(script_, "#!/bin/sh\n"
                           "out=\"$ZELT_FAKE_RECORD\"\n"
                           "pwd > \"$out\"\n"
                           "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n"
                           "for a in \"$@\"; do case \"$a\" in @*) printf 'link %s=%s\\n' \"$a\" "
                           "\"$(readlink \"$a\")\""
                           " >> \"$out\";; esac; done\n"
                           "echo 'first line'\n"
                           "if [ -n \"$ZELT_FAKE_GATE\" ]; then\n"
                           "  i=0; while [ ! -e \"$ZELT_FAKE_GATE\" ] && [ $i -lt 6000 ]; do sleep "
                           "0.01; i=$((i+1)); done\n"
                           "fi\n"
                           "echo 'second line'\n"
                           "exit 1\n");
        // The script must be executable for the front end to start it.
        EXPECT_EQ(chmod(script_.c_str(), 0755), 0) << script_;
    }
    // ZELTM16ASM_GPASM points the front end at the script, and ZELT_FAKE_RECORD tells the script
    // where to write.
    std::map<std::string, std::string> Environment() const {
        return {{"ZELTM16ASM_GPASM", script_.string()}, {"ZELT_FAKE_RECORD", record_.string()}};
    }
    // RunResult is used only for its line splitting; its exit code plays no part here.
    std::vector<std::string> Recorded() const {
        RunResult lines{0, ReadText(record_)};
        return lines.Lines();
    }
    const fs::path& Script() const { return script_; }

private:
    fs::path script_;
    fs::path record_;
};

// The arguments include a quoted -I, a relative -Ilib, -w2 in one word, two -D definitions and an
// output name with a blank.
TEST_F(AssemblerRun, TheBuildRunnersEdgeCasesReachTheEngine) {
    FakeEngine engine(scratch_.Path());
    const fs::path main = Write("My Files/main prog.asm", "        end\n");
    const fs::path includeA = scratch_.Path() / "inc with blank";
    const fs::path includeB = project_ / "lib";
    fs::create_directories(includeA);
    fs::create_directories(includeB);
    // -I"..." with the quotes still on, as a runner that did not remove them would pass it.
    const RunResult run = RunAssembler({main.string(), "-a", "inhx32", "-i", "-m", "-w2",
                                        "-I\"" + includeA.string() + "\"", "-Ilib", "-D", "DEBUG",
                                        "-D", "LEVEL=3", "-o", "out name", "-pZELTMicro16"},
                                       project_, engine.Environment());
    EXPECT_NE(run.exitCode, 0) << "the fake engine fails";
    const std::vector<std::string> recorded = engine.Recorded();
    ASSERT_GT(recorded.size(), 3u) << run.output;
    // std::search finds the sequence as consecutive recorded lines, so an option and its value
    // must be adjacent.
    auto has = [&](const std::vector<std::string>& sequence) {
        return std::search(recorded.begin(), recorded.end(), sequence.begin(), sequence.end()) !=
               recorded.end();
    };
    EXPECT_TRUE(has({"-a", "inhx32"}));
    EXPECT_TRUE(has({"-w", "2"}));
    EXPECT_TRUE(has({"-i"}));
    EXPECT_TRUE(has({"-m"}));
    EXPECT_TRUE(has({"-D", "DEBUG"}));
    EXPECT_TRUE(has({"-D", "LEVEL=3"}));
    EXPECT_TRUE(has({"-p", "18f26k22"}));
    // The output name with a blank reaches the engine as out.hex, as this check requires.
    EXPECT_TRUE(has({"-o", "out.hex"}));
    // recorded[0] is the engine's working folder as its pwd printed it.
    EXPECT_NE(recorded[0], project_.string()) << "the engine runs in a work folder of its own";
    // Search order: project folder, main file's folder, then the include folders.
    EXPECT_TRUE(has({"link @0=" + project_.string()}));
    EXPECT_TRUE(has({"link @1=" + (project_ / "My Files").string()}));
    // The surrounding quotes are gone from the link target, and lib is resolved against the
    // project folder.
    EXPECT_TRUE(has({"link @2=" + includeA.string()}));
    EXPECT_TRUE(has({"link @3=" + includeB.string()}));
    EXPECT_TRUE(has({"--", "@1/main prog.asm"})) << "the main file, after every option";
    // The fake engine fails, so no hex file may appear under the requested name.
    EXPECT_FALSE(fs::exists(project_ / "out name.hex"));
}

// What goes wrong around the engine ends the run with exit code 1, one error
// line that names the cause, and no code file in the project folder.
TEST_F(AssemblerRun, FailuresAroundTheEngineAreErrorsAndLeaveNoCode) {
    const fs::path main = Write("ok.asm", "        nop\n        end\n");
    const fs::path killedEngine = scratch_.Path() / "killed gpasm";
    WriteText(killedEngine, "#!/bin/sh\necho 'starting'\nkill -KILL $$\n");
    ASSERT_EQ(chmod(killedEngine.c_str(), 0755), 0);
    const fs::path notAFolder = scratch_.Path() / "plain file";
    WriteText(notAFolder, "");
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        bool hexInTheWay; // a folder named like the hex file, not empty: no one can replace it
        const char* expected;
    };
    const Case cases[] = {
        {"engine killed by a signal",
         {{"ZELTM16ASM_GPASM", killedEngine.string()}},
         false,
         "ended abnormally"},
        {"temporary folder is a file",
         {{"TMPDIR", notAFolder.string()}},
         false,
         "cannot create a work folder"},
        {"temporary folder missing",
         {{"TMPDIR", (scratch_.Path() / "none").string()}},
         false,
         "cannot create a work folder"},
        {"hex file cannot be replaced", {}, true, "cannot write ok.hex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, including the blocking folder, so the check at the
        // end of the loop reflects this case only.
        fs::remove_all(project_ / "ok.hex");
        if (c.hexInTheWay) {
            WriteText(project_ / "ok.hex" / "keeps the folder", "");
        }
        std::map<std::string, std::string> environment = c.environment;
        environment.emplace("LANG", "C");
        environment.emplace("LC_ALL", "");
        const RunResult run = RunAssembler({main.string(), "-pZELTMicro16"}, project_, environment);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        bool named = false;
        for (const std::string& line : run.Lines()) {
            named = named || (line.rfind("ZELTM16Asm: error ", 0) == 0 &&
                              line.find(c.expected) != std::string::npos);
        }
        EXPECT_TRUE(named) << run.output;
        // This is false when ok.hex is absent or is still the blocking folder.
        EXPECT_EQ(fs::is_regular_file(project_ / "ok.hex"), false);
    }
}

// A project folder that cannot be written, for root too.
TEST_F(AssemblerRun, AReadOnlyProjectFolderIsAnError) {
    const fs::path main = Write("ok.asm", "        nop\n        end\n");
    RunResult run;
    {
        // The run happens inside this block while locked exists; the checks follow after it.
        const zelt::test::ReadOnlyForAll locked(project_.string());
        ASSERT_TRUE(locked.Holds()) << locked.Problem();
        run = RunAssembler({main.string(), "-pZELTMicro16"}, project_,
                           {{"LANG", "C"}, {"LC_ALL", ""}});
    }
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(run.HasLineStartingWith("ZELTM16Asm: error ")) << run.output;
    EXPECT_FALSE(fs::exists(project_ / "ok.hex"));
}

// ZELTM16Asm started in the background, its output read as it comes.
class LiveRun {
public:
    // Starts the front end with only its standard output piped; error output is not captured.
    // Environment values are set as given, with no removal for empty ones. If the pipe fails,
    // child_ stays -1 and Finish returns -1 without waiting.
    LiveRun(const std::vector<std::string>& arguments, const fs::path& folder,
            const std::map<std::string, std::string>& environment) {
        int ends[2];
        if (pipe(ends) != 0) {
            return;
        }
        child_ = fork();
        if (child_ == 0) {
            dup2(ends[1], STDOUT_FILENO);
            close(ends[0]);
            for (const auto& [name, value] : environment) {
                setenv(name.c_str(), value.c_str(), 1);
            }
            const std::string program = AssemblerProgram();
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& argument : arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            if (chdir(folder.c_str()) == 0) {
                execv(program.c_str(), argv.data());
            }
            _exit(127);
        }
        close(ends[1]);
        output_ = ends[0];
    }
    ~LiveRun() { Finish(); }

    // Reads until `text` has arrived or nothing came for 30 s.
    bool WaitFor(const std::string& text) {
        // Each poll waits up to 30000 ms; a read of 0 means end of stream, and either one ends the
        // loop.
        pollfd ready{output_, POLLIN, 0};
        char buffer[256];
        while (received_.find(text) == std::string::npos && poll(&ready, 1, 30000) > 0) {
            const ssize_t count = read(output_, buffer, sizeof buffer);
            if (count <= 0) {
                break;
            }
            received_.append(buffer, static_cast<size_t>(count));
        }
        return received_.find(text) != std::string::npos;
    }
    // The signal goes to the front-end process only; what then happens to the engine is up to the
    // front end.
    void Signal(int number) { kill(child_, number); }
    // Reads to the end and returns the exit code.
    int Finish() {
        if (child_ <= 0) {
            return exitCode_;
        }
        // Waits for a marker not expected in the output, so reading goes on until end of stream or
        // 30 s of silence. All output is then in received_ before waitpid.
        WaitFor("\x01never");
        close(output_);
        int status = 0;
        waitpid(child_, &status, 0);
        // Resetting child_ makes the destructor's call return the stored code instead of waiting
        // again.
        child_ = -1;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exitCode_;
    }
    const std::string& Received() const { return received_; }

private:
    pid_t child_ = -1;
    int output_ = -1;
    int exitCode_ = -1;
    std::string received_;
};

// The gate file does not exist yet, so the fake engine pauses between its two lines. Writing the
// gate releases it, and Finish reads the rest.
TEST_F(AssemblerRun, EngineLinesArriveWhileItRuns) {
    FakeEngine engine(scratch_.Path());
    const fs::path main = Write("a.asm", "        end\n");
    std::map<std::string, std::string> environment = engine.Environment();
    environment["ZELT_FAKE_GATE"] = (scratch_.Path() / "gate").string();
    LiveRun run({main.string()}, project_, environment);
    // The first line must arrive while the engine still waits for the gate;
    // a front end that collected the output until the end would never send it.
    EXPECT_TRUE(run.WaitFor("first line"));
    EXPECT_EQ(run.Received().find("second line"), std::string::npos);
    WriteText(scratch_.Path() / "gate", "open");
    run.Finish();
    EXPECT_NE(run.Received().find("second line"), std::string::npos) << run.Received();
}

TEST_F(AssemblerRun, StoppingEndsTheEngineAndLeavesNothingBehind) {
    FakeEngine engine(scratch_.Path());
    const fs::path main = Write("a.asm", "        end\n");
    const fs::path temporary = scratch_.Path() / "tmp";
    fs::create_directories(temporary);
    std::map<std::string, std::string> environment = engine.Environment();
    // This gate is never created, so without the signal the engine would wait up to 60 s.
    environment["ZELT_FAKE_GATE"] = (scratch_.Path() / "gate never opened").string();
    // A fresh TMPDIR makes the front end's work folder visible here, so the test can see it appear
    // and disappear.
    environment["TMPDIR"] = temporary.string();

    LiveRun run({main.string()}, project_, environment);
    ASSERT_TRUE(run.WaitFor("first line"));
    EXPECT_FALSE(fs::is_empty(temporary)) << "the work folder exists while the engine runs";
    run.Signal(SIGTERM);
    // After SIGTERM the front end must report "error stopped" and exit with 1, before the engine
    // prints its second line.
    EXPECT_EQ(run.Finish(), 1);
    EXPECT_NE(run.Received().find("ZELTM16Asm: error stopped"), std::string::npos)
        << run.Received();
    EXPECT_EQ(run.Received().find("second line"), std::string::npos) << "the engine was ended";
    EXPECT_TRUE(fs::is_empty(temporary)) << "the work folder is removed";

    // A run to its end leaves no work folder either.
    const fs::path ok = Write("ok.asm", "        nop\n        end\n");
    // A complete run with the same TMPDIR must also leave the folder empty.
    const RunResult done = RunAssembler({ok.string()}, project_, {{"TMPDIR", temporary.string()}});
    EXPECT_EQ(done.exitCode, 0) << done.output;
    EXPECT_TRUE(fs::is_empty(temporary));
}

} // namespace
} // namespace zelt::asmtest
