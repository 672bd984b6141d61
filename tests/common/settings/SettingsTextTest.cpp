/*
 * Tests of the shared settings-text reader and the whole-file helpers beside it. ParseSettingsText
 * turns text into SettingsLine records; it skips comments and blank lines, carries the section
 * last named and numbers lines from one. WriteFileAtomically, ReadWholeFile and WithCrLf are
 * checked in a real temporary folder, on read-only files and through symbolic links.
 */
#include "common/settings/SettingsText.h"
#include "tests/FileWitness.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace zelt;

TEST(SettingsText, FollowsTheReadingStyle) {
    const auto lines = ParseSettingsText("; comment\r\n\r\n  Key1 = value ; tail\r\n[Sect]\r\n"
                                         "a=b=c\r\nplain line\r\n=empty key\r\n");
    ASSERT_EQ(lines.size(), 5u);
    // KeyIs matches the stored "Key1" against "KEY1", so key lookup ignores case.
    EXPECT_TRUE(lines[0].KeyIs("KEY1"));
    EXPECT_EQ(lines[0].value, "value");
    EXPECT_EQ(lines[0].lineNumber, 3);
    EXPECT_EQ(lines[1].kind, SettingsLine::Kind::Section);
    EXPECT_EQ(lines[1].section, "Sect");
    // Only the first '=' splits, so "a=b=c" keeps "b=c" as its value.
    EXPECT_EQ(lines[2].key, "a");
    EXPECT_EQ(lines[2].value, "b=c");
    EXPECT_EQ(lines[2].section, "Sect");
    EXPECT_EQ(lines[3].kind, SettingsLine::Kind::Plain);
    // A line that starts with '=' is still a key line, with an empty key.
    EXPECT_EQ(lines[4].key, "");
}

// Every kind of line end ends a line, whatever the mix: a file saved with
// bare CRs reads as the same lines as one saved with CR LF.
TEST(SettingsText, EveryLineEndEndsALine) {
    struct Case {
        const char* name;
        std::string_view text;
    };
    // Each case must yield S, A=1 and B=two. The last case mixes CR, LF, CR LF and LF CR around
    // empty lines, and every empty line is skipped.
    const Case cases[] = {
        {"CR LF", "[S]\r\nA=1\r\nB = two\r\n"},
        {"LF", "[S]\nA=1\nB = two\n"},
        {"bare CR", "[S]\rA=1\rB = two\r"},
        {"mixed, no final end", "[S]\rA=1\nB = two"},
        {"blank lines between", "\r\r[S]\r\n\r\nA=1\r\r\nB = two\n\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = ParseSettingsText(c.text);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].section, "S");
        EXPECT_TRUE(lines[1].KeyIs("A"));
        EXPECT_EQ(lines[1].value, "1");
        EXPECT_TRUE(lines[2].KeyIs("B"));
        EXPECT_EQ(lines[2].value, "two");
    }
    EXPECT_EQ(ParseSettingsText("a=1\rb=2\r\nc=3")[2].lineNumber, 3);
}

TEST(SettingsText, AtomicWriteReplacesReadOnlyFiles) {
    const zelt::test::TempFolder folder;
    const std::filesystem::path dir = folder.Path();
    const std::string path = (dir / "x.ini").string();
    ASSERT_TRUE(WriteFileAtomically(path, "one\r\n"));
    // Mode 0444 makes the file read-only, yet the next write must still succeed by replacing it.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const zelt::test::FileWitness witness(path);
    // WithCrLf gives the bare LF a CR and leaves the existing CR LF single, as the content check
    // below shows.
    ASSERT_TRUE(WriteFileAtomically(path, WithCrLf("two\nthree\r\n")));
    EXPECT_TRUE(witness.ReplacedWhole());
    std::string content;
    ASSERT_TRUE(ReadWholeFile(path, content));
    EXPECT_EQ(content, "two\r\nthree\r\n");
    // A single entry in the folder means no temporary file is left beside x.ini.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

    std::string error;
    // The 12-byte file is over the limit of 4 bytes, so the read fails and the error text says so.
    EXPECT_FALSE(ReadWholeFile(path, content, &error, 4));
    EXPECT_NE(error.find("larger"), std::string::npos);
    EXPECT_FALSE(ReadWholeFile((dir / "none").string(), content, &error));
    EXPECT_FALSE(WriteFileAtomically((dir / "no" / "such").string(), "x", &error));
}

// A project kept elsewhere and linked into a folder: saving through the link
// replaces the file it names, also through a relative link and a chain.
TEST(SettingsText, AtomicWriteThroughALinkReplacesItsTarget) {
    const zelt::test::TempFolder folder;
    const std::string target = folder.Write("store/real.zpj", "old\r\n");
    const std::string link = folder.Path("a.zpj");
    const std::string chain = folder.Path("b.zpj");
    // The link's target is relative and resolves from the link's own folder. The chain's target is
    // the absolute path of a.zpj.
    ASSERT_EQ(symlink("store/real.zpj", link.c_str()), 0);
    ASSERT_EQ(symlink(link.c_str(), chain.c_str()), 0);
    for (const std::string& path : {link, chain}) {
        ASSERT_TRUE(WriteFileAtomically(path, "new " + path));
        std::string content;
        ASSERT_TRUE(ReadWholeFile(target, content));
        EXPECT_EQ(content, "new " + path);
        struct stat info;
        // lstat shows the name is still a link after the write, so the data went to the target and
        // the link itself was not replaced.
        ASSERT_EQ(lstat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << path;
    }
    // Three entries (store, a.zpj and b.zpj) mean no temporary files remain.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 3);
}
