// ProjectFile: the project's record of one source file (owned by
// CProjectMan's file list; the entry stays at the same address until it is
// removed or the project is cleared).
//
// The editor and the project tree refer to it; it refers to neither (a view
// keeps its own mapping and a document finds its entry by path). GUI thread
// only.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zelt {

// File types by extension, as the file properties window lists them.
enum ProjectFileType : int {
    kFileTypeC = 0,
    kFileTypeCpp = 1,
    kFileTypeAssembly = 2,
    kFileTypeInclude = 3,
    kFileTypeLibrary = 4,
    kFileTypeOther = 5,
};

// Type from the text after the last "." of `path`, without regard to case:
// c; cpp, cxx; asm, s; h, inc, hpp; lib, a, obj, dll; anything else other.
int FileTypeOfPath(std::string_view path);

// The tree folders a FileSequence names, from the top: the text is split at
// "\", the part before the first "\" (the ".") is ignored and each further
// part is trimmed; empty parts name no folder. "." and "" name the root.
std::vector<std::string> FileSequenceFolders(std::string_view sequence);

// The FileSequence of a file inside `folders` (from the top): "." followed
// by "\" and each name; "." for a file directly below the root.
std::string MakeFileSequence(const std::vector<std::string>& folders);

// Why a text cannot be stored in a project file and read back the same: the
// reader starts a comment at ";", ends a line at CR or LF, trims blanks at
// the ends of a line and of a section name, reads "\" in a path as a folder
// separator and splits a FileSequence at it.
enum class StoredTextProblem {
    None,
    Semicolon,
    LineBreak,
    Backslash,
    EdgeBlank,
    Empty,
};

// For a file's absolute path: ";" and line breaks anywhere, "\" in any part
// (the system's separator is "/") and a name that ends in a blank.
StoredTextProblem ProjectPathProblem(std::string_view path);
// For a folder of the tree (one part of a FileSequence): empty, ";", line
// breaks, "\", or blanks at either end.
StoredTextProblem TreeFolderNameProblem(std::string_view name);
// For a value of the [Settings] section (Define, Include, OutputName): ";",
// line breaks, or blanks at either end. An empty value is allowed.
StoredTextProblem SettingsValueProblem(std::string_view value);

struct ProjectFile {
    std::string Path;             // absolute path of the file (native separators)
    int Type = kFileTypeOther;    // set from the path when the file joins the project
    int Opened = 0;               // non-zero: open in an editor when the project was closed
    int ScrollLine = 0;           // first visible line of its editor when last stored
    std::map<int, int> Bookmarks; // 0-based line -> line
    // Folder of the file in the project tree: "." then "\" and each folder
    // name from the top (".\Header File"); "." or "" directly below the root.
    std::string FileSequence;
};

} // namespace zelt
