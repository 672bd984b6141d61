#include "common/StringTable.h"

#include <gtest/gtest.h>

using namespace zelt;

TEST(StringTable, LanguageFollowsTheLocaleName)
{
    EXPECT_EQ(LanguageOfLocaleName("zh_CN.UTF-8"), Language::Chinese);
    EXPECT_EQ(LanguageOfLocaleName("zh_CN"), Language::Chinese);
    for (const char* name : {"zh_TW.UTF-8", "zh_HK", "zh_SG", "zh_MO", "en_US.UTF-8", "C", "de_DE"})
        EXPECT_EQ(LanguageOfLocaleName(name), Language::English) << name;
}

TEST(StringTable, UnknownIdsGiveEmptyText)
{
    EXPECT_STREQ(LoadText(0), "");
    EXPECT_STREQ(LoadText(-1, Language::Chinese), "");
    EXPECT_FALSE(HasText(0));
}
