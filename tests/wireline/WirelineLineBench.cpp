// A timing program, not a test: reads 10 MB without a newline over loopback
// with sockGetLine, and 1 MB with one receive a byte (as lines were read
// before) for comparison, and prints the figures (wall and processor time).
#include "wireline/wireline.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <netinet/in.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Reads back the port the system chose for a server made with port 0, converting it from network
// byte order.
int PortOf(int socketDescriptor) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(socketDescriptor, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// Adds user and system processor time. With RUSAGE_THREAD only the calling thread counts, so the
// sender thread's work stays out of the reader's figure.
double ProcessorSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

template <typename Reader> void Measure(const char* name, size_t streamBytes, Reader read) {
    const int server = sockMakeServer(0);
    // Connecting before accepting works because the connection completes in the listen queue, and
    // sockAcceptServer then takes it.
    const int client = sockMakeClient(PortOf(server), "127.0.0.1");
    const int accepted = sockAcceptServer(server, nullptr);
    std::thread sender([client, streamBytes] {
        const std::string block(65536, 'x');
        // Sends whole 64 KiB blocks until at least streamBytes have gone: 10 MiB is exactly 160
        // blocks and 1 MiB is 16. Closing the client afterwards ends the reader's loop.
        for (size_t sent = 0; sent < streamBytes; sent += block.size())
            sockPutChars(client, block.data(), static_cast<int>(block.size()));
        close(client);
    });
    const double processorBefore = ProcessorSeconds(RUSAGE_THREAD);
    const auto start = std::chrono::steady_clock::now();
    const size_t bytes = read(accepted);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double processor = ProcessorSeconds(RUSAGE_THREAD) - processorBefore;
    sender.join();
    sockCloseServer(accepted, server);
    // The rate divides by 1e6, so MB here means a million bytes, while the stream sizes are powers
    // of two.
    std::printf("%-28s %zu bytes: %.3f s wall, %.3f s processor of the reader, %.1f MB/s\n", name,
                bytes, wall, processor, bytes / wall / 1e6);
}

} // namespace

int main() {
    Measure("sockGetLine", 10u << 20, [](int descriptor) {
        size_t total = 0;
        while (const char* line = sockGetLine(descriptor, 0))
            total += std::char_traits<char>::length(line);
        return total;
    });
    Measure("one receive a byte (before)", 1u << 20, [](int descriptor) {
        size_t total = 0;
        char byte;
        while (recv(descriptor, &byte, 1, 0) == 1)
            ++total;
        return total;
    });
    return 0;
}
