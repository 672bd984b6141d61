// CGlobalSettings: the IDE-wide preferences kept in "Global.ini" in the
// program folder.
//
// Ownership and threads: the shell's application object owns the one
// instance for the life of the process and uses it on the GUI thread only.
// Other parts read and change the public members directly; nothing is written
// to the file in between.
//
// How the GUI uses it:
//   start-up: construct, copy the six tree colours from the palette into the
//             Colour* members, call Load() (its result needs no action);
//   Recent Project menu: LastProjects (newest first), at most LastProjectNum
//             entries; a project that fails to open may be dropped with
//             RemoveRecentProject();
//   Build:    enabled only when Spawn and ZELTM16Asm are not empty (Load
//             empties a tool path whose file is missing);
//   exit:     Save() then Reset().
// The project lifecycle (CProjectLifecycle) calls AddRecentProject().
//
// File form: "Global.ini" is rewritten whole in a fixed order with CR LF line
// ends; tool paths inside the program folder are stored as ".\name". Save
// replaces the file in one step (temporary file and rename), so a crash never
// leaves a truncated file. The keys, their order, defaults and limits are
// described once, in Keys(); reading, writing and Reset follow it.
#pragma once

#include "common/settings/SettingsSchema.h"
#include "ide/settings/RecentProjectEntry.h"
#include "ide/settings/ReferenceBookEntry.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelt {

// Update address used when Global.ini names none (port 81, path "/update/").
inline constexpr const char* kDefaultServerName = "http://update.zeltmicro.com:81/update/";
// Tool file names in the program folder used when Global.ini names them empty.
inline constexpr const char* kDefaultSpawnName = "pipexec";
inline constexpr const char* kDefaultAssemblerName = "ZELTM16Asm";

class CGlobalSettings {
public:
    // `directory` is the folder of Global.ini and the base of relative paths
    // inside it: the program folder, unless a test or tool names another.
    CGlobalSettings();
    explicit CGlobalSettings(std::string directory);
    virtual ~CGlobalSettings();

    CGlobalSettings(const CGlobalSettings&) = delete;
    CGlobalSettings& operator=(const CGlobalSettings&) = delete;

    // Reads Global.ini. True only when the file was read and held the header
    // key "ZELTMicroIDE"; a file without it leaves every member at its
    // default (Reset). A missing file changes nothing. A file that is there
    // but cannot be used (larger than 8 MB, unreadable, no header) is moved
    // aside to "Global.ini.bak" (or ".<n>.bak") so that the exit's save does
    // not replace it, and LoadProblem() tells the user; when it cannot be
    // moved, Save leaves it alone. Numbers outside sane ranges are clamped
    // and over-long values and lists cut (LoadNotes); both kinds of notes
    // also go to the standard error output.
    bool Load();
    // The same reading from text that is already in memory.
    bool LoadFromText(std::string_view text);
    // For the user, once: why Global.ini was not used and where it is kept;
    // "" when it was read (or there was none).
    const std::string& LoadProblem() const { return loadProblem_; }
    // What the last reading clamped, cut or left out, one line each.
    const std::vector<std::string>& LoadNotes() const { return loadNotes_; }

    // Writes Global.ini; false (and the old file untouched) when it cannot be
    // written. `error` receives the reason when given.
    bool Save(std::string* error = nullptr) const;
    // The exact bytes Save writes.
    std::string ToText() const;

    // Empties both lists and restores the defaults; the editor font members
    // and the colours keep their values.
    void Reset();

    // Puts `path` at the head of LastProjects with the current local time,
    // removing earlier entries with exactly that path. The list is not
    // shortened here.
    void AddRecentProject(const std::string& path);
    // Removes every entry whose Path equals `path` without regard to case.
    void RemoveRecentProject(std::string_view path);

    const std::string& Directory() const { return directory_; }
    std::string FilePath() const; // Directory() + "Global.ini"

    // The version written in the header line; by default FileVersionText of
    // the running program.
    std::string VersionText;

    // The values of Global.ini; their defaults, limits and order in the file
    // are in the key table of CGlobalSettings.cpp, which the constructor and
    // Reset apply.
    int Language; // 0 English, 1 Chinese; kept only, the interface follows the locale
    std::string LastProjectFile;
    std::vector<RecentProjectEntry> LastProjects; // newest first
    int LastProjectNum;
    int LoadLastPrj;
    int AutoReloadFile;
    std::vector<ReferenceBookEntry> Books;
    int ShowFullPathname; // project tree: 0 relative path, 1 file name, 2 full path
    int MemAutoUpdate;
    int RegAutoUpdate;
    int StackAutoUpdate;
    int MemBarSize;         // bytes shown by the memory view, a multiple of 16
    int MemBarAddr;         // first address shown by the memory view
    std::string Spawn;      // absolute path of pipexec, empty when missing
    std::string ZELTM16Asm; // absolute path of the assembler, empty when missing
    std::string ServerName;

    // Drawing colours of the project tree, 0x00BBGGRR; never stored in the
    // file. The GUI copies them from its palette after construction.
    uint32_t ColourButtonFace = 0xF0F0F0;
    uint32_t ColourWindow = 0xFFFFFF;
    uint32_t ColourGrayText = 0x6D6D6D;
    uint32_t ColourWindowText = 0x000000;
    uint32_t ColourHighlight = 0xD77800;
    uint32_t ColourHighlightText = 0xFFFFFF;

    int ViewLineNumber;
    int EditorTabSize;
    int EditorFontSize; // points; 0 or less keeps the editor's own size
    std::string EditorENFontStyle;
    std::string EditorCHFontStyle;
    int EditorCharaCterSet; // 0 the double-byte code page (GBK), 1 UTF-8
    int ClearRegistryVariables;

private:
    using Key = SettingsKey<CGlobalSettings, CGlobalSettings>;
    // Every key of the file: name, type, default, limits, layout.
    static std::span<const Key> Keys();
    static void WriteToolPath(const CGlobalSettings& settings, const CGlobalSettings&,
                              const Key& key, SettingsWriter& out);
    void KeepUnreadableFile(const std::string& reason);
    void AddRecentFromFile(std::string_view value);
    void AddBookFromFile(std::string_view value);
    std::string ToolPathFromFile(std::string_view value, const char* defaultName) const;

    std::string directory_;
    std::string loadProblem_;
    std::vector<std::string> loadNotes_;
    size_t booksLeftOut_ = 0;
    bool keepFile_ = false;  // the unreadable file could not be moved aside
    bool sawHeader_ = false; // the text being read held the header key
};

} // namespace zelt
