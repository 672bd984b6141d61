/*
 * Checks how stored paths are turned into absolute and relative ones, with backslashes turned into
 * slashes and ".." folded. It also covers the file helpers: creating nested folders, splitting
 * names, finding version stamps and locating the program directory.
 */
#include "common/Paths.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace zelt;

// One case: a base folder, a stored path, and the result MakeAbsolutePath must give.
struct AbsoluteCase {
    const char* base;
    const char* path;
    const char* expected;
};

// Example: "/p/proj/" with "..\\..\\a.inc" drops "proj" and then "p", which leaves "/a.inc". A
// drive path or a path starting with "/" ignores the base.
TEST(MakeAbsolutePath, ResolvesStoredForms) {
    const AbsoluteCase cases[] = {
        {"/p/proj/", "", "/p/proj/"},
        {"/p/proj/", "main.asm", "/p/proj/main.asm"},
        {"/p/proj", "main.asm", "/p/proj/main.asm"},
        {"/p/proj/", ".\\src\\main.asm", "/p/proj/src/main.asm"},
        {"/p/proj/", "src/main.asm", "/p/proj/src/main.asm"},
        {"/p/proj/", "\\src\\main.asm", "/p/proj/src/main.asm"},
        {"/p/proj/", "..\\inc\\a.inc", "/p/inc/a.inc"},
        {"/p/proj/", "..\\..\\a.inc", "/a.inc"},
        {"/p/proj/", "/abs/x.asm", "/abs/x.asm"},
        {"/p/proj/", "C:\\x\\y.asm", "C:/x/y.asm"},
        {"\\p\\proj\\", ".\\a\\b", "/p/proj/a/b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeAbsolutePath(c.base, c.path), c.expected) << c.base << " + " << c.path;
}

// "/p/" has only one folder to climb out of, so the second ".." would go above the root and the
// result is empty.
TEST(MakeAbsolutePath, FailsAboveTheRoot) {
    EXPECT_EQ(MakeAbsolutePath("/p/", "..\\..\\x\\y"), "");
}

// The base matches whatever its case. With true the result starts with ".\\", with false it does
// not. A path outside the base comes back unchanged.
TEST(MakeRelativePath, StripsTheBaseIgnoringCase) {
    EXPECT_EQ(MakeRelativePath("/Opt/Zelt/IDE/pipexec", "/opt/zelt/ide/", true), ".\\pipexec");
    EXPECT_EQ(MakeRelativePath("/opt/zelt/IDE/sub/x.asm", "/opt/zelt/IDE/", false), "sub\\x.asm");
    EXPECT_EQ(MakeRelativePath("/other/x.asm", "/opt/zelt/IDE/", true), "/other/x.asm");
    EXPECT_EQ(MakeRelativePath("\\opt\\a\\b.asm", "/opt/a/", true), ".\\b.asm");
}

TEST(FileHelpers, ExistsEnsureAndNames) {
    const zelt::test::TempFolder folder;
    const auto root = std::filesystem::path(folder.Path()) / "paths";
    EXPECT_FALSE(FileExists(root.string()));
    // A single call creates every missing level, including a name with a space; the trailing "/"
    // is accepted.
    EXPECT_TRUE(EnsureDirectory((root / "a" / "b c" / "d").string() + "/"));
    EXPECT_TRUE(FileExists((root / "a" / "b c").string() + "/"));
    EXPECT_TRUE(EnsureDirectory((root / "a").string()));
    std::ofstream((root / "file").string()) << "x";
    // Creation fails when one part of the path is an existing file.
    EXPECT_FALSE(EnsureDirectory((root / "file" / "sub").string()));
    EXPECT_EQ(FileNamePart("a\\b/c.asm"), "c.asm");
    EXPECT_EQ(FolderPart("a\\b/c.asm"), "a\\b/");
    EXPECT_EQ(FileBaseName("Doc\\Manual.v2.pdf"), "Manual.v2");
    EXPECT_EQ(FileBaseName("/x/README"), "README");
    // "x.x.x" is the result both for a file with no stamp and for a missing file.
    EXPECT_EQ(FileVersionText((root / "file").string()), "x.x.x");
    EXPECT_EQ(FileVersionText((root / "missing").string()), "x.x.x");
}

TEST(FileHelpers, VersionStampIsFoundAcrossReadBlocks) {
    const zelt::test::TempFolder folder;
    const auto path = std::filesystem::path(folder.Path()) / "version_stamp";
    // The marker "@@ZELT-FILE-VERSION@@" is 21 bytes long. At 2^20-7 the 1 MiB mark splits the
    // marker. At 2^20-25 the marker ends 4 bytes before the mark, so the mark splits "2.3.4".
    for (const size_t offset :
         {size_t{0}, (size_t{1} << 20) - 7, (size_t{1} << 20) - 25, size_t{3} << 20}) {
        {
            std::ofstream file(path, std::ios::binary);
            file << std::string(offset, '\0') << "@@ZELT-FILE-VERSION@@2.3.4@@"
                 << std::string(100, 'x');
        }
        EXPECT_EQ(FileVersionText(path.string()), "2.3.4") << offset;
    }
}

TEST(FileHelpers, ProgramDirectoryEndsWithSeparator) {
    const std::string dir = ProgramDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    // The returned directory ends in "/" and exists.
    EXPECT_TRUE(FileExists(dir));
}
