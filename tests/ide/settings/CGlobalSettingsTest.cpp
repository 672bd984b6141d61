/*
 * Checks how CGlobalSettings reads, normalises and writes a Global.ini in a program folder. Each
 * test builds the settings object on a temporary folder, writes a Global.ini there or sets members
 * directly, then calls Load, Save or ToText and checks members or text. ToText gives the exact
 * text that Save puts on disk, so many checks compare against it without reading the file. The
 * last test runs the same round trip on the Global.ini shipped in the installation.
 */
#include "ide/settings/CGlobalSettings.h"

#include "tests/FileWitness.h"
#include "tests/TempFolder.h"
#include "common/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zelt;
using zelt::test::ReadFile;
using zelt::test::TempFolder;

namespace {

// A program folder with both tools and two projects that exist.
class GlobalSettingsTest : public ::testing::Test {
protected:
    // Both tools sit directly in the folder so the tool keys can resolve to them; the two empty
    // .zpj files exist because Load drops recent projects whose file is missing.
    void SetUp() override {
        // Every file below is written into this folder, so stop at once if it has no path.
        ASSERT_FALSE(folder.Path().empty());
        folder.Write("pipexec", "tool");
        folder.Write("ZELTM16Asm", "tool");
        projectA = folder.Write("projects/a/a.zpj", "");
        projectB = folder.Write("projects/b/b.zpj", "");
    }

    // A Global.ini made of the header and `body`.
    std::string WithHeader(const std::string& body) const {
        // Load returns false for a file without this header, so every body the tests load is
        // prefixed with it.
        return "; ZELTMicro IDE Global Settings\r\n\r\nZELTMicroIDE = 1.0.0\r\n\r\n" + body;
    }

    // Overwrites Global.ini on each call, so looped cases can share the fixture folder as long as
    // each uses a fresh settings object.
    bool LoadBody(CGlobalSettings& settings, const std::string& body) {
        folder.Write("Global.ini", WithHeader(body));
        return settings.Load();
    }

    // Its Path() ends with a separator, as here + "pipexec" in the tool path test relies on.
    TempFolder folder;
    std::string projectA;
    std::string projectB;
};

} // namespace

// Every known key with non-default values, plus comments and blank lines, laid out in the order
// ToText writes them; the version line uses VersionText because that is what gets written,
// whatever was read.
TEST_F(GlobalSettingsTest, FileWrittenBySaveRoundTripsByteForByte) {
    CGlobalSettings settings(folder.Path());
    const std::string text = "; ZELTMicro IDE Global Settings\r\n\r\n"
                             "ZELTMicroIDE = " +
                             settings.VersionText +
                             "\r\n\r\n"
                             "; 0=English,1=Chinese\r\n"
                             "Language = 0\r\n"
                             "LoadLastPrj = 1\r\n"
                             "LastProjectFile = last.zpj\r\n"
                             "LastProjectNum = 5\r\n"
                             "MemAutoUpdate = 1\r\n"
                             "RegAutoUpdate = 0\r\n"
                             "StackAutoUpdate = 1\r\n"
                             "MemBarSize = 48\r\n"
                             "MemBarAddr = 512\r\n"
                             "\r\n; Last projects\r\n"
                             "LastProjects = " +
                             projectB +
                             " | Tue Dec 15 10:00:00 2026 Tuesday\r\n"
                             "LastProjects = " +
                             projectA +
                             " | \r\n"
                             "\r\nShowFullPathname = 2\r\n"
                             "AutoReloadFile = 1\r\n"
                             "\r\n; Reference Books\r\n"
                             "Books = Doc\\Manual.pdf (\"User Manual\")\r\n"
                             "Books = /usr/share/doc/Sheet (v2).pdf (\"Data sheet\")\r\n"
                             "\r\n;Editor settings\r\n"
                             "ViewLineNumber = 0\r\n"
                             "EditorTabSize = 8\r\n"
                             "EditorCHFontStyle = Noto Sans Mono CJK SC\r\n"
                             "EditorENFontStyle = DejaVu Sans Mono\r\n"
                             "EditorFontSize = 11\r\n"
                             "EditorCharaCterSet = 1\r\n"
                             "\r\n;Clear Registry\r\n"
                             "ClearRegistryVariables = 1\r\n"
                             "\r\n; Tools\r\n"
                             "Spawn = .\\pipexec\r\n"
                             "ZELTM16Asm = .\\ZELTM16Asm\r\n"
                             "ServerName = http://127.0.0.1:81/update/\r\n";
    folder.Write("Global.ini", text);

    ASSERT_TRUE(settings.Load());
    ASSERT_TRUE(settings.Save());
    // Byte equality also covers the CRLF endings, the trailing space after an empty LastOpened and
    // the quoted book titles.
    EXPECT_EQ(ReadFile(folder.Path("Global.ini")), text);
}

TEST_F(GlobalSettingsTest, VersionTextIsTheRunningProgramsStamp) {
    CGlobalSettings settings(folder.Path());
    EXPECT_NE(settings.VersionText, "x.x.x");
    // Taken from the program's memory, it is what its file says.
    EXPECT_EQ(settings.VersionText, FileVersionText(ProgramDirectory() + "settings_tests"));
    EXPECT_TRUE(settings.ToText().starts_with(
        "; ZELTMicro IDE Global Settings\r\n\r\nZELTMicroIDE = " + settings.VersionText +
        "\r\n\r\n; 0=English,1=Chinese\r\n"));
}

TEST_F(GlobalSettingsTest, EdgeCasesOfSingleKeys) {
    struct Case {
        const char* body;
        std::function<void(const CGlobalSettings&)> check;
    };
    // MemBarSize 48 is kept while 40, 0 and -16 all fall back to 64; key names match regardless of
    // case; a non-number reads as 0; a value stops at the first ';' and loses trailing spaces; a
    // repeated key takes its last value; an empty ServerName gives kDefaultServerName; an unknown
    // key leaves defaults such as RegAutoUpdate 1 alone.
    const Case cases[] = {
        {"MemBarSize = 40\r\n", [](const auto& s) { EXPECT_EQ(s.MemBarSize, 64); }},
        {"MemBarSize = 48\r\n", [](const auto& s) { EXPECT_EQ(s.MemBarSize, 48); }},
        {"MemBarSize = 0\r\n", [](const auto& s) { EXPECT_EQ(s.MemBarSize, 64); }},
        {"MemBarSize = -16\r\n", [](const auto& s) { EXPECT_EQ(s.MemBarSize, 64); }},
        {"language = 0\r\n", [](const auto& s) { EXPECT_EQ(s.Language, 0); }},
        {"MEMBARADDR = 4096\r\n", [](const auto& s) { EXPECT_EQ(s.MemBarAddr, 4096); }},
        {"EditorTabSize = x\r\n", [](const auto& s) { EXPECT_EQ(s.EditorTabSize, 0); }},
        {"LastProjectFile = a.zpj;b.zpj\r\n",
         [](const auto& s) { EXPECT_EQ(s.LastProjectFile, "a.zpj"); }},
        {"ViewLineNumber = 0\r\nViewLineNumber = 3\r\n",
         [](const auto& s) { EXPECT_EQ(s.ViewLineNumber, 3); }},
        {"ServerName = \r\n", [](const auto& s) { EXPECT_EQ(s.ServerName, kDefaultServerName); }},
        {"ServerName = http://h/\r\n", [](const auto& s) { EXPECT_EQ(s.ServerName, "http://h/"); }},
        {"NoSuchKey = 5\r\n", [](const auto& s) { EXPECT_EQ(s.RegAutoUpdate, 1); }},
        {"EditorENFontStyle = Mono  \r\n",
         [](const auto& s) { EXPECT_EQ(s.EditorENFontStyle, "Mono"); }},
    };
    // A new object per case keeps one case's values from hiding a failure in the next, and
    // SCOPED_TRACE names the body in any failed check.
    for (const Case& c : cases) {
        CGlobalSettings settings(folder.Path());
        ASSERT_TRUE(LoadBody(settings, c.body)) << c.body;
        SCOPED_TRACE(c.body);
        c.check(settings);
    }
}

TEST_F(GlobalSettingsTest, ToolPathsAreMadeAbsoluteOrEmptied) {
    const std::string here = folder.Path();
    TempFolder otherFolder;
    const std::string elsewhere = otherFolder.Write("bin/pipexec", "tool");
    const struct {
        std::string line;
        std::string spawn;
    } cases[] = {
        {"Spawn = .\\pipexec", here + "pipexec"},
        {"Spawn = pipexec", here + "pipexec"},
        {"Spawn = ", here + "pipexec"},
        {"Spawn = ./pipexec", here + "pipexec"},
        {"Spawn = .\\missing", ""},
        {"Spawn = " + elsewhere, elsewhere},
        {"Spawn = ..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\x", ""},
    };
    for (const auto& c : cases) {
        CGlobalSettings settings(folder.Path());
        ASSERT_TRUE(LoadBody(settings, c.line + "\r\n")) << c.line;
        EXPECT_EQ(settings.Spawn, c.spawn) << c.line;
        // The body has no ZELTM16Asm key at all, and unlike an empty Spawn value an absent key is
        // not filled in.
        EXPECT_EQ(settings.ZELTM16Asm, "") << "absent key stays empty";
    }

    // Saving goes the other way: a tool inside the program folder is written as .\name, one
    // elsewhere stays absolute.
    CGlobalSettings settings(folder.Path());
    settings.Spawn = elsewhere;
    settings.ZELTM16Asm = here + "ZELTM16Asm";
    const std::string text = settings.ToText();
    EXPECT_NE(text.find("\r\nSpawn = " + elsewhere + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nZELTM16Asm = .\\ZELTM16Asm\r\n"), std::string::npos);
}

TEST_F(GlobalSettingsTest, RecentProjectsFromTheFile) {
    CGlobalSettings settings(folder.Path());
    // A LastProjects line without " | " gives an empty LastOpened, and ToText writes it back with
    // the separator and nothing after it.
    ASSERT_TRUE(LoadBody(settings, "LastProjects = " + projectA + "\r\n"));
    ASSERT_EQ(settings.LastProjects.size(), 1u);
    EXPECT_EQ(settings.LastProjects[0].Path, projectA);
    EXPECT_EQ(settings.LastProjects[0].LastOpened, "");
    EXPECT_NE(settings.ToText().find("\r\nLastProjects = " + projectA + " | \r\n"),
              std::string::npos);

    // Missing projects are dropped; only LastProjectNum entries are kept.
    std::string body =
        "LastProjectNum = 2\r\nLastProjects = " + folder.Path("gone.zpj") + " | x\r\n";
    // gone.zpj is never created, so it is dropped; of the five existing files only the first
    // LastProjectNum = 2 are kept in file order, so p0 and p1 remain and p2 to p4 are left out.
    for (int i = 0; i < 5; ++i)
        body += "LastProjects = " + folder.Write("p" + std::to_string(i) + ".zpj", "") + " | t" +
                std::to_string(i) + "\r\n";
    CGlobalSettings limited(folder.Path());
    ASSERT_TRUE(LoadBody(limited, body));
    ASSERT_EQ(limited.LastProjects.size(), 2u);
    EXPECT_EQ(limited.LastProjects[0].Path, folder.Path("p0.zpj"));
    EXPECT_EQ(limited.LastProjects[0].LastOpened, "t0");
    EXPECT_EQ(limited.LastProjects[1].Path, folder.Path("p1.zpj"));

    // A project opened since is saved on top of the two.
    limited.AddRecentProject(projectA);
    // AddRecentProject put projectA first, so its line comes before p0's; p2, dropped at load,
    // stays absent from the text.
    const std::string saved = limited.ToText();
    const size_t first = saved.find("LastProjects = " + projectA + " | ");
    EXPECT_NE(first, std::string::npos);
    EXPECT_LT(first, saved.find("LastProjects = " + folder.Path("p0.zpj")));
    EXPECT_EQ(saved.find("p2.zpj"), std::string::npos);
}

TEST_F(GlobalSettingsTest, AddAndRemoveRecentProjects) {
    CGlobalSettings settings(folder.Path());
    // Adding a path already listed moves it to the front instead of repeating it: A, B, A gives
    // [A, B], and each add stamps LastOpened.
    settings.AddRecentProject(projectA);
    settings.AddRecentProject(projectB);
    settings.AddRecentProject(projectA);
    ASSERT_EQ(settings.LastProjects.size(), 2u);
    EXPECT_EQ(settings.LastProjects[0].Path, projectA);
    EXPECT_EQ(settings.LastProjects[1].Path, projectB);
    EXPECT_FALSE(settings.LastProjects[0].LastOpened.empty());

    // Adding compares exactly; removing ignores letter case.
    std::string upper = projectB;
    for (char& c : upper)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    // The upper-case copy is a new third entry, yet RemoveRecentProject(projectB) takes out both B
    // and that copy, leaving only A.
    settings.AddRecentProject(upper);
    EXPECT_EQ(settings.LastProjects.size(), 3u);
    settings.RemoveRecentProject(projectB);
    ASSERT_EQ(settings.LastProjects.size(), 1u);
    EXPECT_EQ(settings.LastProjects[0].Path, projectA);
}

TEST_F(GlobalSettingsTest, Books) {
    CGlobalSettings settings(folder.Path());
    // A Books value is a path with an optional title in parentheses, quoted or not, with or
    // without a space before it; without a title the file's base name is used. The parentheses
    // inside "(rev 2)" stay part of the path, so the title comes from the trailing group.
    ASSERT_TRUE(LoadBody(settings, "Books = Doc\\Manual.pdf\r\n"
                                   "Books = Doc\\Manual.pdf (\"User Manual\")\r\n"
                                   "Books = Doc\\Guide.pdf(Guide)\r\n"
                                   "Books = /opt/Sheet (rev 2).pdf (\"Sheet\")\r\n"));
    ASSERT_EQ(settings.Books.size(), 4u);
    EXPECT_EQ(settings.Books[0].Title, "Manual");
    EXPECT_EQ(settings.Books[0].Path, "Doc\\Manual.pdf");
    // A relative path with backslashes becomes a path under the program folder; an absolute one is
    // kept as FullPath unchanged.
    EXPECT_EQ(settings.Books[0].FullPath, folder.Path("Doc/Manual.pdf"));
    EXPECT_EQ(settings.Books[1].Title, "User Manual");
    EXPECT_EQ(settings.Books[1].Path, "Doc\\Manual.pdf");
    EXPECT_EQ(settings.Books[2].Title, "Guide");
    EXPECT_EQ(settings.Books[2].Path, "Doc\\Guide.pdf");
    EXPECT_EQ(settings.Books[3].Title, "Sheet");
    EXPECT_EQ(settings.Books[3].Path, "/opt/Sheet (rev 2).pdf");
    EXPECT_EQ(settings.Books[3].FullPath, "/opt/Sheet (rev 2).pdf");
    // A book read without a title is written back with its derived title in quotes.
    EXPECT_NE(settings.ToText().find("\r\nBooks = Doc\\Manual.pdf (\"Manual\")\r\n"),
              std::string::npos);
}

TEST_F(GlobalSettingsTest, LanguageIsSavedAsZeroOrOne) {
    CGlobalSettings settings(folder.Path());
    // A stored 7 is written back as 1.
    ASSERT_TRUE(LoadBody(settings, "Language = 7\r\n"));
    EXPECT_NE(settings.ToText().find("\r\nLanguage = 1\r\n"), std::string::npos);
}

TEST_F(GlobalSettingsTest, MissingFileOrHeaderLeavesTheDefaults) {
    CGlobalSettings missing(folder.Path());
    // With no file, or a file lacking the header, Load fails and the defaults stay: LastProjectNum
    // 12, empty Spawn, no recent projects.
    EXPECT_FALSE(missing.Load());
    EXPECT_EQ(missing.LastProjectNum, 12);
    EXPECT_EQ(missing.Spawn, "");

    folder.Write("Global.ini",
                 "LastProjectNum = 3\r\nSpawn = pipexec\r\nEditorFontSize = 14\r\nLastProjects = " +
                     projectA + "\r\n");
    CGlobalSettings headerless(folder.Path());
    EXPECT_FALSE(headerless.Load());
    EXPECT_EQ(headerless.LastProjectNum, 12);
    EXPECT_EQ(headerless.Spawn, "");
    EXPECT_TRUE(headerless.LastProjects.empty());
    EXPECT_EQ(headerless.EditorFontSize, 14) << "Reset leaves the font members";

    // The first save writes both tool keys, so the next start finds the tools.
    ASSERT_TRUE(missing.Save());
    CGlobalSettings next(folder.Path());
    ASSERT_TRUE(next.Load());
    // Both resolve to absolute paths in the folder even though the object that saved held them
    // empty.
    EXPECT_EQ(next.Spawn, folder.Path("pipexec"));
    EXPECT_EQ(next.ZELTM16Asm, folder.Path("ZELTM16Asm"));
}

TEST_F(GlobalSettingsTest, ValuesNeverBreakIntoLinesOfTheirOwn) {
    CGlobalSettings settings(folder.Path());
    // Each value carries a line break followed by a key line; after Save and Load none of those
    // keys may show up as a line of its own.
    settings.LastProjectFile = "a\r\nSpawn = /bin/sh";
    settings.AddRecentProject("/p/evil\nZELTM16Asm = /bin/sh\n.zpj");
    settings.EditorENFontStyle = "Mono\nServerName = http://elsewhere/";
    ASSERT_TRUE(settings.Save());

    CGlobalSettings reread(folder.Path());
    ASSERT_TRUE(reread.Load());
    // The tools are still the folder's own and ServerName is still the default, so no injected key
    // took effect.
    EXPECT_EQ(reread.Spawn, folder.Path("pipexec"));
    EXPECT_EQ(reread.ZELTM16Asm, folder.Path("ZELTM16Asm"));
    // The recent project's path does not exist, so it is dropped at load as any missing project
    // is; LastProjectFile keeps only what came before the break.
    EXPECT_TRUE(reread.LastProjects.empty());
    EXPECT_EQ(reread.LastProjectFile, "a");
    EXPECT_EQ(reread.ServerName, kDefaultServerName);
}

TEST_F(GlobalSettingsTest, SavingReplacesTheFileWhole) {
    CGlobalSettings settings(folder.Path());
    const std::string path =
        folder.Write("Global.ini", "old content that is much longer than nothing");
    // With the old file read-only for its owner, Save can still succeed only by putting a new file
    // in its place, which FileWitness confirms.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    const test::FileWitness witness(path);
    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(ReadFile(path), settings.ToText());
    EXPECT_TRUE(witness.ReplacedWhole());
    // No temporary file is left beside it.
    int files = 0;
    // Counting every entry in the folder catches a temporary file left behind after the replace.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    EXPECT_EQ(files, 4); // pipexec, ZELTM16Asm, projects/, Global.ini

    // A folder that does not exist makes Save return false and fill the error text.
    CGlobalSettings nowhere(folder.Path("no/such/folder"));
    std::string error;
    EXPECT_FALSE(nowhere.Save(&error));
    EXPECT_FALSE(error.empty());
}

// The shipped Global.ini must load, resolve both tools in the copy's folder and come back out as
// the same text apart from the two lines adjusted below.
TEST(InstalledGlobalSettings, LoadsAndSavesInTheSameForm) {
    const std::string installed = std::string(ZELT_DIST_DIR) + "/IDE/Global.ini";
    ASSERT_TRUE(std::filesystem::exists(installed)) << "the installation lacks " << installed;
    TempFolder folder;
    folder.Write("pipexec", "tool");
    folder.Write("ZELTM16Asm", "tool");
    std::string original = ReadFile(installed);
    folder.Write("Global.ini", original);

    CGlobalSettings settings(folder.Path());
    ASSERT_TRUE(settings.Load());
    EXPECT_EQ(settings.Spawn, folder.Path("pipexec"));
    EXPECT_EQ(settings.ZELTM16Asm, folder.Path("ZELTM16Asm"));
    // Save writes VersionText, so it is pinned here and the file's version line is rewritten to
    // match.
    settings.VersionText = "1.0.0";
    // An empty update address is read as the default one.
    const std::string emptyServer = "ServerName = \r\n";
    const size_t at = original.find(emptyServer);
    if (at != std::string::npos)
        original.replace(at, emptyServer.size(),
                         std::string("ServerName = ") + kDefaultServerName + "\r\n");
    const size_t version = original.find("ZELTMicroIDE = ");
    ASSERT_NE(version, std::string::npos);
    // Only the text up to that line's CRLF is replaced, so the rest of the file is compared
    // unchanged.
    original.replace(version, original.find("\r\n", version) - version, "ZELTMicroIDE = 1.0.0");
    EXPECT_EQ(settings.ToText(), original);
}
