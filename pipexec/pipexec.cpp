// pipexec: the output capture helper of the build.
//
//   pipexec -h <handle> <word> [<word> ...]
//   pipexec <word> [<word> ...]
//
// The words, each followed by one blank, make a command that /bin/sh runs.
// With a handle (a descriptor inherited from the parent) its output goes
// there as records: 4 bytes of length (little-endian), then that many text
// bytes; a record of length 0 ends the stream. Without one, or with a handle
// of 0, the output is copied to standard output. The exit code is the
// command's.
#include <cctype>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kVersionText = "1.0";
// One record carries at most this many text bytes: a line, or a piece of a
// longer one.
constexpr size_t kRecordTextBytes = 254;

void ShowUsage() {
    std::printf("ZELT SlPipexec, Version %s .\r\n", kVersionText);
    std::printf("Copyright (C) ZELTMicro. All rights reserved.\r\n");
    std::printf("%s\r\n", std::string(46, '-').c_str());
    std::printf("Usage: SlPipexec -h Handle command\r\n\n");
    std::printf("Do not run pipexec.exe alone.\r\n\n");
}

// Writes all of `size` bytes; a failure is ignored, as the reader may be gone.
void WriteAll(int descriptor, const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(descriptor, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
}

void WriteRecord(int handle, const char* text, size_t length) {
    const uint8_t lengthBytes[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                    static_cast<uint8_t>(length >> 16),
                                    static_cast<uint8_t>(length >> 24)};
    WriteAll(handle, lengthBytes, sizeof lengthBytes);
    if (length > 0)
        WriteAll(handle, text, length);
}

// One line with its line feed, or the first 254 bytes of a longer line;
// 0 at the end of the output. Bytes of value 0 are kept.
size_t ReadPiece(std::FILE* pipe, char* buffer) {
    size_t length = 0;
    while (length < kRecordTextBytes) {
        const int c = getc_unlocked(pipe);
        if (c == EOF)
            break;
        buffer[length++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    return length;
}

int ExitCodeOfStatus(int status) {
    if (status == -1)
        return 1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        ShowUsage();
        return 0;
    }
    int handle = 0;
    int firstWord = 1;
    if (strcasecmp(argv[1], "-h") == 0) {
        if (argc < 4) {
            ShowUsage();
            return 0;
        }
        handle = std::atoi(argv[2]);
        firstWord = 3;
    }
    std::string command;
    for (int i = firstWord; i < argc; ++i) {
        command += argv[i];
        command += ' ';
    }

    // The command does not inherit the record pipe: only what it writes to
    // its output becomes records, and a process it leaves behind cannot keep
    // the pipe open. Standard descriptors used as the handle stay as they are.
    if (handle > STDERR_FILENO)
        fcntl(handle, F_SETFD, FD_CLOEXEC);
    std::fflush(stdout);
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        std::printf("Create pipe failed.\n");
        return 1;
    }
    // Set only now, so the command starts with the default disposition: a
    // parent that stopped reading must not end the helper.
    std::signal(SIGPIPE, SIG_IGN);

    char buffer[256];
    size_t length;
    while ((length = ReadPiece(pipe, buffer)) > 0) {
        if (handle > 0) {
            WriteRecord(handle, buffer, length);
        } else {
            std::fwrite(buffer, 1, length, stdout);
            std::fflush(stdout);
        }
    }
    if (handle > 0)
        WriteRecord(handle, nullptr, 0);
    return ExitCodeOfStatus(pclose(pipe));
}
