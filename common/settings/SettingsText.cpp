/*
 * Turns settings text into a list of section, key-value and plain lines, and reads and saves whole
 * files. A save follows symbolic links, writes a mkstemp temporary beside the target, copies the
 * target's permissions, syncs the temporary and renames it over the target. It then removes older
 * temporaries left beside the target. WithCrLf converts bare LF line ends to CR LF.
 */
#include "common/settings/SettingsText.h"

#include "common/BoundedFile.h"
#include "common/Paths.h"
#include "common/TextUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelt {

bool SettingsLine::KeyIs(std::string_view name) const {
    return kind == Kind::KeyValue && EqualsIgnoreCase(key, name);
}

std::vector<SettingsLine> ParseSettingsText(std::string_view text) {
    std::vector<SettingsLine> lines;
    std::string section;
    int lineNumber = 0;
    while (!text.empty()) {
        // A line ends at LF, CR LF or a bare CR: files saved by older
        // editors with CR alone would otherwise read as one long line.
        const size_t end = text.find_first_of("\r\n");
        std::string_view raw = text.substr(0, end);
        size_t next = end;
        if (next != std::string_view::npos)
            next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
        text = next == std::string_view::npos ? std::string_view() : text.substr(next);
        ++lineNumber;

        // Everything from the first ';' on is a comment, even inside a value, so a value can never
        // hold ';'. Blank and comment lines still advance the line number.
        const size_t comment = raw.find(';');
        std::string_view line = Trim(raw.substr(0, comment));
        if (line.empty())
            continue;

        SettingsLine entry;
        entry.lineNumber = lineNumber;
        // The section carries over: every later line records it until the next section header.
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            section = std::string(Trim(line.substr(1, line.size() - 2)));
            entry.kind = SettingsLine::Kind::Section;
            entry.section = section;
        } else if (const size_t equals = line.find('='); equals != std::string_view::npos) {
            entry.kind = SettingsLine::Kind::KeyValue;
            entry.section = section;
            entry.key = std::string(TrimRight(line.substr(0, equals)));
            entry.value = std::string(TrimLeft(line.substr(equals + 1)));
        } else {
            entry.kind = SettingsLine::Kind::Plain;
            entry.section = section;
            entry.value = std::string(line);
        }
        lines.push_back(std::move(entry));
    }
    return lines;
}

bool ReadWholeFile(std::string_view path, std::string& content, std::string* error,
                   size_t maxBytes) {
    return ReadFileUpTo(path, maxBytes, content, error) == FileRefusal::None;
}

namespace {

// The six characters mkstemp puts in place of "XXXXXX".
bool IsTemporarySuffix(std::string_view suffix) {
    if (suffix.size() != 6)
        return false;
    for (char c : suffix)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

} // namespace

size_t RemoveLeftoverTemporaries(std::string_view path, std::chrono::seconds minimumAge) {
    const std::string native = ToNativeSeparators(path);
    const std::string folder = FolderPart(native).empty() ? std::string("./") : FolderPart(native);
    const std::string prefix = FileNamePart(native) + ".";
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return 0;
    // Files modified at or before `newest` count as old. With a minimum age of 60 s at time 1000,
    // that means files from 940 or earlier.
    const time_t newest = time(nullptr) - static_cast<time_t>(minimumAge.count());
    size_t removed = 0;
    while (const dirent* entry = readdir(directory)) {
        const std::string_view name = entry->d_name;
        // Only names made of the file name, a '.', and six letters or digits, as in
        // "settings.ini.a1B2c3", are candidates.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0 ||
            !IsTemporarySuffix(name.substr(prefix.size())))
            continue;
        const std::string candidate = folder + std::string(name);
        struct stat info;
        // Only our own plain files old enough that no save can still be
        // writing them.
        if (lstat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == geteuid() && info.st_mtime <= newest && unlink(candidate.c_str()) == 0)
            ++removed;
    }
    closedir(directory);
    return removed;
}

namespace {

// The file a chain of symbolic links ends at (`path` itself when it is no
// link), so that a save replaces the file the link names and the link stays.
// A link to a file that does not exist yet gives that file's path.
std::string LinkTarget(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        // A link's size is its target's length; when that size is reported as 0, a 4096-byte
        // buffer is tried. The extra byte lets a truncated read be detected, which stops the walk.
        std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size())
            break;
        target.resize(static_cast<size_t>(length));
        // A relative target is resolved against the folder of the link that holds it.
        path = target.front() == '/' ? target : FolderPart(path) + target;
    }
    return path;
}

} // namespace

bool WriteFileAtomically(std::string_view path, std::string_view content, std::string* error) {
    const std::string native = LinkTarget(ToNativeSeparators(path));
    // The temporary sits in the target's folder, so the rename replaces the target within one file
    // system and readers see either the old or the new content.
    std::string temporary = native + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        if (error)
            *error = Format("cannot create %s: %s", native.c_str(), std::strerror(errno));
        return false;
    }
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        // An interrupted write is retried. Any other failure, or a write of 0 bytes, ends the
        // loop, and the short count then fails the save below.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    struct stat existing;
    const mode_t mode =
        stat(native.c_str(), &existing) == 0 ? (existing.st_mode & 07777) | S_IWUSR : 0644;
    // The temporary is synced before the rename, so the name never points at content not yet on
    // disk.
    const bool ok = written == content.size() && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(temporary.c_str(), native.c_str()) != 0) {
        if (error)
            *error = Format("cannot write %s: %s", native.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    RemoveLeftoverTemporaries(native);
    return true;
}

std::string WithCrLf(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR goes before each LF that is not already preceded by one, and bare CRs stay, so "a",
        // LF, "b", CR, LF becomes "a", CR, LF, "b", CR, LF.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            result += '\r';
        result += text[i];
    }
    return result;
}

} // namespace zelt
