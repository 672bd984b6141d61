// pipexec run as the build starts it: the record pipe's write end inherited
// as descriptor 3, its standard output captured.
#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Passed to posix_spawn so that the child runs with this process's environment.
extern char** environ;

namespace {

// What one pipexec run produced, with the record stream decoded by RunPipexec.
struct PipexecRun {
    std::vector<std::string> records; // texts of the records before the terminator
    bool terminated = false;          // a record of length 0 came
    std::string trailing;             // bytes after the terminator, or of a broken record
    std::string standardOutput;
    // Stays -1 when the process did not exit normally, for instance when it was killed by a
    // signal.
    int exitCode = -1;
};

// Reads until end of file or a read error; end of file comes only once every write end of the pipe
// is closed.
std::string ReadAll(int descriptor) {
    std::string bytes;
    char buffer[4096];
    ssize_t count;
    while ((count = read(descriptor, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<size_t>(count));
    return bytes;
}

PipexecRun RunPipexec(const std::vector<std::string>& arguments) {
    int records[2];
    int output[2];
    // O_CLOEXEC keeps the parent's ends out of the child; the dup2 actions make copies without
    // that flag, so the child sees only descriptors 1 and 3 of these pipes.
    EXPECT_EQ(pipe2(records, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(output, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, records[1], 3);
    const std::string program = std::string(ZELT_DIST_DIR) + "/IDE/pipexec";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write ends must be closed, or ReadAll would never see end of file.
    close(records[1]);
    close(output[1]);

    PipexecRun run;
    // Small outputs: the record pipe and standard output never fill up.
    const std::string stream = ReadAll(records[0]);
    run.standardOutput = ReadAll(output[0]);
    close(records[0]);
    close(output[0]);
    int status = 0;
    // Reaped only after both pipes have reached end of file, which needs pipexec and everything
    // holding the pipes to have closed them.
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    // Records are a 4-byte little-endian length followed by that many bytes; for example, a length
    // of 254 arrives as FE 00 00 00.
    size_t at = 0;
    while (at + 4 <= stream.size()) {
        const auto byte = [&](size_t i) {
            return static_cast<uint32_t>(static_cast<uint8_t>(stream[at + i]));
        };
        const uint32_t length = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
        at += 4;
        // A zero length is the terminator; whatever follows it goes to trailing.
        if (length == 0) {
            run.terminated = true;
            break;
        }
        // A record cut short: stepping back over its length lets trailing keep the whole broken
        // record.
        if (at + length > stream.size()) {
            at -= 4;
            break;
        }
        run.records.push_back(stream.substr(at, length));
        at += length;
    }
    run.trailing = stream.substr(at);
    return run;
}

// 600 letters plus echo's newline make 601 bytes, split into 254, 254 and 93, the last being 92
// letters and the newline.
TEST(Pipexec, LongLineArrivesInPiecesOf254Bytes) {
    const PipexecRun run = RunPipexec({"-h", "3", "head -c 600 /dev/zero | tr '\\0' a; echo"});
    ASSERT_TRUE(run.terminated);
    ASSERT_EQ(run.records.size(), 3u);
    EXPECT_EQ(run.records[0], std::string(254, 'a'));
    EXPECT_EQ(run.records[1], std::string(254, 'a'));
    EXPECT_EQ(run.records[2], std::string(92, 'a') + "\n");
    EXPECT_TRUE(run.trailing.empty());
    EXPECT_EQ(run.exitCode, 0);
}

TEST(Pipexec, CommandWithoutOutputSendsOnlyTheTerminator) {
    // An empty command and one that prints nothing must both yield only the terminator.
    for (const char* command : {"", "true"}) {
        const PipexecRun run = RunPipexec({"-h", "3", command});
        EXPECT_TRUE(run.terminated) << command;
        EXPECT_TRUE(run.records.empty()) << command;
        EXPECT_TRUE(run.trailing.empty()) << command;
        EXPECT_EQ(run.exitCode, 0) << command;
    }
}

TEST(Pipexec, OneRecordPerLineWithWordsJoinedByBlanks) {
    // Each printed line comes as its own record, and nothing reaches standard output while a
    // handle is given.
    const PipexecRun run = RunPipexec({"-H", "3", "printf", "'[%s]\\n'", "a", "b c"});
    ASSERT_TRUE(run.terminated);
    // The words are joined with single blanks: the quoting of "b c" is gone.
    EXPECT_EQ(run.records, (std::vector<std::string>{"[a]\n", "[b]\n", "[c]\n"}));
    EXPECT_TRUE(run.standardOutput.empty());
}

TEST(Pipexec, ZeroBytesOfTheOutputAreKept) {
    const PipexecRun run = RunPipexec({"-h", "3", "printf 'a\\000b\\n'"});
    ASSERT_EQ(run.records.size(), 1u);
    // The length is given explicitly so that the zero byte is part of the expected value.
    EXPECT_EQ(run.records[0], std::string("a\0b\n", 4));
}

TEST(Pipexec, ExitCodeIsTheCommands) {
    EXPECT_EQ(RunPipexec({"-h", "3", "exit", "7"}).exitCode, 7);
    // kill -9 $$ kills the shell running the command, and the exit code is reported as 128 plus
    // the signal number, 137.
    EXPECT_EQ(RunPipexec({"-h", "3", "kill -9 $$"}).exitCode, 128 + 9);
    // Without -h the first argument is the command, and a command that cannot be found gives 127.
    EXPECT_EQ(RunPipexec({"no-such-command-anywhere"}).exitCode, 127);
}

TEST(Pipexec, WithoutAHandleTheOutputGoesToStandardOutput) {
    const PipexecRun plain = RunPipexec({"echo", "hi"});
    EXPECT_EQ(plain.standardOutput, "hi\n");
    EXPECT_FALSE(plain.terminated);

    // A handle that is not a number reads as 0: no handle.
    const PipexecRun notNumber = RunPipexec({"-h", "abc", "echo", "hi"});
    EXPECT_EQ(notNumber.standardOutput, "hi\n");
    EXPECT_FALSE(notNumber.terminated);
    // Nothing at all is written on descriptor 3 when the handle reads as 0.
    EXPECT_TRUE(notNumber.trailing.empty());
}

TEST(Pipexec, UsageText) {
    // No arguments, a handle without a command, and -h without a value must all print the usage
    // text and exit 0.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"-h", "3"},
          std::vector<std::string>{"-h"}}) {
        const PipexecRun run = RunPipexec(arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.standardOutput.rfind("ZELT SlPipexec, Version 1.0 .\r\n", 0), 0u)
            << run.standardOutput;
        // Expects a line of 46 dashes between CRLF line ends.
        EXPECT_NE(run.standardOutput.find("\r\n" + std::string(46, '-') + "\r\n"),
                  std::string::npos);
        EXPECT_NE(run.standardOutput.find("Usage: SlPipexec -h Handle command\r\n"),
                  std::string::npos);
        EXPECT_NE(run.standardOutput.find("Do not run pipexec.exe alone.\r\n"), std::string::npos);
        EXPECT_FALSE(run.terminated);
    }
}

TEST(Pipexec, TheCommandDoesNotInheritTheRecordPipe) {
    const PipexecRun run =
        RunPipexec({"-h", "3", "test -e /proc/self/fd/3 && echo inherited || echo clean"});
    ASSERT_EQ(run.records.size(), 1u);
    EXPECT_EQ(run.records[0], "clean\n");
}

} // namespace
