/* wireline: line- and block-oriented TCP/IPv4 helpers with a plain C
 * interface.
 *
 * A read on the descriptor of standard input, or a write on that of standard
 * output, goes to the console instead of the network, so a caller can treat
 * the console and a connection alike; a socket that this library made or
 * accepted onto one of those numbers (after the console was closed) is a
 * socket.
 *
 * All state is process-wide: the returned line, block and peer-name buffers
 * belong to the library and are overwritten by the next call of the same
 * function; the error text is written only by the make calls. The library is
 * not safe for use by several threads at once: callers serialise their calls.
 * Sockets belong to the caller, who closes them (for example with
 * sockCloseServer). Descriptors are ints; -1 means failure. */
#ifndef WIRELINE_H
#define WIRELINE_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(WIRELINE_BUILDING)
#define WIRELINE_API __attribute__((visibility("default")))
#else
#define WIRELINE_API
#endif

/* A socket connected to host:port (host NULL: "localhost"), or -1. */
WIRELINE_API int sockMakeClient(int port, const char* host);

/* A socket listening on port of every local address (backlog 100), or -1. */
WIRELINE_API int sockMakeServer(int port);

/* Accepts one connection (blocking). With peerName, *peerName is set to the
 * peer's host name, or NULL when it has none. Returns the accepted socket. */
WIRELINE_API int sockAcceptServer(int server, char** peerName);

/* Closes a, then b; returns the result of closing b. */
WIRELINE_API int sockCloseServer(int a, int b);

/* Sends text without its terminating zero; on standard output writes the
 * text and its terminating zero and returns 0. */
WIRELINE_API int sockPutLine(int descriptor, const char* text);

/* One line with its newline (at most 1023 bytes), or NULL; nothing after the
 * newline is taken from the socket, and the line is taken in one receive
 * rather than byte by byte. With poll set,
 * NULL at once when nothing can be read. A peer that closes after part of a
 * line gives that part; the next call gives NULL. From standard input the
 * line comes without its newline. */
WIRELINE_API char* sockGetLine(int descriptor, int poll);

/* Receives up to size bytes into buffer, which must hold size + 1 bytes; the
 * bytes received are followed by a zero, and buffer[size] is zero. With poll
 * set returns 0 when nothing can be read at once. From standard input reads
 * one line of at most size - 1 characters and returns size. */
WIRELINE_API int sockGetChars(int descriptor, char* buffer, int size, int poll);

/* Sends length bytes (standard output: writes them); returns the count. */
WIRELINE_API int sockPutChars(int descriptor, const char* data, int length);

/* Receives up to 1024 bytes (blocking). When bytes arrived, *data points to
 * them and *length holds the count; otherwise *data is NULL. Returns the
 * receive result. */
WIRELINE_API int sockGetBlock(int descriptor, char** data, int* length);

/* The text of the last failure of a make call ("" before any). */
WIRELINE_API char* sockGetLastError(void);

#ifdef __cplusplus
}
#endif

#endif
