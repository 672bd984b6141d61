// Global.ini from a damaged or hostile source: numbers stay within what the
// IDE can use, over-long values and lists are cut at limits no real file
// reaches, and a file that cannot be used is kept aside instead of being
// replaced by the defaults at exit.
#include "ide/settings/CGlobalSettings.h"

#include "tests/ReadOnlyForAll.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace zelt;
using zelt::test::ReadFile;
using zelt::test::TempFolder;

namespace {

std::string WithHeader(const std::string& body) {
    return "; ZELTMicro IDE Global Settings\r\n\r\nZELTMicroIDE = 1.0.0\r\n\r\n" + body;
}

bool NotesMention(const CGlobalSettings& settings, const std::string& text) {
    for (const std::string& note : settings.LoadNotes())
        if (note.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(GlobalSettingsBounds, NumbersAreClampedAndNoted) {
    const struct {
        const char* body;
        std::function<void(const CGlobalSettings&)> check;
        const char* note; // "" when nothing is clamped
    } cases[] = {
        {"EditorFontSize = 2147483647\r\n", [](const auto& s) { EXPECT_EQ(s.EditorFontSize, 400); },
         "EditorFontSize = 2147483647"},
        {"EditorFontSize = -5\r\n", [](const auto& s) { EXPECT_EQ(s.EditorFontSize, 0); },
         "EditorFontSize"},
        {"EditorFontSize = 11\r\n", [](const auto& s) { EXPECT_EQ(s.EditorFontSize, 11); }, ""},
        {"EditorTabSize = 100000\r\n", [](const auto& s) { EXPECT_EQ(s.EditorTabSize, 64); },
         "EditorTabSize"},
        {"LastProjectNum = 99999999\r\n", [](const auto& s) { EXPECT_EQ(s.LastProjectNum, 100); },
         "LastProjectNum"},
        {"MemBarSize = 1048576\r\n", [](const auto& s) { EXPECT_EQ(s.MemBarSize, 4096); },
         "MemBarSize"},
        {"MemBarAddr = -1\r\n", [](const auto& s) { EXPECT_EQ(s.MemBarAddr, 0); }, "MemBarAddr"},
        {"ShowFullPathname = 7\r\n", [](const auto& s) { EXPECT_EQ(s.ShowFullPathname, 2); },
         "ShowFullPathname"},
        {"RegAutoUpdate = 5\r\n", [](const auto& s) { EXPECT_EQ(s.RegAutoUpdate, 5); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        CGlobalSettings settings("/nonexistent/");
        ASSERT_TRUE(settings.LoadFromText(WithHeader(c.body)));
        c.check(settings);
        if (*c.note)
            EXPECT_TRUE(NotesMention(settings, c.note));
        else
            EXPECT_TRUE(settings.LoadNotes().empty());
    }
}

// A 5 MB font name and 50000 books: the font name is cut, the books beyond
// the limit left out, and each is said once.
TEST(GlobalSettingsBounds, OverLongValuesAndListsAreCut) {
    std::string body = "EditorENFontStyle = " + std::string(5 << 20, 'M') + "\r\n";
    body += "EditorCHFontStyle = " + std::string(300, 'x') + "\xE5\xAE\x8B\xE4\xBD\x93\r\n";
    for (int i = 0; i < 50000; ++i)
        body +=
            "Books = book" + std::to_string(i) + ".pdf (\"Book " + std::to_string(i) + "\")\r\n";
    body += "ServerName = http://" + std::string(10000, 'h') + "/\r\n";
    body += "LastProjectFile = " + std::string(5000, 'p') + "\r\n";

    CGlobalSettings settings("/nonexistent/");
    ASSERT_TRUE(settings.LoadFromText(WithHeader(body)));
    EXPECT_EQ(settings.EditorENFontStyle, std::string(256, 'M'));
    EXPECT_EQ(settings.EditorCHFontStyle, std::string(256, 'x'));
    EXPECT_EQ(settings.Books.size(), 1000u);
    EXPECT_EQ(settings.Books.back().Title, "Book 999");
    EXPECT_EQ(settings.ServerName, "");
    EXPECT_EQ(settings.LastProjectFile, "");
    EXPECT_TRUE(NotesMention(settings, "49000 Books entries"));
    EXPECT_TRUE(NotesMention(settings, "EditorENFontStyle"));
    EXPECT_TRUE(NotesMention(settings, "ServerName"));
    EXPECT_LE(settings.LoadNotes().size(), 10u);

    // A name cut in the middle of a multi-byte character loses the whole character.
    CGlobalSettings chinese("/nonexistent/");
    ASSERT_TRUE(chinese.LoadFromText(
        WithHeader("EditorCHFontStyle = " + std::string(255, 'x') + "\xE5\xAE\x8B\r\n")));
    EXPECT_EQ(chinese.EditorCHFontStyle, std::string(255, 'x'));
}

// A file that is there but cannot be used moves aside once, with a message
// for the user; the exit's save then writes the defaults beside it.
TEST(GlobalSettingsBounds, AnUnusableFileIsKeptAside) {
    const struct {
        const char* name;
        std::string content;
        const char* reason;
    } cases[] = {
        {"over 8 MB", WithHeader(std::string(9 << 20, ';')), "larger than"},
        {"junk", "\x01\x02 not a settings file \xFF\xFE\r\n", "ZELTMicroIDE"},
        {"empty", "", "ZELTMicroIDE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.Write("Global.ini", c.content);
        CGlobalSettings settings(folder.Path());
        EXPECT_FALSE(settings.Load());
        EXPECT_NE(settings.LoadProblem().find(c.reason), std::string::npos)
            << settings.LoadProblem();
        EXPECT_NE(settings.LoadProblem().find(path + ".bak"), std::string::npos)
            << settings.LoadProblem();
        EXPECT_EQ(ReadFile(path + ".bak"), c.content);
        ASSERT_TRUE(settings.Save());

        // The next start reads the new file without a word.
        CGlobalSettings next(folder.Path());
        EXPECT_TRUE(next.Load());
        EXPECT_EQ(next.LoadProblem(), "");
        EXPECT_EQ(ReadFile(path + ".bak"), c.content);
    }

    // A second unusable file does not replace the first backup.
    TempFolder folder;
    folder.Write("Global.ini.bak", "first");
    folder.Write("Global.ini", "second");
    CGlobalSettings settings(folder.Path());
    EXPECT_FALSE(settings.Load());
    EXPECT_EQ(ReadFile(folder.Path("Global.ini.bak")), "first");
    EXPECT_EQ(ReadFile(folder.Path("Global.ini.2.bak")), "second");
}

// When the file cannot be moved aside, the exit leaves it alone.
TEST(GlobalSettingsBounds, AFileThatCannotMoveAsideIsNotReplaced) {
    TempFolder folder;
    const std::string path = folder.Write("Global.ini", "junk");
    const zelt::test::ReadOnlyForAll locked(folder.Path());
    ASSERT_TRUE(locked.Holds()) << locked.Problem();
    CGlobalSettings settings(folder.Path());
    EXPECT_FALSE(settings.Load());
    EXPECT_NE(settings.LoadProblem().find(path), std::string::npos);
    std::string error;
    EXPECT_FALSE(settings.Save(&error));
    EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path), "junk");
}
