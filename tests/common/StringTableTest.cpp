#include "common/StringTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

using namespace zelt;

TEST(StringTable, LanguageFollowsTheLocaleName) {
    EXPECT_EQ(LanguageOfLocaleName("zh_CN.UTF-8"), Language::Chinese);
    EXPECT_EQ(LanguageOfLocaleName("zh_CN"), Language::Chinese);
    for (const char* name : {"zh_TW.UTF-8", "zh_HK", "zh_SG", "zh_MO", "en_US.UTF-8", "C", "de_DE"})
        EXPECT_EQ(LanguageOfLocaleName(name), Language::English) << name;
}

// The IDE's choice reaches the libraries it loads, whatever the locale says.
TEST(StringTable, TheIdesChoiceOverridesTheLocale) {
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv(kLanguageVariable, "zh_CN", 1);
    EXPECT_EQ(LanguageFromEnvironment(), Language::Chinese);
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    setenv(kLanguageVariable, "en", 1);
    EXPECT_EQ(LanguageFromEnvironment(), Language::English);
    unsetenv(kLanguageVariable);
    EXPECT_EQ(LanguageFromEnvironment(), Language::Chinese);
    unsetenv("LC_ALL");
}

TEST(StringTable, UnknownIdsGiveEmptyText) {
    EXPECT_STREQ(LoadText(0), "");
    EXPECT_STREQ(LoadText(-1, Language::Chinese), "");
    EXPECT_FALSE(HasText(0));
}

// The names come from the same rows as the texts: English stays English.
TEST(StringTable, NamedTextsKeepTheirNumberAndLanguages) {
    static_assert(text::ConnectingToIde == 5018);
    EXPECT_STREQ(LoadText(text::ConnectingToIde, Language::English), "Connecting to IDE ...\r\n");
    EXPECT_STREQ(LoadText(text::WarningCaption, Language::Chinese), "警告");
}

// Components add their texts in files of their own; two of them taking the
// same number would silently show one component's text in the other.
TEST(StringTable, NoTwoComponentsShareANumber) {
    const std::regex entry(R"(^\s*ZELT_TEXT\(\s*(\d+)\s*,)");
    std::map<int, std::string> owner;
    int files = 0;
    for (const auto& file :
         std::filesystem::directory_iterator(ZELT_SOURCE_DIR "/common/strings")) {
        if (file.path().extension() != ".inc")
            continue;
        ++files;
        std::ifstream in(file.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch match;
            if (!std::regex_search(line, match, entry))
                continue;
            const int id = std::stoi(match[1]);
            const auto [it, added] = owner.emplace(id, file.path().filename().string());
            EXPECT_TRUE(added) << id << " is in " << it->second << " and "
                               << file.path().filename();
            EXPECT_TRUE(HasText(id)) << id;
        }
    }
    EXPECT_GE(files, 7);
    EXPECT_GT(owner.size(), 150u);
}
