// wireline over real sockets on 127.0.0.1, and its console paths.
#include "wireline/wireline.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Reads back the ephemeral port a server made with port 0 was given.
int PortOf(int socketDescriptor) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(socketDescriptor, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// Waits until the socket has something to read (loopback delivery may lag
// behind the send by a moment).
void AwaitData(int socketDescriptor) {
    // Waits at most 30000 ms. A failed ASSERT here returns only from this helper, so the calling
    // test goes on and may fail again on its read.
    pollfd entry{socketDescriptor, POLLIN, 0};
    ASSERT_GT(poll(&entry, 1, 30000), 0) << "nothing arrived within 30 s";
}

// A listening server on an ephemeral port with one accepted connection.
class WirelineConnection : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = sockMakeServer(0);
        ASSERT_GE(server_, 0) << sockGetLastError();
        port_ = PortOf(server_);
        client_ = sockMakeClient(port_, "127.0.0.1");
        ASSERT_GE(client_, 0);
        // The peer pointer starts as a nonzero dummy, so the checks below prove that
        // sockAcceptServer wrote a real, nonempty address text into it.
        char* peer = reinterpret_cast<char*>(1);
        accepted_ = sockAcceptServer(server_, &peer);
        ASSERT_GE(accepted_, 0);
        ASSERT_NE(peer, nullptr);
        EXPECT_GT(std::strlen(peer), 0u);
    }
    void TearDown() override {
        if (client_ >= 0)
            close(client_);
        // accepted_ stays -1 when SetUp failed before the accept, and then no descriptor is handed
        // to the library.
        if (accepted_ >= 0)
            sockCloseServer(accepted_, server_);
    }

    int server_ = -1;
    int port_ = 0;
    int client_ = -1;
    int accepted_ = -1;
};

TEST_F(WirelineConnection, LinesKeepTheirNewline) {
    // With a second argument of 1 the call returns null at once when nothing has arrived, instead
    // of waiting.
    EXPECT_EQ(sockGetLine(accepted_, 1), nullptr); // nothing yet: at once
    EXPECT_EQ(sockPutLine(client_, "hello\nworld\n"), 12);
    AwaitData(accepted_);
    EXPECT_STREQ(sockGetLine(accepted_, 1), "hello\n");
    EXPECT_STREQ(sockGetLine(accepted_, 0), "world\n");
    EXPECT_EQ(sockGetLine(accepted_, 1), nullptr);
}

TEST_F(WirelineConnection, PeerClosingMidLineGivesThePartThenNothing) {
    sockPutLine(client_, "tail without newline");
    close(client_);
    client_ = -1;
    // The peer's close ends the partial line. The bytes without a newline come back as one line,
    // and the next call sees the end and returns null.
    EXPECT_STREQ(sockGetLine(accepted_, 0), "tail without newline");
    EXPECT_EQ(sockGetLine(accepted_, 0), nullptr);
}

TEST_F(WirelineConnection, LongLineIsCutAt1023BytesAndLosesNothing) {
    const std::string line = std::string(1023, 'x') + "\n";
    // 1023 bytes plus the newline make 1024. A line holds at most 1023 bytes, so the newline is
    // left over and comes back alone as the next line.
    ASSERT_EQ(sockPutChars(client_, line.data(), static_cast<int>(line.size())), 1024);
    EXPECT_EQ(std::string(sockGetLine(accepted_, 0)), std::string(1023, 'x'));
    EXPECT_STREQ(sockGetLine(accepted_, 0), "\n");
}

TEST_F(WirelineConnection, CharsWithPollAndTermination) {
    char buffer[9];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(sockGetChars(accepted_, buffer, 8, 1), 0);
    EXPECT_EQ(buffer[0], '#'); // untouched
    // A null buffer gives -1 when reading, while a null source gives 0 when writing.
    EXPECT_EQ(sockGetChars(accepted_, nullptr, 8, 0), -1);
    EXPECT_EQ(sockPutChars(client_, nullptr, 3), 0);

    ASSERT_EQ(sockPutChars(client_, "abc", 3), 3);
    AwaitData(accepted_);
    EXPECT_EQ(sockGetChars(accepted_, buffer, 8, 1), 3);
    EXPECT_STREQ(buffer, "abc");
    // A read of at most 8 bytes puts a zero at index 8, so the buffer needs one byte beyond the
    // count passed.
    EXPECT_EQ(buffer[8], '\0');
}

TEST_F(WirelineConnection, BlocksUpTo1024BytesThenTheEnd) {
    std::string sent(1500, '\0');
    for (size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<char>(i * 7);
    ASSERT_EQ(sockPutChars(client_, sent.data(), static_cast<int>(sent.size())), 1500);
    close(client_);
    client_ = -1;

    std::string received;
    char* data = nullptr;
    int length = -5;
    int result;
    // With at most 1024 bytes per call, 1500 bytes take at least two calls. length is reset to -5
    // each time, so the final check proves that the ending call leaves it untouched.
    while ((result = sockGetBlock(accepted_, &data, &length)) > 0) {
        EXPECT_LE(result, 1024);
        EXPECT_EQ(length, result);
        ASSERT_NE(data, nullptr);
        received.append(data, static_cast<size_t>(length));
        length = -5;
    }
    EXPECT_EQ(received, sent);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, -5); // unchanged when nothing arrived
}

TEST(Wireline, ClientWithoutHostConnectsToLocalhost) {
    const int server = sockMakeServer(0);
    ASSERT_GE(server, 0);
    const int client = sockMakeClient(PortOf(server), nullptr);
    ASSERT_GE(client, 0);
    const int accepted = sockAcceptServer(server, nullptr);
    EXPECT_GE(accepted, 0);
    close(client);
    EXPECT_EQ(sockCloseServer(accepted, server), 0);
}

TEST(Wireline, FailuresOfTheMakeCalls) {
    const int server = sockMakeServer(0);
    ASSERT_GE(server, 0);
    const int port = PortOf(server);

    EXPECT_EQ(sockMakeServer(port), -1);
    EXPECT_STREQ(sockGetLastError(),
                 "Server Failed to bind to a socket: Address already in use!\n");

    // An empty host name fails the lookup, and its error text stays set for the last check.
    EXPECT_EQ(sockMakeClient(port, ""), -1);
    EXPECT_STREQ(sockGetLastError(), "failed to aquire host info!\n");

    close(server);
    // Nobody listens now: the connect fails without a new error text.
    EXPECT_EQ(sockMakeClient(port, "127.0.0.1"), -1);
    // The expected text is the one left by the empty-host call, so this check depends on running
    // after that call.
    EXPECT_STREQ(sockGetLastError(), "failed to aquire host info!\n");
}

// Runs `body` with the process's descriptor `target` replaced by a pipe end;
// returns what was written to it (for standard output) after `body`.
class ConsoleRedirect {
public:
    explicit ConsoleRedirect(int target) : target_(target) {
        // Flushing stdout before the descriptor is swapped keeps buffered output on the descriptor
        // it was written for.
        std::fflush(stdout);
        saved_ = dup(target);
        EXPECT_EQ(pipe(pipe_), 0);
    }
    ~ConsoleRedirect() {
        std::fflush(stdout);
        dup2(saved_, target_);
        close(saved_);
        if (pipe_[0] >= 0)
            close(pipe_[0]);
        if (pipe_[1] >= 0)
            close(pipe_[1]);
    }
    // Standard output goes into the pipe.
    void CaptureOutput() { dup2(pipe_[1], target_); }
    std::string Captured() {
        std::fflush(stdout);
        // The target is put back before the write end is closed, because the target is itself a
        // copy of the write end. While that copy stays open, the read below would never see the
        // end.
        dup2(saved_, target_);
        close(pipe_[1]);
        pipe_[1] = -1;
        std::string bytes;
        char buffer[256];
        ssize_t count;
        while ((count = read(pipe_[0], buffer, sizeof buffer)) > 0)
            bytes.append(buffer, static_cast<size_t>(count));
        return bytes;
    }
    // Standard input reads `text`.
    void FeedInput(const std::string& text) {
        // The whole text is written before the pipe becomes standard input, so it must fit in the
        // pipe's buffer. Closing the write end then makes the text end with end of file.
        EXPECT_EQ(write(pipe_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(pipe_[1]);
        pipe_[1] = -1;
        dup2(pipe_[0], target_);
        // Clears an end-of-file flag on stdin left by an earlier reader.
        clearerr(stdin);
    }

private:
    int target_;
    int saved_ = -1;
    int pipe_[2] = {-1, -1};
};

TEST(WirelineConsole, StandardOutputGetsTheLineWithItsZero) {
    ConsoleRedirect console(STDOUT_FILENO);
    console.CaptureOutput();
    // On standard output, sockPutLine returns 0 and writes the text with its terminating zero,
    // which is why six bytes are captured in all.
    EXPECT_EQ(sockPutLine(STDOUT_FILENO, "hi"), 0);
    EXPECT_EQ(sockPutChars(STDOUT_FILENO, "abc", 3), 3);
    EXPECT_EQ(console.Captured(), std::string("hi\0abc", 6));
}

TEST(WirelineConsole, StandardInputLinesComeWithoutNewline) {
    ConsoleRedirect console(STDIN_FILENO);
    console.FeedInput("first line\nsecond\nlast");
    EXPECT_STREQ(sockGetLine(STDIN_FILENO, 0), "first line");
    char buffer[21];
    std::memset(buffer, '#', sizeof buffer);
    // The call reports the 20 bytes asked for, though only "second\n" lands in the buffer. "last"
    // remains for the next line read.
    EXPECT_EQ(sockGetChars(STDIN_FILENO, buffer, 20, 0), 20);
    EXPECT_STREQ(buffer, "second\n");
    EXPECT_EQ(buffer[20], '\0');
    EXPECT_STREQ(sockGetLine(STDIN_FILENO, 0), "last"); // no newline to remove
    EXPECT_EQ(sockGetLine(STDIN_FILENO, 0), nullptr);
    // The null at the end leaves stdin's end-of-file flag set. Clearing it keeps later reads of
    // stdin from stopping at once.
    clearerr(stdin);
}

} // namespace
