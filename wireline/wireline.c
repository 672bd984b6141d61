/* wireline: see wireline.h. One set of process-wide buffers, as the
 * interface promises; no thread safety. Plain C: the library needs nothing
 * but the C library. */
#define _GNU_SOURCE
#include "wireline/wireline.h"

#include <arpa/inet.h>
#include <errno.h>
#include <stdarg.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kBufferBytes = 1024, kListenBacklog = 100 };

static bool socketLayerStarted = false;
static char errorText[kBufferBytes] = "";
static struct sockaddr_in addressRecord;
static char lineBuffer[kBufferBytes];
static char blockBuffer[kBufferBytes];
static char* peerNameBuffer = NULL;
static size_t peerNameCapacity = 0;
static int consoleInput = -1;
static int consoleOutput = -1;
// Sockets this library made or accepted onto the console's descriptor
// numbers (a process that closed its standard input gets 0 for its next
// socket): those are sockets, not the console.
static bool madeSocketOn[2] = {false, false};

static void SetError(const char* format, ...) __attribute__((format(printf, 1, 2)));
static void SetError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(errorText, sizeof errorText, format, arguments);
    va_end(arguments);
}

static void LookUpConsole(void)
{
    if (consoleInput < 0)
        consoleInput = fileno(stdin);
    if (consoleOutput < 0)
        consoleOutput = fileno(stdout);
}

static bool IsSocket(int descriptor)
{
    struct stat info;
    return fstat(descriptor, &info) == 0 && S_ISSOCK(info.st_mode);
}

static bool IsMadeSocket(int descriptor)
{
    return descriptor >= 0 && descriptor < 2 && madeSocketOn[descriptor] && IsSocket(descriptor);
}

// Records whether a socket of this library now has one of the console's numbers.
static int NoteSocket(int descriptor)
{
    if (descriptor >= 0 && descriptor < 2)
        madeSocketOn[descriptor] = true;
    return descriptor;
}

static void NoteClosed(int descriptor)
{
    if (descriptor >= 0 && descriptor < 2)
        madeSocketOn[descriptor] = false;
}

static bool IsConsoleInput(int descriptor)
{
    LookUpConsole();
    return descriptor == consoleInput && !IsMadeSocket(descriptor);
}

static bool IsConsoleOutput(int descriptor)
{
    LookUpConsole();
    return descriptor == consoleOutput && !IsMadeSocket(descriptor);
}

// The platform needs no start-up of its socket layer; the flag keeps the
// library's state as its callers know it.
static bool StartSocketLayer(void)
{
    socketLayerStarted = true;
    return true;
}

static int CreateStreamSocket(void)
{
    const int socketDescriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketDescriptor < 0)
        SetError("Sorry barfed on creating a socket!\n%s\n", strerror(errno));
    return socketDescriptor;
}

static bool FillAddressRecord(int port, const char* host)
{
    memset(&addressRecord, 0, sizeof addressRecord);
    if (host) {
        struct addrinfo hints;
        memset(&hints, 0, sizeof hints);
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        struct addrinfo* result = NULL;
        if (getaddrinfo(host, NULL, &hints, &result) != 0 || !result) {
            SetError("failed to aquire host info!\n");
            return false;
        }
        addressRecord.sin_addr = ((const struct sockaddr_in*)result->ai_addr)->sin_addr;
        freeaddrinfo(result);
    }
    addressRecord.sin_family = AF_INET;
    addressRecord.sin_port = htons((uint16_t)port);
    return true;
}

// True when the descriptor can be read at once.
static bool ReadableNow(int descriptor)
{
    struct pollfd entry = {descriptor, POLLIN, 0};
    return poll(&entry, 1, 0) > 0;
}

static int ReceiveSome(int descriptor, char* buffer, int size)
{
    ssize_t received;
    do {
        received = recv(descriptor, buffer, (size_t)size, 0);
    } while (received < 0 && errno == EINTR);
    return (int)received;
}

// What has arrived, up to size bytes, left in the socket (blocking until
// something arrives or the peer closes).
static int PeekSome(int descriptor, char* buffer, int size)
{
    ssize_t received;
    do {
        received = recv(descriptor, buffer, (size_t)size, MSG_PEEK);
    } while (received < 0 && errno == EINTR);
    return (int)received;
}

static int SendAll(int descriptor, const char* data, int length)
{
    ssize_t sent;
    do {
        // No SIGPIPE when the peer has gone: the caller gets -1 instead.
        sent = send(descriptor, data, (size_t)length, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return (int)sent;
}

static int WriteConsole(const char* data, size_t length)
{
    const size_t written = fwrite(data, 1, length, stdout);
    fflush(stdout);
    return (int)written;
}


int sockMakeClient(int port, const char* host)
{
    if (!StartSocketLayer())
        return -1;
    const int socketDescriptor = CreateStreamSocket();
    if (socketDescriptor < 0)
        return -1;
    if (!FillAddressRecord(port, host ? host : "localhost") ||
        connect(socketDescriptor, (const struct sockaddr*)&addressRecord, sizeof addressRecord) < 0) {
        close(socketDescriptor);
        return -1;
    }
    return NoteSocket(socketDescriptor);
}

int sockMakeServer(int port)
{
    if (!StartSocketLayer())
        return -1;
    const int socketDescriptor = CreateStreamSocket();
    if (socketDescriptor < 0)
        return -1;
    FillAddressRecord(port, NULL);
    // A restarted server can take its port again while old connections wait out TIME_WAIT.
    const int reuse = 1;
    setsockopt(socketDescriptor, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    if (bind(socketDescriptor, (const struct sockaddr*)&addressRecord, sizeof addressRecord) < 0) {
        const int error = errno;
        if (error == EBADF)
            SetError("Server:  bad sockfd!\n");
        else if (error == EINVAL)
            SetError("Server:  socket already bound!\n");
        else
            SetError("Server Failed to bind to a socket: %s!\n", strerror(error));
        close(socketDescriptor);
        return -1;
    }
    if (listen(socketDescriptor, kListenBacklog) < 0) {
        SetError("Server Failed to listen to a socket!\n");
        close(socketDescriptor);
        return -1;
    }
    return NoteSocket(socketDescriptor);
}

int sockAcceptServer(int server, char** peerName)
{
    struct sockaddr_in peer;
    memset(&peer, 0, sizeof peer);
    socklen_t peerLength = sizeof peer;
    int accepted;
    do {
        accepted = accept4(server, (struct sockaddr*)&peer, &peerLength, SOCK_CLOEXEC);
    } while (accepted < 0 && errno == EINTR);
    NoteSocket(accepted);
    if (!peerName)
        return accepted;
    *peerName = NULL;
    if (accepted < 0 || (int)peerLength < 0)
        return accepted;
    char host[NI_MAXHOST];
    if (getnameinfo((const struct sockaddr*)&peer, sizeof peer, host, sizeof host, NULL, 0,
                    NI_NAMEREQD) != 0 ||
        host[0] == '\0')
        return accepted;
    const size_t needed = strlen(host) + 1;
    if (peerNameCapacity < needed) {
        char* grown = realloc(peerNameBuffer, needed);
        if (!grown)
            return accepted;
        peerNameBuffer = grown;
        peerNameCapacity = needed;
    }
    memcpy(peerNameBuffer, host, needed);
    *peerName = peerNameBuffer;
    return accepted;
}

int sockCloseServer(int a, int b)
{
    NoteClosed(a);
    close(a);
    NoteClosed(b);
    return close(b);
}

int sockPutLine(int descriptor, const char* text)
{
    if (!text)
        return -1;
    if (IsConsoleOutput(descriptor)) {
        WriteConsole(text, strlen(text) + 1);
        return 0;
    }
    return SendAll(descriptor, text, (int)strlen(text));
}

char* sockGetLine(int descriptor, int poll)
{
    if (IsConsoleInput(descriptor)) {
        if (!fgets(lineBuffer, kBufferBytes, stdin))
            return NULL;
        const size_t length = strlen(lineBuffer);
        if (length > 0 && lineBuffer[length - 1] == '\n')
            lineBuffer[length - 1] = '\0';
        return lineBuffer;
    }
    if (poll && !ReadableNow(descriptor))
        return NULL;
    // Nothing after the newline is taken from the socket: a look at what
    // has arrived finds the newline, and only the line up to it is taken,
    // in one receive instead of one a byte. At most 1023 bytes, so the
    // terminating zero always fits and a newline that did not fit stays
    // for the next call.
    int length = 0;
    while (length < kBufferBytes - 1) {
        const int peeked = PeekSome(descriptor, lineBuffer + length, kBufferBytes - 1 - length);
        if (peeked < 0)
            return NULL;
        if (peeked == 0) {
            if (length == 0)
                return NULL;
            break; // the peer closed after part of a line: hand that part over
        }
        const char* newline = memchr(lineBuffer + length, '\n', (size_t)peeked);
        const int wanted = newline ? (int)(newline - (lineBuffer + length)) + 1 : peeked;
        const int received = ReceiveSome(descriptor, lineBuffer + length, wanted);
        if (received <= 0)
            return NULL;
        length += received;
        if (newline && received == wanted)
            break;
    }
    lineBuffer[length] = '\0';
    return lineBuffer;
}

int sockGetChars(int descriptor, char* buffer, int size, int poll)
{
    if (!buffer || size < 0)
        return -1;
    if (IsConsoleInput(descriptor)) {
        if (size > 0 && !fgets(buffer, size, stdin))
            buffer[0] = '\0';
        buffer[size] = '\0';
        return size;
    }
    if (poll && !ReadableNow(descriptor))
        return 0;
    const int received = ReceiveSome(descriptor, buffer, size);
    if (received >= 0)
        buffer[received] = '\0';
    buffer[size] = '\0';
    return received;
}

int sockPutChars(int descriptor, const char* data, int length)
{
    if (!data)
        return 0;
    if (length < 0)
        return -1;
    if (IsConsoleOutput(descriptor)) {
        WriteConsole(data, (size_t)length);
        return length;
    }
    return SendAll(descriptor, data, length);
}

int sockGetBlock(int descriptor, char** data, int* length)
{
    const int received = ReceiveSome(descriptor, blockBuffer, kBufferBytes);
    if (received > 0) {
        if (length)
            *length = received;
        if (data)
            *data = blockBuffer;
    } else if (data) {
        *data = NULL;
    }
    return received;
}

char* sockGetLastError(void)
{
    return errorText;
}

