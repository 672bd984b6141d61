// CProjectMan: the open project in memory and its project file (".zpj").
//
// Ownership and threads: the project tree owns the one instance; it owns the
// ProjectFile entries (stable addresses until removed or cleared). Documents
// and the tree's item model refer to entries and own nothing of the project;
// the project refers to neither. GUI thread only.
//
// How the GUI uses it: the lifecycle (New, Open, Save, Close Project) goes
// through CProjectLifecycle, which asks its questions through IProjectUi.
// The tree's item model walks Files() to build itself, places each file in
// the folders FileSequenceFolders gives, and whenever the user arranges
// folders writes every FileSequence (MakeFileSequence) and calls
// ReplaceFileOrder with the tree order. The build reads AssemblerArguments(), HexFilePath() and the
// main file; the debugger reads HexFilePath(), CodFilePath() and the breakpoints of each file
// (Breakpoints(), which also keeps those of files outside the project). A project is open when
// IsOpen() (the project file path is not empty).
//
// File form: "; ZELTM16 Project File", a [Settings] section, then one section
// per file named by its path (".\sub\main.asm" below the project folder, the
// absolute path otherwise) with FileSequence, Opened, ScrollLine,
// IsMainEntrance, Bookmark and Breakpoint=line,enabled,hitcount lines; CR LF
// line ends. Save replaces the file in one step, so a crash never leaves a
// truncated project file.
//
// Nothing that was read is lost by saving: Save writes only when the project
// differs from what was read, and a file that held lines this reader did not
// understand (comments of its own, unknown keys, junk) is replaced only
// through SaveKeepingOriginal, after the user agreed, with the original kept
// beside it (BackupPath).
#pragma once

#include "ide/project/model/CBreakpointModel.h"
#include "ide/project/model/ProjectFile.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelt {

enum class ProjectLoadStatus {
    Loaded,
    LoadedWithoutMainFile, // opened, but it lists no file at all
    FileMissing,           // no file at the path: nothing to report
    OpenFailed,            // the file exists but cannot be read
};

class CProjectMan {
public:
    CProjectMan();
    virtual ~CProjectMan();

    CProjectMan(const CProjectMan&) = delete;
    CProjectMan& operator=(const CProjectMan&) = delete;

    // Saves and clears the project in memory, then reads the project file at
    // `path` (made absolute against the current folder when relative). Files
    // listed in it that no longer exist are dropped; when no file carries the
    // main mark, the first file becomes the main file. `error` receives the
    // reason of OpenFailed.
    ProjectLoadStatus Load(std::string_view path, std::string* error = nullptr);

    // Writes the project file. Does nothing (and returns true) without an
    // open project, or when the project is as it was read or last written
    // and the file is still there. False when the file cannot be written,
    // and false without writing when the file held lines that were not
    // understood (HoldsUnreadLines): the old file then stays as it was.
    bool Save(std::string* error = nullptr);
    // Copies the project file to BackupPath(), then writes it as Save does,
    // unread lines or not. The original stays untouched when the copy fails.
    bool SaveKeepingOriginal(std::string* error = nullptr);
    // True when Save would write: the project differs from the file as it
    // was read or last written, or there is no file yet.
    bool HasUnsavedChanges() const;
    // Lines of the file as read that this reader did not understand and
    // that a save would therefore drop: comments other than the header line,
    // lines without "=", keys outside a section or not known, sections that
    // name no usable file (other than a missing one) or name one twice.
    bool HoldsUnreadLines() const { return unreadLines_ > 0; }
    size_t UnreadLineCount() const { return unreadLines_; }
    // Where SaveKeepingOriginal keeps the original: "<name>.zpj.bak", or
    // "<name>.zpj.<n>.bak" with the first n from 2 that names no file.
    std::string BackupPath() const;
    // The exact bytes Save writes.
    std::string ToText() const;

    // Deletes every file entry and empties every member.
    void Clear();
    bool SaveAndClear(std::string* error = nullptr);

    bool IsOpen() const { return !ProjectFilePath().empty(); }
    std::string ProjectFilePath() const { return projectDirectory_ + projectFileName_; }
    const std::string& ProjectDirectory() const { return projectDirectory_; } // ends in "/"
    const std::string& ProjectFileName() const { return projectFileName_; }   // ends in ".zpj"

    // Appends ".zpj" unless the name ends in it (any letter case).
    void SetProjectFileName(std::string_view name);
    // Appends a separator if there is none and creates the folder with its
    // parents; the value is kept only when the folder exists afterwards.
    bool SetProjectDirectory(std::string_view directory);

    // Adds `entry` unless a file with the same path (without regard to case)
    // is listed; sets its Type from the path. Returns the listed entry, or
    // null when it was a duplicate (the entry is then discarded). The user
    // interface refuses paths that the file cannot carry (ProjectPathProblem)
    // before it adds them.
    ProjectFile* AddFile(std::unique_ptr<ProjectFile> entry);
    // A new entry for `path` with the defaults, added as AddFile does.
    ProjectFile* AddFile(std::string_view path);
    bool HasFile(std::string_view path) const { return FindFile(path) != nullptr; }
    ProjectFile* FindFile(std::string_view path) const;
    // Deletes `entry`; the main file mark goes with it. False when it is not listed.
    bool RemoveFile(const ProjectFile* entry);
    // The tree's order becomes the file order; entries not named in `order`
    // (their folder was removed) leave the project.
    void ReplaceFileOrder(const std::vector<ProjectFile*>& order);

    const std::vector<std::unique_ptr<ProjectFile>>& Files() const { return files_; }

    // The breakpoints of every source, the project's files' among them. They
    // live as long as the project object; Clear forgets the project files' ones.
    CBreakpointModel& Breakpoints() { return breakpoints_; }
    const CBreakpointModel& Breakpoints() const { return breakpoints_; }

    ProjectFile* MainFile() const { return mainFile_; }
    // `entry` must be listed, or null for no main file.
    void SetMainFile(ProjectFile* entry) { mainFile_ = entry; }

    const std::string& ProcessorDesc() const { return processorDesc_; }
    void SetProcessorDesc(std::string_view name) { processorDesc_ = name; }
    const std::string& OutputName() const { return outputName_; }
    void SetOutputName(std::string_view name) { outputName_ = name; }

    std::vector<std::string> Include; // include folders, in order
    int MessageLevel = 0;
    int MemDump = 0;
    std::vector<std::string> Define; // symbol definitions, in order
    int HighVoltage = 0;             // kept with the project only
    int OscillatorHz = 0;            // the stopwatch's oscillator; 0: the default

    // The project folder followed by OutputName, or by the main file's name
    // without folder and extension when OutputName is empty (the folder
    // alone without either).
    std::string OutputBasePath() const;
    // OutputBasePath() with ".hex" / ".cod" unless it already ends in it.
    std::string HexFilePath() const;
    std::string CodFilePath() const;

    // Argument text for the assembler after its path (the build appends the
    // processor family with " -p"): the main file, "-a inhx32 -i", "-m" with
    // MemDump, "-w" with MessageLevel, "-I" per include folder, "-D" per
    // definition and "-o" with the output name. Empty without a main file.
    // Words holding blanks or quotes are quoted so that the build runner's
    // command-line splitter gives them back unchanged.
    std::string AssemblerArguments() const;

private:
    // Reads and writes the file's text on the project's own state.
    friend class ProjectFileFormat;

    void ReadProjectText(std::string_view text);
    bool WriteProjectFile(std::string* error);
    ProjectFile* AppendFile(std::unique_ptr<ProjectFile> entry);

    std::string projectDirectory_;
    std::string projectFileName_;
    ProjectFile* mainFile_ = nullptr;
    std::string processorDesc_;
    std::string outputName_;
    std::vector<std::unique_ptr<ProjectFile>> files_;
    CBreakpointModel breakpoints_{this};
    // What the file holds as far as this object knows: the project as read
    // (before the first file became the main file) or as last written.
    std::string storedText_;
    size_t unreadLines_ = 0;
};

} // namespace zelt
