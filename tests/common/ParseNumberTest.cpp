/*
 * Checks that ParseNumber reads hex with 0x or an h suffix, and decimal. It stops at the first
 * character that is not a digit and gives 0 for empty text, signed text or values over 32 bits.
 */
#include "common/ParseNumber.h"

#include <gtest/gtest.h>

TEST(ParseNumber, ReadsTheThreeForms) {
    const std::pair<const char*, uint32_t> cases[] = {
        {"0x1F", 0x1F},
        {"0X1f", 0x1F},
        {"1Fh", 0x1F},
        {"FFH", 0xFF},
        {"40000h", 0x40000},
        {"123", 123},
        {"12ab", 12},
        {"0x", 0},
        {"", 0},
        {"h", 0},
        {"0x3FFFzz", 0x3FFF},
        {"-5", 0},
        {"0x100000000", 0},
        {"4096", 4096},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(zelt::ParseNumber(text), expected) << text;
}
