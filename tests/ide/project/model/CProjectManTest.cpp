/*
 * Tests how CProjectMan reads and writes the project text format: CRLF lines, a header, a
 * [Settings] section, an optional [Stopwatch] section and one section per file. They also cover
 * its file list, names, output paths and interrupted saves. Each ProjectFileTest builds a small
 * tree in two temp folders in SetUp. It then writes project text with LoadText and loads it, and
 * checks either the parsed model or the text that ToText or Save produce. The other tests drive
 * CProjectMan directly with made-up or temp paths. The save test forks children that save
 * repeatedly and kills them.
 */
#include "ide/project/model/CProjectMan.h"

#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace zelt;
using zelt::test::ReadFile;
using zelt::test::TempFolder;

namespace {

// Every project text written back starts with this header and a blank line, as the expected texts
// of the round-trip and empty-project tests show.
constexpr const char* kHeader = "; ZELTM16 Project File\r\n\r\n";

// <tmp>/proj/ holds the project with src/main.asm and inc/defs.inc; <tmp>/lib/
// holds a file outside it; a second folder stands for another disk.
class ProjectFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops the test before any file is written when the temp folder could not be made; the
        // second folder, elsewhere, gives otherAsm a path outside the project tree.
        ASSERT_FALSE(folder.Path().empty());
        projectDir = folder.Path("proj/");
        mainAsm = folder.Write("proj/src/main.asm", "\tnop\n");
        defsInc = folder.Write("proj/inc/defs.inc", "; defs\n");
        libInc = folder.Write("lib/x.inc", "; lib\n");
        otherAsm = elsewhere.Write("other.asm", "\tnop\n");
    }

    // The text goes under proj/, so projectDir is the project folder and relative sections resolve
    // against it; tests that need a second project file pass another name and read it back from
    // projectDir.
    ProjectLoadStatus LoadText(CProjectMan& project, const std::string& text,
                               const char* name = "test.zpj") {
        const std::string path = folder.Write(std::string("proj/") + name, text);
        return project.Load(path);
    }

    TempFolder folder;
    TempFolder elsewhere;
    std::string projectDir;
    std::string mainAsm;
    std::string defsInc;
    std::string libInc;
    std::string otherAsm;
};

} // namespace

TEST_F(ProjectFileTest, FileWrittenBySaveRoundTripsByteForByte) {
    // Holds every kind of key the writer knows, a file outside the folder written absolute, and a
    // hit count of 999999, the cap seen in BreakpointAndBookmarkValues. Because Save must
    // reproduce it byte for byte, the key order and the blank lines between sections are part of
    // the format.
    const std::string text = std::string(kHeader) +
                             "[Settings]\r\n"
                             "ProcessorDesc=QX101\r\n"
                             "OutputName=\r\n"
                             "MessageLevel=2\r\n"
                             "MemDump=1\r\n"
                             "HighVoltage=7\r\n"
                             "\r\n"
                             "Include=C:\\inc\r\n"
                             "Include=.\\include dir\r\n"
                             "\r\n"
                             "Define=DEBUG\r\n"
                             "Define=RATE=9600\r\n"
                             "\r\n\r\n"
                             "[Stopwatch]\r\n"
                             "OscillatorHz=8000000\r\n"
                             "\r\n\r\n"
                             "[.\\src\\main.asm]\r\n"
                             "FileSequence=.\\Source File\r\n"
                             "Opened=1\r\n"
                             "ScrollLine=10\r\n"
                             "IsMainEntrance=1\r\n"
                             "Bookmark=3\r\n"
                             "Bookmark=20\r\n"
                             "Breakpoint=5,1,1\r\n"
                             "Breakpoint=12,0,3\r\n"
                             "\r\n"
                             "[.\\inc\\defs.inc]\r\n"
                             "FileSequence=.\\Header File\r\n"
                             "Opened=0\r\n"
                             "ScrollLine=0\r\n"
                             "IsMainEntrance=0\r\n"
                             "\r\n"
                             "[" +
                             otherAsm +
                             "]\r\n"
                             "FileSequence=.\r\n"
                             "Opened=0\r\n"
                             "ScrollLine=0\r\n"
                             "IsMainEntrance=0\r\n"
                             "Breakpoint=999,1,999999\r\n"
                             "\r\n";
    CProjectMan project;
    // Loaded rather than LoadedWithoutMainFile because main.asm carries IsMainEntrance=1.
    ASSERT_EQ(LoadText(project, text), ProjectLoadStatus::Loaded);
    ASSERT_TRUE(project.Save());
    EXPECT_EQ(ReadFile(projectDir + "test.zpj"), text);
}

TEST_F(ProjectFileTest, EmptyProjectWritesEmptySettings) {
    CProjectMan project;
    // With no files the settings fall to empty strings and zeros, and no Stopwatch section is
    // written because OscillatorHz is 0.
    ASSERT_TRUE(project.SetProjectDirectory(projectDir));
    project.SetProjectFileName("empty");
    // SetProjectFileName adds the .zpj extension when the name lacks it.
    EXPECT_EQ(project.ProjectFilePath(), projectDir + "empty.zpj");
    ASSERT_TRUE(project.Save());
    EXPECT_EQ(ReadFile(projectDir + "empty.zpj"),
              std::string(kHeader) + "[Settings]\r\nProcessorDesc=\r\nOutputName=\r\nMessageLevel="
                                     "0\r\nMemDump=0\r\nHighVoltage=0\r\n"
                                     "\r\n\r\n\r\n\r\n");
    // A project with no files loads as LoadedWithoutMainFile and still counts as open.
    EXPECT_EQ(project.Load(projectDir + "empty.zpj"), ProjectLoadStatus::LoadedWithoutMainFile);
    EXPECT_TRUE(project.IsOpen());
}

TEST_F(ProjectFileTest, SectionsResolveAgainstTheProjectFolder) {
    // Covers both separators, with and without a leading ".\", a parent folder, an absolute path
    // and spaces around the name that are trimmed. The last three rows must be skipped: a file
    // that does not exist, ten levels up, and an empty section name.
    const struct {
        std::string section;
        std::string path; // "" when the section must be skipped
    } cases[] = {
        {".\\src\\main.asm", mainAsm},
        {"src\\main.asm", mainAsm},
        {"./src/main.asm", mainAsm},
        {"..\\lib\\x.inc", libInc},
        {otherAsm, otherAsm},
        {" .\\src\\main.asm ", mainAsm},
        {".\\src\\missing.asm", ""},
        {"..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\x.asm", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        // A fresh project per case, so a skipped section leaves Files empty instead of inheriting
        // an earlier case's file.
        CProjectMan project;
        LoadText(project, "[" + c.section + "]\r\nOpened=1\r\n");
        SCOPED_TRACE(c.section);
        if (c.path.empty()) {
            EXPECT_TRUE(project.Files().empty());
            continue;
        }
        ASSERT_EQ(project.Files().size(), 1u);
        EXPECT_EQ(project.Files()[0]->Path, c.path);
        // Opened=1 shows that the keys after a resolved section land on that file.
        EXPECT_EQ(project.Files()[0]->Opened, 1);
    }
}

// libInc could be reached from the folder as "..\lib\x.inc", yet the writer gives it absolute just
// like a file on the other folder; only files below the project folder get the ".\" form with
// backslashes.
TEST_F(ProjectFileTest, FilesOutsideTheFolderAreWrittenAbsolute) {
    CProjectMan project;
    ASSERT_TRUE(project.SetProjectDirectory(projectDir));
    project.SetProjectFileName("p.zpj");
    project.AddFile(mainAsm);
    project.AddFile(libInc);
    project.AddFile(otherAsm);
    const std::string text = project.ToText();
    EXPECT_NE(text.find("\r\n[.\\src\\main.asm]\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n[" + libInc + "]\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n[" + otherAsm + "]\r\n"), std::string::npos);
}

TEST_F(ProjectFileTest, DuplicateSectionsAndTheirKeysAreSkipped) {
    CProjectMan project;
    // The second section names the same file with other case and separators, so it counts as a
    // duplicate. Its ScrollLine, Bookmark and IsMainEntrance are all dropped, and the first
    // section's values stand.
    LoadText(project, "[.\\src\\main.asm]\r\nScrollLine=4\r\nBookmark=1\r\n"
                      "[src/MAIN.asm]\r\nScrollLine=9\r\nBookmark=2\r\nIsMainEntrance=1\r\n"
                      "[.\\inc\\defs.inc]\r\n");
    ASSERT_EQ(project.Files().size(), 2u);
    const ProjectFile& main = *project.Files()[0];
    EXPECT_EQ(main.ScrollLine, 4);
    EXPECT_EQ(main.Bookmarks.size(), 1u);
    // Because the dropped duplicate's IsMainEntrance=1 is lost, the main file falls back to the
    // first file.
    EXPECT_EQ(project.MainFile(), &main) << "no mark: the first file";
}

TEST_F(ProjectFileTest, BreakpointAndBookmarkValues) {
    const struct {
        const char* value;
        bool kept;
        int line;
        int enabled;
        int hitCount;
    } cases[] = {
        {"12", true, 12, 0, 1},
        {"12,1,3", true, 12, 1, 3},
        {"12,0", true, 12, 0, 1},
        {"12,7", true, 12, 1, 1},
        {"12,,5", true, 12, 0, 1},
        {",1,3", true, 0, 0, 1},
        {"12,1,", true, 12, 1, 0 + 1},
        {"12,1,0", true, 12, 1, 1},
        {"12,1,5000000", true, 12, 1, 999999},
        {"-3,1,1", false, 0, 0, 0},
        {"x", true, 0, 0, 1},
    };
    for (const auto& c : cases) {
        CProjectMan project;
        LoadText(project, std::string("[.\\src\\main.asm]\r\nBreakpoint=") + c.value + "\r\n");
        SCOPED_TRACE(c.value);
        ASSERT_EQ(project.Files().size(), 1u);
        // Breakpoints live in CProjectMan's breakpoint store, looked up by the file's resolved
        // path, not inside ProjectFile; the map key is the line.
        const auto& map = project.Breakpoints().Of(project.Files()[0]->Path);
        if (!c.kept) {
            EXPECT_TRUE(map.empty());
            continue;
        }
        ASSERT_EQ(map.size(), 1u);
        const BreakpointRecord& record = map.begin()->second;
        EXPECT_EQ(map.begin()->first, c.line);
        EXPECT_EQ(record.line, c.line);
        EXPECT_EQ(record.enabled, c.enabled);
        EXPECT_EQ(record.hitCount, c.hitCount);
        // Loading fills only line, enabled and hitCount; address and fileIndex stay -1 and hits 0.
        EXPECT_EQ(record.address, -1);
        EXPECT_EQ(record.fileIndex, -1);
        EXPECT_EQ(record.hits, 0);
    }

    CProjectMan project;
    LoadText(project,
             "[.\\src\\main.asm]\r\nBookmark=7\r\nBookmark=7\r\nBookmark=-1\r\nBookmark=2x\r\n"
             "Breakpoint=4,1,2\r\nBreakpoint=4,0,9\r\n");
    const ProjectFile& file = *project.Files()[0];
    EXPECT_EQ(file.Bookmarks, (std::map<int, int>{{2, 2}, {7, 7}}));
    const auto& breakpoints = project.Breakpoints().Of(file.Path);
    ASSERT_EQ(breakpoints.size(), 1u);
    EXPECT_EQ(breakpoints.at(4).hitCount, 9) << "one breakpoint per line, the later one";
}

TEST_F(ProjectFileTest, MainFileRules) {
    CProjectMan twoMarks;
    // When two files are marked, the later mark wins.
    LoadText(
        twoMarks,
        "[.\\src\\main.asm]\r\nIsMainEntrance=1\r\n[.\\inc\\defs.inc]\r\nIsMainEntrance=1\r\n");
    ASSERT_EQ(twoMarks.Files().size(), 2u);
    EXPECT_EQ(twoMarks.MainFile(), twoMarks.Files()[1].get());

    CProjectMan unmarked;
    // Neither 0 nor -1 counts as a mark, so the first file becomes the main file. ToText then
    // writes IsMainEntrance=1 for it, and an empty FileSequence because the section had none.
    LoadText(
        unmarked,
        "[.\\inc\\defs.inc]\r\nIsMainEntrance=0\r\n[.\\src\\main.asm]\r\nIsMainEntrance=-1\r\n");
    EXPECT_EQ(unmarked.MainFile(), unmarked.Files()[0].get());
    const std::string text = unmarked.ToText();
    EXPECT_NE(text.find("[.\\inc\\defs.inc]\r\nFileSequence=\r\nOpened=0\r\nScrollLine="
                        "0\r\nIsMainEntrance=1\r\n"),
              std::string::npos);

    // The main file may be one that a later section skipped for being missing.
    CProjectMan missingMain;
    // gone.asm carries the mark but is skipped for being missing, so the main file falls to the
    // first file kept.
    LoadText(missingMain, "[.\\gone.asm]\r\nIsMainEntrance=1\r\n[.\\src\\main.asm]\r\n");
    EXPECT_EQ(missingMain.MainFile(), missingMain.Files()[0].get());
}

TEST_F(ProjectFileTest, SettingsKeys) {
    CProjectMan project;
    // A key before any section is ignored. The section name and keys match in any case, and spaces
    // around "=" and a trailing ";" comment are trimmed. Include and Define repeat in order, and
    // MemDump=abc reads as 0. Unknown keys, an empty key and settings keys inside a file section
    // change nothing.
    LoadText(project, "ProcessorDesc=Outside\r\n"
                      "[SETTINGS]\r\n"
                      "processordesc = QX202 ; chip\r\n"
                      "OutputName=out\r\n"
                      "Include=C:\\inc\r\nInclude=D:\\b\r\nInclude=.\\a\r\n"
                      "Define=A\r\nDefine=B=2\r\n"
                      "MemDump=abc\r\nMessageLevel=3\r\nHighVoltage=1\r\nUnknown=5\r\n"
                      "=orphan\r\n"
                      "[.\\src\\main.asm]\r\nProcessorDesc=Wrong\r\n");
    EXPECT_EQ(project.ProcessorDesc(), "QX202");
    EXPECT_EQ(project.OutputName(), "out");
    EXPECT_EQ(project.Include, (std::vector<std::string>{"C:\\inc", "D:\\b", ".\\a"}));
    EXPECT_EQ(project.Define, (std::vector<std::string>{"A", "B=2"}));
    EXPECT_EQ(project.MemDump, 0);
    EXPECT_EQ(project.MessageLevel, 3);
    EXPECT_EQ(project.HighVoltage, 1);
    // Without a Stopwatch section the oscillator stays 0.
    EXPECT_EQ(project.OscillatorHz, 0);
}

// The stopwatch's oscillator has a section of its own, which an older reader
// takes for a file that is gone and passes over; the default writes none.
TEST_F(ProjectFileTest, StopwatchSection) {
    CProjectMan project;
    // The lower-case section name is recognised like [Stopwatch], and none of its lines is left
    // reported as unread.
    LoadText(project, "[Settings]\r\nProcessorDesc=QX101\r\n[stopwatch]\r\nOscillatorHz=32768\r\n");
    EXPECT_EQ(project.OscillatorHz, 32768);
    EXPECT_FALSE(project.HoldsUnreadLines());
    project.OscillatorHz = 0;
    EXPECT_EQ(project.ToText().find("Stopwatch"), std::string::npos);
}

TEST_F(ProjectFileTest, LoadOutcomes) {
    CProjectMan project;
    // A missing project file leaves the project closed.
    EXPECT_EQ(project.Load(projectDir + "none.zpj"), ProjectLoadStatus::FileMissing);
    EXPECT_FALSE(project.IsOpen());

    // A folder named like a project exists but cannot be read: the project
    // must not stay open, or its next save would replace the folder's name.
    std::filesystem::create_directories(projectDir + "folder.zpj");
    std::string error;
    EXPECT_EQ(project.Load(projectDir + "folder.zpj", &error), ProjectLoadStatus::OpenFailed);
    EXPECT_FALSE(project.IsOpen());
    EXPECT_FALSE(error.empty());

    // Loading saves the project in memory first.
    ASSERT_EQ(LoadText(project, "[.\\src\\main.asm]\r\n", "a.zpj"), ProjectLoadStatus::Loaded);
    project.Files()[0]->ScrollLine = 42;
    ASSERT_EQ(LoadText(project, "[.\\inc\\defs.inc]\r\n", "b.zpj"), ProjectLoadStatus::Loaded);
    EXPECT_NE(ReadFile(projectDir + "a.zpj").find("ScrollLine=42\r\n"), std::string::npos);
    EXPECT_EQ(project.ProjectFileName(), "b.zpj");
    // The open project's name and folder switch to the newly loaded file.
    EXPECT_EQ(project.ProjectDirectory(), projectDir);
}

TEST_F(ProjectFileTest, RelativeProjectPathIsMadeAbsolute) {
    // A relative path is resolved against the current directory at load time. The directory is
    // restored before the asserts, because an early-returning ASSERT would otherwise leave the
    // process inside a temp folder that is about to be removed.
    folder.Write("proj/rel.zpj", "[.\\src\\main.asm]\r\n");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    CProjectMan project;
    const ProjectLoadStatus status = project.Load("proj/rel.zpj");
    std::filesystem::current_path(previous);
    ASSERT_EQ(status, ProjectLoadStatus::Loaded);
    EXPECT_EQ(project.ProjectFilePath(), projectDir + "rel.zpj");
    EXPECT_EQ(project.Files()[0]->Path, mainAsm);
}

TEST(ProjectFileType, ByExtension) {
    // FileTypeOfPath goes by the last extension only, in any case, except that ".C" gives 0 like
    // ".c". Groups: 0 for .c; 1 for .cpp/.cxx; 2 for .asm/.s; 3 for .h/.inc/.hpp; 4 for
    // .lib/.a/.obj/.dll; 5 for anything else. A dot in a folder name, a trailing dot or a ".bak"
    // after ".asm" give 5.
    const struct {
        const char* path;
        int type;
    } cases[] = {
        {"/p/a.c", 0},        {"/p/a.C", 0},   {"/p/a.cpp", 1},     {"/p/a.CXX", 1},
        {"/p/a.asm", 2},      {"/p/a.S", 2},   {"/p/a.s", 2},       {"/p/a.h", 3},
        {"/p/a.INC", 3},      {"/p/a.hpp", 3}, {"/p/a.lib", 4},     {"/p/a.a", 4},
        {"/p/a.obj", 4},      {"/p/a.dll", 4}, {"/p/a.lcd", 5},     {"/p/Makefile", 5},
        {"/p.d/Makefile", 5}, {"/p/a.", 5},    {"/p/a.asm.bak", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileTypeOfPath(c.path), c.type) << c.path;

    CProjectMan project;
    // AddFile sets Type from the path, so the upper-case extension still yields the assembly type.
    ProjectFile* entry = project.AddFile("/p/main.ASM");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Type, kFileTypeAssembly);
}

TEST(ProjectFileList, AddFindRemoveAndReorder) {
    CProjectMan project;
    ProjectFile* a = project.AddFile("/p/a.asm");
    ProjectFile* b = project.AddFile("/p/b.inc");
    ProjectFile* c = project.AddFile("/p/c.asm");
    // Paths are compared ignoring case and separator style, so this path is refused as a duplicate
    // and FindFile and HasFile match other spellings.
    EXPECT_EQ(project.AddFile("/P/A.ASM"), nullptr);
    EXPECT_EQ(project.Files().size(), 3u);
    EXPECT_EQ(project.FindFile("/p/B.INC"), b);
    EXPECT_TRUE(project.HasFile("\\p\\c.asm"));
    EXPECT_FALSE(project.HasFile("/p/d.asm"));

    project.SetMainFile(a);
    // Removing the main file clears the main file. Removing a file a second time, or removing
    // null, returns false.
    ASSERT_TRUE(project.RemoveFile(a));
    EXPECT_EQ(project.MainFile(), nullptr);
    EXPECT_FALSE(project.RemoveFile(a));
    EXPECT_FALSE(project.RemoveFile(nullptr));

    project.SetMainFile(b);
    // ReplaceFileOrder sets the list to exactly the given files: b stays main here, but once b is
    // left out it leaves the project and the main file is cleared.
    project.ReplaceFileOrder({c, b});
    ASSERT_EQ(project.Files().size(), 2u);
    EXPECT_EQ(project.Files()[0].get(), c);
    EXPECT_EQ(project.MainFile(), b);
    project.ReplaceFileOrder({c});
    EXPECT_EQ(project.Files().size(), 1u);
    EXPECT_EQ(project.MainFile(), nullptr) << "a file whose folder was removed leaves the project";
}

TEST(ProjectNames, FileNameAndDirectory) {
    TempFolder folder;
    CProjectMan project;
    // The .zpj extension is added only when the name does not already end in it, in any case.
    project.SetProjectFileName("Timer");
    EXPECT_EQ(project.ProjectFileName(), "Timer.zpj");
    project.SetProjectFileName("Timer.ZPJ");
    EXPECT_EQ(project.ProjectFileName(), "Timer.ZPJ");
    // SetProjectDirectory creates missing folders and stores the path with a trailing slash. When
    // a path component is a regular file it fails and keeps the previous folder.
    ASSERT_TRUE(project.SetProjectDirectory(folder.Path("a/b/c")));
    EXPECT_EQ(project.ProjectDirectory(), folder.Path("a/b/c/"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("a/b/c")));
    folder.Write("file", "");
    EXPECT_FALSE(project.SetProjectDirectory(folder.Path("file/sub")));
    EXPECT_EQ(project.ProjectDirectory(), folder.Path("a/b/c/"));
}

TEST(ProjectOutput, PathsFromOutputNameOrMainFile) {
    // Paths below the project folder.
    const struct {
        const char* outputName;
        const char* mainFile; // "" for none
        const char* base;
        const char* hex;
        const char* cod;
    } cases[] = {
        {"", "src/main.asm", "main", "main.hex", "main.cod"},
        {"", "src/my.prog.asm", "my.prog", "my.prog.hex", "my.prog.cod"},
        {"", "src/noext", "noext", "noext.hex", "noext.cod"},
        {"out", "src/main.asm", "out", "out.hex", "out.cod"},
        {"out.HEX", "src/main.asm", "out.HEX", "out.HEX", "out.HEX.cod"},
        {"", "", "", ".hex", ".cod"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.outputName) + " / " + c.mainFile);
        CProjectMan project;
        ASSERT_TRUE(project.SetProjectDirectory(folder.Path()));
        project.SetOutputName(c.outputName);
        // An empty mainFile string means the case has no main file.
        if (*c.mainFile)
            project.SetMainFile(project.AddFile(folder.Path(c.mainFile)));
        EXPECT_EQ(project.OutputBasePath(), folder.Path(c.base));
        EXPECT_EQ(project.HexFilePath(), folder.Path(c.hex));
        EXPECT_EQ(project.CodFilePath(), folder.Path(c.cod));
    }
}

TEST(ProjectSave, DyingMidWriteNeverLeavesATruncatedFile) {
    TempFolder folder;
    CProjectMan project;
    ASSERT_TRUE(project.SetProjectDirectory(folder.Path()));
    project.SetProjectFileName("big.zpj");
    // 60000 includes make the text large, so each write lasts long enough for a kill to land in
    // the middle of it; first and second are the only two texts the children ever save.
    for (int i = 0; i < 60000; ++i)
        project.Include.push_back("/a/long/include/folder/number/" + std::to_string(i));
    project.MessageLevel = 1;
    const std::string first = project.ToText();
    project.MessageLevel = 2;
    const std::string second = project.ToText();
    // Saved once so the file already holds one whole version before any child starts.
    ASSERT_TRUE(project.Save());

    // A child saves the two versions in turn until it is killed; whatever
    // moment the kill comes, the file holds one version whole.
    for (int round = 0; round < 5; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child alternates levels 1 and 2 (3 - level) forever and never returns into the test
        // framework; only SIGKILL ends it, with no cleanup run.
        if (child == 0) {
            for (int level = 1;; level = 3 - level) {
                project.MessageLevel = level;
                project.Save();
            }
        }
        // The delays grow by round, 20, 27, 34, 41 and 48 ms, so the kill falls at different
        // moments of a save.
        usleep(20000 + round * 7000);
        kill(child, SIGKILL);
        int status = 0;
        // Reaps the child, so the file is read only once nothing can still be writing it.
        waitpid(child, &status, 0);
        const std::string content = ReadFile(folder.Path("big.zpj"));
        EXPECT_TRUE(content == first || content == second)
            << "round " << round << ": " << content.size() << " bytes";
    }
}

TEST(FileSequence, FoldersFromTheTop) {
    // FileSequenceFolders drops the first component, whatever it is ("x\A" gives A). It trims
    // spaces and skips empty parts, and "." or a name without a backslash gives no folders.
    // MakeFileSequence joins the folders behind ".\", and an empty list gives ".".
    const struct {
        const char* sequence;
        std::vector<std::string> folders;
    } cases[] = {
        {"", {}},
        {".", {}},
        {".\\Header File", {"Header File"}},
        {".\\Src\\Header File", {"Src", "Header File"}},
        {".\\ A \\a", {"A", "a"}},
        {".\\\\A\\", {"A"}},
        {"x\\A", {"A"}},
        {"NoSeparator", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSequenceFolders(c.sequence), c.folders) << c.sequence;
    EXPECT_EQ(MakeFileSequence({}), ".");
    EXPECT_EQ(MakeFileSequence({"Src", "Header File"}), ".\\Src\\Header File");
    EXPECT_EQ(FileSequenceFolders(MakeFileSequence({"Src", "Header File"})),
              (std::vector<std::string>{"Src", "Header File"}));
}
