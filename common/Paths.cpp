/*
 * Converts between stored paths written with backslashes and native ones written with slashes,
 * splits paths into folder, name and base name, and resolves paths against a base folder or
 * relative to it. Also creates folders and finds the program's and installation's folders through
 * /proc/self/exe. Reads a version stamp either from the program's own linked symbol or by scanning
 * a file for the marker. Folder results keep a trailing '/', which DropLastFolder and
 * MakeAbsolutePath rely on.
 */
#include "Paths.h"

#include "TextUtil.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

// Defined by the build in each program and library of the installation
// (cmake/Zelt.cmake); absent, the address is null, in the test programs.
extern "C" __attribute__((weak, visibility("hidden"))) const char zeltFileVersionStamp[];

namespace zelt {
namespace {

// A ':' anywhere counts as absolute, so a drive path such as "C:\x" is taken as it stands.
bool IsAbsolute(std::string_view path) {
    return (!path.empty() && path.front() == '/') || path.find(':') != std::string_view::npos;
}

std::string WithTrailingSeparator(std::string path) {
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// Removes the last folder of a native folder path that ends in "/"; false at
// the root.
bool DropLastFolder(std::string& folder) {
    // An empty folder or "/" is the root: nothing to drop.
    if (folder.size() <= 1)
        return false;
    const size_t end = folder.size() - 1;
    // The search starts before the trailing '/': "/a/b/" finds the '/' at index 2 and becomes
    // "/a/".
    const size_t slash = folder.rfind('/', end - 1);
    if (slash == std::string::npos)
        return false;
    folder.resize(slash + 1);
    return true;
}

constexpr std::string_view kMarker = "@@ZELT-FILE-VERSION@@";
constexpr size_t kLongestVersion = 32;

// The version of the text that follows a stamp's marker, "x.x.x" when it is
// not closed within kLongestVersion characters.
std::string StampVersion(std::string_view afterMarker) {
    // Only the first kLongestVersion + 2 characters are searched for the closing "@@": "1.2.3@@"
    // gives end 5 and "1.2.3".
    const size_t end = afterMarker.substr(0, kLongestVersion + 2).find("@@");
    return end == std::string_view::npos || end > kLongestVersion
               ? std::string("x.x.x")
               : std::string(afterMarker.substr(0, end));
}

// The running program's file; empty when the system does not tell it.
std::string RunningProgramPath() {
    char buffer[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length <= 0 ? std::string() : std::string(buffer, static_cast<size_t>(length));
}

} // namespace

std::string ToNativeSeparators(std::string_view path) {
    std::string result(path);
    for (char& c : result)
        if (c == '\\')
            c = '/';
    return result;
}

std::string ToStoredSeparators(std::string_view path) {
    std::string result(path);
    for (char& c : result)
        if (c == '/')
            c = '\\';
    return result;
}

std::string FileNamePart(std::string_view path) {
    // Either separator ends the folder: "a\b/c.txt" gives "c.txt".
    const size_t pos = path.find_last_of("/\\");
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string FileBaseName(std::string_view path) {
    std::string name = FileNamePart(path);
    // The last dot is cut: "a.tar.gz" gives "a.tar"; a name without a dot is unchanged.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

std::string FolderPart(std::string_view path) {
    const size_t pos = path.find_last_of("/\\");
    // Keeps the trailing separator; a path without one has an empty folder.
    return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

std::string ProgramDirectory() {
    const std::string program = RunningProgramPath();
    // Falls back to the current folder when the program's path is unknown.
    return program.empty() ? std::string("./") : FolderPart(program);
}

std::string InstallationDirectory() {
    std::string folder = ProgramDirectory();
    // "/x/bin/" becomes "/x/"; at the root the folder stays as it is.
    DropLastFolder(folder);
    return folder;
}

std::string MakeAbsolutePath(std::string_view base, std::string_view path) {
    const std::string nativeBase = ToNativeSeparators(base);
    if (path.empty())
        return nativeBase;
    std::string folder = WithTrailingSeparator(nativeBase);
    // A bare name is appended directly: base "/p" and "a.asm" give "/p/a.asm".
    if (path.find_first_of("/\\") == std::string_view::npos &&
        path.find(':') == std::string_view::npos)
        return folder + std::string(path);
    if (IsAbsolute(path))
        return ToNativeSeparators(path);

    std::string rest = ToNativeSeparators(path);
    // A leading backslash is not absolute for IsAbsolute, so "\inc\a.h" resolves under the base.
    if (!rest.empty() && rest.front() == '/')
        rest.erase(0, 1);
    if (rest.starts_with("./"))
        rest.erase(0, 2);
    // Each "../" drops one folder: base "/p/src" and "../inc/a.h" give "/p/inc/a.h"; climbing
    // above the root gives an empty result.
    while (rest.starts_with("../")) {
        if (!DropLastFolder(folder))
            return std::string();
        rest.erase(0, 3);
    }
    return folder + rest;
}

std::string MakeRelativePath(std::string_view path, std::string_view base, bool dotPrefix) {
    const std::string nativePath = ToNativeSeparators(path);
    const std::string nativeBase = ToNativeSeparators(base);
    // The base must be a case-insensitive prefix; otherwise the path comes back unchanged, in its
    // own separators.
    if (nativeBase.empty() || nativePath.size() < nativeBase.size() ||
        !EqualsIgnoreCase(std::string_view(nativePath).substr(0, nativeBase.size()), nativeBase))
        return std::string(path);
    std::string rest = nativePath.substr(nativeBase.size());
    if (!rest.empty() && rest.front() == '/')
        rest.erase(0, 1);
    // The result uses stored separators: "/p/src/a.asm" against "/p" with dotPrefix gives
    // ".\src\a.asm".
    return (dotPrefix ? ".\\" : "") + ToStoredSeparators(rest);
}

bool FileExists(std::string_view path) {
    std::string native = ToNativeSeparators(path);
    // Trailing slashes are trimmed, but "/" itself is kept.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    if (native.empty())
        return false;
    struct stat info;
    return stat(native.c_str(), &info) == 0;
}

bool EnsureDirectory(std::string_view path) {
    std::string native = ToNativeSeparators(path);
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    if (native.empty())
        return false;
    // Creates each prefix that ends before a '/', and then the whole path: "/a/b" creates "/a" and
    // then "/a/b". Starting at 1 skips the root.
    for (size_t pos = 1; pos <= native.size(); ++pos) {
        if (pos != native.size() && native[pos] != '/')
            continue;
        const std::string prefix = native.substr(0, pos);
        if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info;
    // EEXIST also comes from an existing file, so the last stat confirms the result is a
    // directory.
    return stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string FileVersionText(std::string_view program) {
    // The stamp sits somewhere in a program file of many megabytes: read it
    // in blocks, keeping the tail of each so a stamp across two blocks is found.
    // The IDE reads its own stamp at start, a megabyte into the file; small
    // blocks stay in the cache, where a megabyte block first costs its pages.
    static constexpr size_t kBlock = 1u << 16;
    FILE* file = std::fopen(ToNativeSeparators(program).c_str(), "rb");
    if (!file)
        return "x.x.x";
    std::string window;
    std::vector<char> block(kBlock);
    std::string version = "x.x.x";
    size_t got;
    // The window holds the kept tail of the previous block plus the new block.
    while ((got = std::fread(block.data(), 1, block.size(), file)) > 0) {
        window.append(block.data(), got);
        const size_t start = window.find(kMarker);
        if (start != std::string::npos) {
            const size_t first = start + kMarker.size();
            // With fewer than kLongestVersion + 2 bytes after the marker, one more read fetches
            // room for the version and its closing "@@".
            if (window.size() - first < kLongestVersion + 2) {
                const size_t more = std::fread(block.data(), 1, kLongestVersion + 2, file);
                window.append(block.data(), more);
            }
            version = StampVersion(std::string_view(window).substr(first));
            break;
        }
        // Keeping kMarker.size() - 1 bytes lets a marker split across two blocks be found, while a
        // whole marker inside that tail would already have matched.
        const size_t keep = std::min(window.size(), kMarker.size() - 1);
        window.erase(0, window.size() - keep);
    }
    std::fclose(file);
    return version;
}

std::string RunningProgramVersionText() {
    // The weak symbol's address is null when it is not defined; the linked stamp saves reading the
    // program file.
    if (zeltFileVersionStamp != nullptr) {
        const std::string_view stamp(zeltFileVersionStamp);
        if (stamp.starts_with(kMarker))
            return StampVersion(stamp.substr(kMarker.size()));
    }
    const std::string program = RunningProgramPath();
    return program.empty() ? std::string("x.x.x") : FileVersionText(program);
}

} // namespace zelt
