/*
 * Tests of the value helpers. SettingsInt reads a leading decimal number and clamps it to the int
 * range. HasLineBreak finds a CR or LF, and SingleLine keeps only the text before the first break.
 */
#include "common/settings/SettingsValue.h"

#include <gtest/gtest.h>

#include <climits>

using namespace zelt;

// Reading stops at the first non-digit, so "0x10" gives 0. Numbers past the int range clamp to
// INT_MAX or INT_MIN rather than wrap.
TEST(SettingsInt, ReadsLikeTheFilesWereAlwaysRead) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"12", 12},
        {"  7", 7},
        {"-5", -5},
        {"+3", 3},
        {"42abc", 42},
        {"abc", 0},
        {"", 0},
        {"0x10", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsInt(c.text), c.expected) << c.text;
}

TEST(SettingsValue, LineBreaksEndTheValue) {
    EXPECT_FALSE(HasLineBreak("a b"));
    EXPECT_TRUE(HasLineBreak("a\rb"));
    EXPECT_TRUE(HasLineBreak("a\nb"));
    EXPECT_EQ(SingleLine("a\r\nSpawn = /bin/sh"), "a");
    EXPECT_EQ(SingleLine("plain"), "plain");
    // What is written must read back the same, and the reader trims line ends.
    EXPECT_EQ(SingleLine(".\\Source \rFile"), ".\\Source");
}
