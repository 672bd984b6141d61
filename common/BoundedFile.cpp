/*
 * Reads a whole regular file under a byte limit in two rounds of checks. CheckStatus calls stat on
 * the path and refuses a file that is missing, not regular or too large before anything opens it.
 * ReadFileUpTo then opens the file, repeats the same checks with fstat on the descriptor, and
 * hands it to ReadAll, which enforces the limit again while reading. Every refusal goes through
 * Refuse, which fills the optional message and returns the reason. ReadBoundedFile only looks up
 * the kind's limit in kFileLimits.
 */
#include "common/BoundedFile.h"

#include "common/Paths.h"
#include "common/StringTable.h"
#include "common/TextUtil.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelt {
namespace {

// MaxFileBytes gives 0 for a kind missing from the table, and with that limit only empty files of
// that kind would get past the size checks.
static_assert(std::size(kFileLimits) == static_cast<size_t>(FileKind::Count),
              "every kind of file has its limit");

// Evaluated at compile time: entry i must hold kind i and a nonzero limit, so swapping the Source
// and Project rows fails the build.
constexpr bool EveryKindInPlace() {
    for (size_t i = 0; i < std::size(kFileLimits); ++i)
        if (static_cast<size_t>(kFileLimits[i].kind) != i || kFileLimits[i].maxBytes == 0)
            return false;
    return true;
}
static_assert(EveryKindInPlace(), "kFileLimits lists the kinds in order");

// Maps a stat mode to the text id naming the kind for the refusal message; stat and open follow
// links, so a link reports its target's kind.
int KindText(mode_t mode) {
    if (S_ISDIR(mode))
        return text::KindDirectory;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return text::KindDevice;
    if (S_ISFIFO(mode))
        return text::KindFifo;
    if (S_ISSOCK(mode))
        return text::KindSocket;
    return text::KindOther;
}

// Every refusal ends here; the message is stored only when the caller passed `error`, so a null
// `error` is allowed on every path.
FileRefusal Refuse(FileRefusal refusal, std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
    return refusal;
}

FileRefusal RefuseNotRegular(const std::string& native, mode_t mode, std::string* error) {
    return Refuse(FileRefusal::NotRegular, error,
                  Format(LoadText(text::FileNotRegular), native.c_str(), LoadText(KindText(mode))));
}

FileRefusal RefuseTooLarge(const std::string& native, size_t maxBytes, std::string* error) {
    return Refuse(
        FileRefusal::TooLarge, error,
        Format(LoadText(text::FileTooLarge), native.c_str(), std::to_string(maxBytes).c_str()));
}

// Checks what `path` names before anything opens it: opening a device can
// act on it, and a FIFO blocks the opener until a writer comes.
FileRefusal CheckStatus(const std::string& native, size_t maxBytes, std::string* error) {
    // A failing stat, such as a missing file, is reported as CannotOpen with the system's reason.
    struct stat info;
    if (::stat(native.c_str(), &info) != 0)
        return Refuse(FileRefusal::CannotOpen, error,
                      Format(LoadText(text::FileCannotOpen), native.c_str(), std::strerror(errno)));
    if (!S_ISREG(info.st_mode))
        return RefuseNotRegular(native, info.st_mode, error);
    // st_size is a signed off_t; widening it to unsigned makes the comparison with the size_t
    // limit unsigned.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return RefuseTooLarge(native, maxBytes, error);
    return FileRefusal::None;
}

// Reads until end of file, refusing a file that grew past the limit since it
// was checked.
FileRefusal ReadAll(int fd, const std::string& native, size_t maxBytes, size_t expected,
                    std::string& content, std::string* error) {
    // Clearing first means no earlier content survives a refusal.
    content.clear();
    // The fstat size is only a hint: the file may since have shrunk or grown.
    content.reserve(expected);
    char buffer[65536];
    for (;;) {
        // A read may return fewer bytes than asked, so the loop runs until read returns 0.
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // Interrupted by a signal before any byte was read: try again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int reason = errno;
            content.clear();
            return Refuse(
                FileRefusal::ReadFailed, error,
                Format(LoadText(text::FileReadFailed), native.c_str(), std::strerror(reason)));
        }
        // End of file is the only successful exit.
        if (got == 0)
            return FileRefusal::None;
        // Checked before appending, so content never holds more than maxBytes: with a 1 MiB limit
        // and a file grown to 1 MiB + 10 bytes, the last read pushes past the limit and is
        // refused.
        if (content.size() + static_cast<size_t>(got) > maxBytes) {
            content.clear();
            // Also gives back the memory reserved from the fstat size.
            content.shrink_to_fit();
            return RefuseTooLarge(native, maxBytes, error);
        }
        content.append(buffer, static_cast<size_t>(got));
    }
}

} // namespace

FileRefusal ReadFileUpTo(std::string_view path, size_t maxBytes, std::string& content,
                         std::string* error) {
    content.clear();
    // Backslashes become '/' before any system call sees the path.
    const std::string native = ToNativeSeparators(path);
    if (const FileRefusal refusal = CheckStatus(native, maxBytes, error);
        refusal != FileRefusal::None)
        return refusal;
    // Non-blocking, so that a FIFO put in the file's place since the check
    // cannot hold the open; fstat then names what was really opened.
    const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Refuse(FileRefusal::CannotOpen, error,
                      Format(LoadText(text::FileCannotOpen), native.c_str(), std::strerror(errno)));
    struct stat info;
    // From here the descriptor is closed on every branch before returning.
    FileRefusal refusal = FileRefusal::None;
    // The path may have been replaced between stat and open, so the checks are repeated on what
    // was actually opened.
    if (::fstat(fd, &info) != 0)
        refusal =
            Refuse(FileRefusal::ReadFailed, error,
                   Format(LoadText(text::FileReadFailed), native.c_str(), std::strerror(errno)));
    else if (!S_ISREG(info.st_mode))
        refusal = RefuseNotRegular(native, info.st_mode, error);
    else if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        refusal = RefuseTooLarge(native, maxBytes, error);
    else
        refusal = ReadAll(fd, native, maxBytes, static_cast<size_t>(info.st_size), content, error);
    ::close(fd);
    return refusal;
}

FileRefusal ReadBoundedFile(std::string_view path, FileKind kind, std::string& content,
                            std::string* error) {
    return ReadFileUpTo(path, MaxFileBytes(kind), content, error);
}

} // namespace zelt
