/*
 * Checks that ParseSettingsText skips comment and blank lines but keeps the source line numbers,
 * strips trailing "; " comments, splits at the first '=' and carries the current section. It also
 * checks that WriteFileAtomically replaces a read-only file, leaves nothing else in the folder and
 * fails on a missing folder, and that ReadWholeFile enforces a byte limit.
 */
#include "common/SettingsText.h"
#include "tests/ide/shell/settings/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace zelt;

TEST(SettingsText, FollowsTheReadingStyle)
{
    // There are seven source lines; the comment and the blank line are dropped, so five remain,
    // and "Key1" keeps line number 3. KeyIs matches without regard to case.
    const auto lines = ParseSettingsText("; comment\r\n\r\n  Key1 = value ; tail\r\n[Sect]\r\n"
                                         "a=b=c\r\nplain line\r\n=empty key\r\n");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(lines[0].KeyIs("KEY1"));
    EXPECT_EQ(lines[0].value, "value");
    EXPECT_EQ(lines[0].lineNumber, 3);
    EXPECT_EQ(lines[1].kind, SettingsLine::Kind::Section);
    EXPECT_EQ(lines[1].section, "Sect");
    EXPECT_EQ(lines[2].key, "a");
    EXPECT_EQ(lines[2].value, "b=c");
    EXPECT_EQ(lines[2].section, "Sect");
    EXPECT_EQ(lines[3].kind, SettingsLine::Kind::Plain);
    EXPECT_EQ(lines[4].key, "");
}

TEST(SettingsText, AtomicWriteReplacesReadOnlyFiles)
{
    const zelt::test::TempFolder folder;
    const std::filesystem::path dir = folder.Path();
    const std::string path = (dir / "x.ini").string();
    ASSERT_TRUE(WriteFileAtomically(path, "one\r\n"));
    // The file becomes read-only, yet the next write must still replace it.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_TRUE(WriteFileAtomically(path, WithCrLf("two\nthree\r\n")));
    std::string content;
    ASSERT_TRUE(ReadWholeFile(path, content));
    EXPECT_EQ(content, "two\r\nthree\r\n");
    // Exactly one entry is left in the folder, so no temporary file remains beside x.ini.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

    std::string error;
    // The content is 12 bytes, so a limit of 4 refuses it with a message that mentions "larger".
    EXPECT_FALSE(ReadWholeFile(path, content, &error, 4));
    EXPECT_NE(error.find("larger"), std::string::npos);
    EXPECT_FALSE(ReadWholeFile((dir / "none").string(), content, &error));
    EXPECT_FALSE(WriteFileAtomically((dir / "no" / "such").string(), "x", &error));
}
