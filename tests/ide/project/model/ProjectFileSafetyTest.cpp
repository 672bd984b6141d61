// Nothing a project file held is lost by saving it: files this reader does
// not fully understand are never replaced behind the user's back, an
// unchanged project is not rewritten, names keep their bytes, and what
// interrupted saves left behind is cleaned up.
#include "ide/project/model/CProjectMan.h"

#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <sys/time.h>

using namespace zelt;
using zelt::test::ReadFile;
using zelt::test::TempFolder;

namespace {

std::string ExampleText() {
    return ReadFile(ZELT_SOURCE_DIR "/examples/Timer/Timer.zpj");
}

// The example project copied into `folder`; the project file's path.
std::string CopyExample(const TempFolder& folder, const std::string& projectText) {
    // Each name is copied next to the project file because the example's sections name both files,
    // and the Timer tests expect `Files()` to hold exactly these two after loading.
    for (const char* name : {"Timer.asm", "QX107.inc"})
        folder.Write(name, ReadFile(std::string(ZELT_SOURCE_DIR "/examples/Timer/") + name));
    return folder.Write("Timer.zpj", projectText);
}

// Each search resumes after the inserted text, so a `to` that contains `from` (as in the
// "[Settings]\r\n" cases) cannot loop forever. For example, "a\r\nb\r\n" with "\r\n" to "\r" finds
// index 1, then resumes at 2 and finds index 3, giving "a\rb\r".
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The fixed seed gives every run the same megabyte, and `& 0xFF` keeps the low byte of each 32-bit
// draw.
std::string RandomBytes(size_t count) {
    std::mt19937 generator(16);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// A save that really writes is expected to give the path a new inode, while a save that writes
// nothing keeps the old one. AnUnchangedProjectIsNotRewritten tells the two apart by comparing
// inodes before and after.
ino_t InodeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_ino;
}

// Sets both the access and the modification time, in that order for `utimes`, to one fixed early
// moment, so the file counts as an old leftover rather than as part of a save still under way.
void MakeOld(const std::string& path) {
    const timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
    utimes(path.c_str(), old);
}

} // namespace

// Files whose content was not (fully) understood: opening and closing them
// leaves them as they are; a change is written only through
// SaveKeepingOriginal, which keeps the original beside the project file.
TEST(ProjectFileSafety, FilesNotUnderstoodAreNeverReplacedUnasked) {
    // `name` labels the failure through SCOPED_TRACE, and `text` is written byte for byte as the
    // project file.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"1 MB of random bytes", RandomBytes(1 << 20)},
        {"the example without line breaks", Replaced(Replaced(ExampleText(), "\r", ""), "\n", "")},
        {"a comment of the user's own",
         Replaced(ExampleText(), "[Settings]\r\n", "[Settings]\r\n; built for board B2\r\n")},
        {"a key this program does not know",
         Replaced(ExampleText(), "[Settings]\r\n", "[Settings]\r\nLinkerScript=board.lkr\r\n")},
        {"a line without \"=\"",
         Replaced(ExampleText(), "[Settings]\r\n", "[Settings]\r\nstray words\r\n")},
        {"keys before any section", "Opened=1\r\n" + ExampleText()},
        {"a file named twice", ExampleText() + "[.\\Timer.asm]\r\nBookmark=5\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // A fresh folder per case keeps one case's ".bak" files from shifting the backup name
        // expected in the next case.
        const std::string path = CopyExample(folder, c.text);
        CProjectMan project;
        // Only OpenFailed is ruled out, because random bytes need not load as a normal project.
        ASSERT_NE(project.Load(path), ProjectLoadStatus::OpenFailed);
        EXPECT_TRUE(project.HoldsUnreadLines());
        EXPECT_FALSE(project.HasUnsavedChanges());
        // With nothing changed, Save reports success, and the EXPECT_EQ after it checks that not
        // one byte moved.
        EXPECT_TRUE(project.Save()); // nothing changed: nothing to write
        EXPECT_EQ(ReadFile(path), c.text);

        ASSERT_NE(project.AddFile(folder.Write("extra.asm", "\tnop\n")), nullptr);
        EXPECT_TRUE(project.HasUnsavedChanges());
        std::string error;
        // A plain Save would drop the unread lines, so it fails with a reason that names them and
        // leaves the original bytes in place.
        EXPECT_FALSE(project.Save(&error));
        EXPECT_NE(error.find("could not be read"), std::string::npos) << error;
        EXPECT_EQ(ReadFile(path), c.text);

        EXPECT_EQ(project.BackupPath(), path + ".bak");
        // The original lands at the backup path, the new file equals `ToText()`, and the unread
        // lines are gone. After that, a plain Save works again.
        ASSERT_TRUE(project.SaveKeepingOriginal(&error)) << error;
        EXPECT_EQ(ReadFile(path + ".bak"), c.text);
        EXPECT_EQ(ReadFile(path), project.ToText());
        EXPECT_FALSE(project.HoldsUnreadLines());
        // After "Timer.zpj.bak" exists, the next free backup name is "Timer.zpj.2.bak".
        EXPECT_EQ(project.BackupPath(),
                  path + ".2.bak"); // a second backup never replaces the first
        project.Clear();
    }
}

TEST(ProjectFileSafety, FilesThisProgramWroteHoldNothingUnread) {
    TempFolder folder;
    const std::string path = CopyExample(folder, ExampleText());
    CProjectMan project;
    ASSERT_EQ(project.Load(path), ProjectLoadStatus::Loaded);
    EXPECT_FALSE(project.HoldsUnreadLines());
    // A file this program writes round-trips exactly: `ToText()` reproduces it byte for byte, and
    // that is why nothing counts as unread.
    EXPECT_EQ(project.ToText(), ExampleText());

    // A section of a file that is gone leaves the project without a question.
    CProjectMan withMissing;
    // The section names a file that is not on disk. The project still loads as Loaded, and the
    // section is not kept as an unread line.
    ASSERT_EQ(
        withMissing.Load(folder.Write("M.zpj", ExampleText() + "[.\\gone.asm]\r\nOpened=1\r\n")),
        ProjectLoadStatus::Loaded);
    EXPECT_FALSE(withMissing.HoldsUnreadLines());
}

TEST(ProjectFileSafety, BareCarriageReturnsEndLines) {
    TempFolder folder;
    // Every "\r\n" becomes a lone "\r". Lines must still split there, or the whole file would read
    // as one line.
    const std::string path = CopyExample(folder, Replaced(ExampleText(), "\r\n", "\r"));
    CProjectMan project;
    ASSERT_EQ(project.Load(path), ProjectLoadStatus::Loaded);
    EXPECT_EQ(project.Files().size(), 2u);
    EXPECT_EQ(project.ProcessorDesc(), "QX107");
    // Writing goes back to "\r\n" ends, so the text matches the original example.
    EXPECT_EQ(project.ToText(), ExampleText());
    EXPECT_FALSE(project.HoldsUnreadLines());
}

TEST(ProjectFileSafety, AnUnchangedProjectIsNotRewritten) {
    TempFolder folder;
    const std::string path = CopyExample(folder, ExampleText());
    CProjectMan project;
    ASSERT_EQ(project.Load(path), ProjectLoadStatus::Loaded);
    // Recorded right after loading, so the first Save below is compared against the loaded file
    // itself.
    const ino_t before = InodeOf(path);
    ASSERT_TRUE(project.Save());
    EXPECT_EQ(InodeOf(path), before);

    // Bookmark key 4 with value 4 is a real change, so this Save must write a new file holding
    // "Bookmark=4\r\n".
    project.Files().front()->Bookmarks[4] = 4;
    ASSERT_TRUE(project.Save());
    EXPECT_NE(InodeOf(path), before);
    EXPECT_NE(ReadFile(path).find("Bookmark=4\r\n"), std::string::npos);

    // A project file deleted meanwhile is written again.
    std::filesystem::remove(path);
    ASSERT_TRUE(project.Save());
    // The rewritten file is exactly what `ToText()` gives.
    EXPECT_EQ(ReadFile(path), project.ToText());

    // The main mark that loading gave the first file is written at the next save.
    const std::string unmarked = Replaced(ExampleText(), "IsMainEntrance=1", "IsMainEntrance=0");
    CProjectMan marked;
    ASSERT_EQ(marked.Load(folder.Write("U.zpj", unmarked)), ProjectLoadStatus::Loaded);
    EXPECT_TRUE(marked.HasUnsavedChanges());
    ASSERT_TRUE(marked.Save());
    EXPECT_EQ(ReadFile(folder.Path("U.zpj")), ExampleText());
}

// Names from older Chinese systems (GBK bytes, not UTF-8) keep their bytes
// from reading to writing, in section names and in FileSequence.
TEST(ProjectFileSafety, NamesThatAreNotUtf8KeepTheirBytes) {
    TempFolder folder;
    const std::string gbkFolder = "\xD4\xB4\xCE\xC4\xBC\xFE"; // "source file" in GBK
    const std::string gbkName = "\xB6\xA8\xCA\xB1.asm";       // "timer" in GBK
    // The file is created under these raw bytes, so Load must find it by the exact bytes in the
    // section name.
    folder.Write(gbkFolder + "/" + gbkName, "\tnop\n");
    const std::string text =
        "; ZELTM16 Project File\r\n\r\n[Settings]\r\nProcessorDesc=QX107\r\nOutputName=\r\n"
        "MessageLevel=0\r\nMemDump=0\r\nHighVoltage=0\r\n\r\n\r\n\r\n\r\n"
        "[.\\" +
        gbkFolder + "\\" + gbkName + "]\r\nFileSequence=.\\" + gbkFolder +
        "\r\nOpened=0\r\nScrollLine=0\r\nIsMainEntrance=1\r\n\r\n";
    const std::string path = folder.Write("G.zpj", text);
    CProjectMan project;
    ASSERT_EQ(project.Load(path), ProjectLoadStatus::Loaded);
    ASSERT_EQ(project.Files().size(), 1u);
    // Backslashes in the section name become "/" under the project folder, and the name bytes stay
    // as they are.
    EXPECT_EQ(project.Files().front()->Path, folder.Path(gbkFolder + "/" + gbkName));
    // The FileSequence ".\\" followed by the folder name yields a single folder with the same
    // bytes.
    EXPECT_EQ(FileSequenceFolders(project.Files().front()->FileSequence),
              std::vector<std::string>{gbkFolder});
    // Changing ScrollLine forces Save to write. The result may differ from the input only in that
    // value, which proves every other byte was carried over.
    project.Files().front()->ScrollLine = 3;
    ASSERT_TRUE(project.Save());
    EXPECT_EQ(ReadFile(path), Replaced(text, "ScrollLine=0", "ScrollLine=3"));
}

// Temporary files of saves that were killed before their rename go at the
// next save; young ones may belong to a save under way and stay, and so does
// every other file.
TEST(ProjectFileSafety, LeftoversOfInterruptedSavesAreRemoved) {
    TempFolder folder;
    const std::string path = CopyExample(folder, ExampleText());
    // The project file's name plus "." plus six letters or digits is the leftover pattern. This
    // one is made old below, so the save removes it.
    const std::string oldLeftover = folder.Write("Timer.zpj.a1B2c3", "half a proj");
    // This leftover is never aged, so it may belong to a save under way and must survive.
    const std::string youngLeftover = folder.Write("Timer.zpj.Zz9Yy8", "a save under way");
    // These are all aged yet must survive, because each misses the pattern: a backup, five or
    // seven characters, a "-", or another project's name.
    const std::string others[] = {
        folder.Write("Timer.zpj.bak", "backup"), folder.Write("Timer.zpj.a1B2c", "x"),
        folder.Write("Timer.zpj.a1B2c3d", "x"), folder.Write("Timer.zpj.a1-2c3", "x"),
        folder.Write("Other.zpj.a1B2c3", "x")};
    for (const std::string& file : others)
        MakeOld(file);
    MakeOld(oldLeftover);

    CProjectMan project;
    ASSERT_EQ(project.Load(path), ProjectLoadStatus::Loaded);
    // Changing MessageLevel gives Save something to write, and the cleanup is checked after that
    // save.
    project.MessageLevel = 2;
    ASSERT_TRUE(project.Save());
    EXPECT_FALSE(std::filesystem::exists(oldLeftover));
    EXPECT_TRUE(std::filesystem::exists(youngLeftover));
    for (const std::string& file : others)
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

TEST(ProjectFileSafety, TextsTheFileCannotCarryAreNamed) {
    const struct {
        const char* text;
        // These are the expected results of ProjectPathProblem, TreeFolderNameProblem and
        // SettingsValueProblem, in that order.
        StoredTextProblem path, folder, value;
    } cases[] = {
        {"/p/main.asm", StoredTextProblem::None, StoredTextProblem::None, StoredTextProblem::None},
        {"/p/a;b.asm", StoredTextProblem::Semicolon, StoredTextProblem::Semicolon,
         StoredTextProblem::Semicolon},
        {"/p/a\rb.asm", StoredTextProblem::LineBreak, StoredTextProblem::LineBreak,
         StoredTextProblem::LineBreak},
        {"/p/a\nb.asm", StoredTextProblem::LineBreak, StoredTextProblem::LineBreak,
         StoredTextProblem::LineBreak},
        {"/p/a\\b.asm", StoredTextProblem::Backslash, StoredTextProblem::Backslash,
         StoredTextProblem::None},
        {"/p/main.asm ", StoredTextProblem::EdgeBlank, StoredTextProblem::EdgeBlank,
         StoredTextProblem::EdgeBlank},
        {"/p/ lead.asm", StoredTextProblem::None, StoredTextProblem::None, StoredTextProblem::None},
        {" A=1", StoredTextProblem::None, StoredTextProblem::EdgeBlank,
         StoredTextProblem::EdgeBlank},
        {"A=$(cd ..&&touch x)", StoredTextProblem::None, StoredTextProblem::None,
         StoredTextProblem::None},
        {"/p/\xD4\xB4\xCE\xC4.asm", StoredTextProblem::None, StoredTextProblem::None,
         StoredTextProblem::None},
        {"", StoredTextProblem::Empty, StoredTextProblem::Empty, StoredTextProblem::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ProjectPathProblem(c.text), c.path);
        EXPECT_EQ(TreeFolderNameProblem(c.text), c.folder);
        EXPECT_EQ(SettingsValueProblem(c.text), c.value);
    }
}

TEST(ProjectFileSafety, DefinitionsWithBlanksOrQuotesAreQuoted) {
    TempFolder folder;
    CProjectMan project;
    project.SetMainFile(project.AddFile(folder.Write("m.asm", "\tnop\n")));
    project.Define = {"PLAIN", "A=$(cd ..&&touch x)", "Q=\"x\""};
    const std::string arguments = project.AssemblerArguments();
    // Each expected piece is framed by spaces, so it must stand as its own argument. A plain name
    // stays bare, text with blanks is wrapped in double quotes, and inner quotes become \" as in
    // "Q=\"x\"".
    EXPECT_NE(arguments.find(" -D PLAIN "), std::string::npos) << arguments;
    EXPECT_NE(arguments.find(" -D \"A=$(cd ..&&touch x)\" "), std::string::npos) << arguments;
    EXPECT_NE(arguments.find(" -D \"Q=\\\"x\\\"\" "), std::string::npos) << arguments;
}
