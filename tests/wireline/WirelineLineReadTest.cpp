// sockGetLine takes whole lines at once without taking anything after the
// newline, however the bytes arrive; and a socket that lands on the
// console's descriptor number is a socket.
#include "wireline/wireline.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

int PortOf(int socketDescriptor) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(socketDescriptor, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

class LineReading : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = sockMakeServer(0);
        ASSERT_GE(server_, 0) << sockGetLastError();
        client_ = sockMakeClient(PortOf(server_), "127.0.0.1");
        ASSERT_GE(client_, 0);
        accepted_ = sockAcceptServer(server_, nullptr);
        ASSERT_GE(accepted_, 0);
    }
    void TearDown() override {
        if (client_ >= 0)
            close(client_);
        sockCloseServer(accepted_, server_);
    }

    // Sends the pieces in order from another thread, then closes the client.
    std::thread SendPieces(std::vector<std::string> pieces) {
        const int client = client_;
        client_ = -1;
        return std::thread([client, pieces] {
            for (const std::string& piece : pieces)
                sockPutChars(client, piece.data(), static_cast<int>(piece.size()));
            shutdown(client, SHUT_WR);
            close(client);
        });
    }

    // Every line until the end, then what sockGetBlock finds after them.
    std::vector<std::string> ReadAllLines() {
        std::vector<std::string> lines;
        while (const char* line = sockGetLine(accepted_, 0))
            lines.emplace_back(line);
        return lines;
    }

    int server_ = -1;
    int client_ = -1;
    int accepted_ = -1;
};

// However the stream is cut into pieces on the way, the lines are the same.
TEST_F(LineReading, LinesDoNotDependOnHowTheBytesArrive) {
    const std::string longLine(2500, 'L');
    const std::vector<std::vector<std::string>> chunkings = {
        {"one\ntwo\n" + longLine + "\nlast"},
        {"o", "ne", "\n", "two\n", longLine.substr(0, 700), longLine.substr(700) + "\n", "la",
         "st"},
        {"one\ntwo\n" + longLine.substr(0, 1023), longLine.substr(1023) + "\nlast"},
    };
    const std::vector<std::string> expected = {"one\n",
                                               "two\n",
                                               longLine.substr(0, 1023),
                                               longLine.substr(1023, 1023),
                                               longLine.substr(2046) + "\n",
                                               "last"};
    for (size_t i = 0; i < chunkings.size(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            TearDown();
            SetUp();
        }
        std::thread sender = SendPieces(chunkings[i]);
        EXPECT_EQ(ReadAllLines(), expected);
        sender.join();
    }
}

// What follows a newline stays in the socket for the other read calls.
TEST_F(LineReading, NothingAfterTheNewlineIsTaken) {
    const std::string text = "first\nblock after it";
    ASSERT_EQ(sockPutChars(client_, text.data(), static_cast<int>(text.size())),
              static_cast<int>(text.size()));
    EXPECT_STREQ(sockGetLine(accepted_, 0), "first\n");
    char buffer[64] = {};
    int total = 0;
    while (total < 14) {
        const int got = sockGetChars(accepted_, buffer + total, 14 - total, 0);
        ASSERT_GT(got, 0);
        total += got;
    }
    EXPECT_STREQ(buffer, "block after it");
}

// A large stream without newlines comes in 1023-byte lines, every byte once.
TEST_F(LineReading, ALongStreamWithoutNewlinesLosesNothing) {
    std::string stream(3 << 20, '\0');
    for (size_t i = 0; i < stream.size(); ++i)
        stream[i] = static_cast<char>('a' + i % 26);
    std::thread sender = SendPieces({stream});
    std::string received;
    size_t calls = 0;
    while (const char* line = sockGetLine(accepted_, 0)) {
        received += line;
        ++calls;
    }
    sender.join();
    EXPECT_EQ(received, stream);
    EXPECT_EQ(calls, (stream.size() + 1022) / 1023);
}

// A process whose standard input or output was closed gets that number for
// its next socket: reading and writing it goes over the network, and the
// console paths (no newline, a terminating zero) do not apply. Runs in a
// child, whose console numbers may be changed freely.
TEST(WirelineConsoleNumbers, ASocketOnTheConsolesNumberIsASocket) {
    for (int number : {0, 1}) {
        SCOPED_TRACE(number);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int server = sockMakeServer(0);
            const int client = sockMakeClient(PortOf(server), "127.0.0.1");
            close(number);
            const int accepted = sockAcceptServer(server, nullptr);
            if (server < 0 || client < 0 || accepted != number)
                _exit(10);
            sockPutLine(client, "hello\n");
            const char* line = sockGetLine(accepted, 0);
            if (!line || std::strcmp(line, "hello\n") != 0)
                _exit(11);
            if (sockPutLine(accepted, "back") != 4)
                _exit(12);
            char reply[8] = {};
            if (recv(client, reply, sizeof reply - 1, 0) != 4 || std::strcmp(reply, "back") != 0)
                _exit(13);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "10 setup, 11 read, 12 write, 13 reply";
    }
}

} // namespace
