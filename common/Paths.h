// Path helpers shared by the IDE, the debug driver and the tools.
//
// Files written by the system keep the stored forms of their original
// platform: a relative path is ".\" followed by the path with "\" separators.
// These helpers accept "\" and "/" in input, treat a path that starts with "/"
// (or carries a drive colon) as absolute, and return native paths with "/"
// separators for the file system. Prefix comparisons ignore letter case.
#pragma once

#include <string>
#include <string_view>

namespace zelt {

// Folder of the running program, with a trailing "/".
std::string ProgramDirectory();

// The installation folder: the parent of the program folder, with a trailing "/".
std::string InstallationDirectory();

// Resolves `path` against the folder `base`. An empty path gives `base`; a
// path without any separator is appended to `base`; an absolute path is
// returned unchanged; otherwise a leading "\", then a leading ".\" are
// dropped and each leading "..\" removes the last folder of `base`. Returns an
// empty string when "..\" would climb above the root of `base`.
std::string MakeAbsolutePath(std::string_view base, std::string_view path);

// When `path` begins with `base` (ignoring case and the separator style), that
// part is removed and the rest is returned in the stored form ("\"
// separators), with ".\" in front when `dotPrefix` is set. Any other path is
// returned unchanged.
std::string MakeRelativePath(std::string_view path, std::string_view base, bool dotPrefix);

// True when a file or folder exists at `path`; a trailing separator is ignored.
bool FileExists(std::string_view path);

// Creates the folder and every missing parent; true when it exists afterwards.
bool EnsureDirectory(std::string_view path);

// "major.minor.build" stamped into a program file of this system by the build,
// "x.x.x" when the file carries no stamp or cannot be read.
std::string FileVersionText(std::string_view program);

// The stamp of the running program, as FileVersionText() reads it from the
// program's file: taken from the program's own memory when it was built with
// a stamp, so that a start does not read a megabyte of the file to find it.
std::string RunningProgramVersionText();

// "\" and "/" both become "/".
std::string ToNativeSeparators(std::string_view path);

// "/" becomes "\", as the system's files store paths.
std::string ToStoredSeparators(std::string_view path);

// The file name after the last separator of either kind.
std::string FileNamePart(std::string_view path);

// The file name without its folder and its last extension.
std::string FileBaseName(std::string_view path);

// The folder part up to and including the last separator, "" when none.
std::string FolderPart(std::string_view path);

} // namespace zelt
