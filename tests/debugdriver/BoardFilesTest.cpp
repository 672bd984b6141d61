// The emulator's table data and board files: the chip table, the watch list
// read from a segment map file, the board configuration index and the frames'
// CRC.
#include "debugdriver/BoardFiles.h"
#include "debugdriver/ChipTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// LookupChip matches the whole name exactly, including case. Every name not in the table, the
// empty one included, gets adcAddress 0xFFFF and programSize 0x4000, as the last four rows show.
TEST(ChipTable, NamesMatchExactlyAndUnknownOnesGetTheDefaults) {
    struct Case {
        const char* name;
        uint16_t adc, size;
    };
    const Case cases[] = {
        {"QX101", 0x0009, 0x4000},
        {"QX123", 0x0009, 0x5800},
        {"QX107", 0x000F, 0x1000},
        {"QX144", 0x000F, 0x6000},
        {"QX122", 0x0027, 0x5400},
        {"QX146", 0x0FB7, 0x4000},
        {"QX145", 0xFFFF, 0x1000},
        {"QX118x", 0x0009, 0x4000},
        // Case matters, and so does every character.
        {"qx101", 0xFFFF, 0x4000},
        {"QX118X", 0xFFFF, 0x4000},
        {"", 0xFFFF, 0x4000},
        {"QX1011", 0xFFFF, 0x4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const driver::ChipInfo info = driver::LookupChip(c.name);
        EXPECT_EQ(info.adcAddress, c.adc);
        EXPECT_EQ(info.programSize, c.size);
    }
}

// The two predicates differ: IsSleepWarningChip ignores case, while HasSecondAdcChannel needs the
// exact name.
TEST(ChipTable, SleepWarningChipsCompareWithoutCase) {
    EXPECT_TRUE(driver::IsSleepWarningChip("QX107"));
    EXPECT_TRUE(driver::IsSleepWarningChip("qx118X"));
    EXPECT_FALSE(driver::IsSleepWarningChip("QX101"));
    EXPECT_TRUE(driver::HasSecondAdcChannel("QX123"));
    EXPECT_FALSE(driver::HasSecondAdcChannel("qx123"));
}

// The driver knows each chip exactly as the installation's chip table says.
TEST(ChipTable, EveryRowOfTheChipTableAndNoOther) {
    // ZELT_CHIP_TABLE is a macro naming the chip table file; if the file cannot be opened, the
    // test stops here.
    std::ifstream table(ZELT_CHIP_TABLE);
    ASSERT_TRUE(table) << ZELT_CHIP_TABLE;
    int rows = 0;
    for (std::string line; std::getline(table, line);) {
        // Blank lines, '#' comments and the header row that starts with "chip" and a tab are not
        // chips.
        if (line.empty() || line[0] == '#' || line.rfind("chip\t", 0) == 0)
            continue;
        std::istringstream fields(line);
        std::string name, family, program, ramEnd, adc, display, sleep;
        int channels = 0;
        // Fields are separated by whitespace and come in this order. Program size and ADC address
        // are hex, a channel count of 2 means a second ADC channel, and "warn" in the last field
        // marks a sleep-warning chip.
        fields >> name >> family >> program >> ramEnd >> adc >> channels >> display >> sleep;
        SCOPED_TRACE(name);
        const driver::ChipInfo info = driver::LookupChip(name);
        EXPECT_EQ(info.programSize, std::stoul(program, nullptr, 16));
        EXPECT_EQ(info.adcAddress, std::stoul(adc, nullptr, 16));
        EXPECT_EQ(driver::HasSecondAdcChannel(name), channels == 2);
        EXPECT_EQ(driver::IsSleepWarningChip(name), sleep == "warn");
        ++rows;
    }
    // The row count makes the test fail if the table gains or loses rows without this number
    // changing too.
    EXPECT_EQ(rows, 71);
}

TEST(WatchList, HeadsInParenthesesAndBracketsAddRegistersAndBlocks) {
    const std::string text = "; segment map\r\n"
                             "(F80H)\tDIGIT0 ; first digit\r\n"
                             "  (f81h)\t DIGIT1\r\n"
                             "[F90H]\t4\r\n"
                             "[0A0]\t2 bytes\r\n"
                             "(F82H) no tab, nothing added\r\n"
                             "F83H\tneither form\r\n"
                             "(XYZ)\tnot hexadecimal\r\n"
                             "[FA0H]\t0\r\n"
                             "[FA0H]\t300\r\n"
                             "(12345H)\ttoo wide\r\n";
    // A parenthesised head followed by a tab adds a register row. A bracketed head followed by a
    // tab adds a block whose size is the leading number after the tab. A head is hex in any case,
    // with or without the trailing H. Nothing is added without the tab, without either bracket
    // form, or for a block size of 0 or 300.
    const driver::WatchList list = driver::ParseWatchList(text);
    // Every parenthesised head is a row, as the pane counts them; one that names
    // no 16-bit address keeps its place and is never read.
    ASSERT_EQ(list.addresses.size(), 4u);
    EXPECT_EQ(list.addresses[0], 0x0F80);
    EXPECT_EQ(list.addresses[1], 0x0F81);
    EXPECT_FALSE(list.addresses[2].has_value()); // (XYZ)
    EXPECT_FALSE(list.addresses[3].has_value()); // (12345H)
    ASSERT_EQ(list.blocks.size(), 2u);
    EXPECT_EQ(list.blocks[0].address, 0x0F90);
    EXPECT_EQ(list.blocks[0].size, 4);
    EXPECT_EQ(list.blocks[1].address, 0x00A0);
    EXPECT_EQ(list.blocks[1].size, 2);
    // blockBytes is the sum of the block sizes: 4 + 2 = 6.
    EXPECT_EQ(list.blockBytes, 6u);
}

TEST(WatchList, AnEmptyOrBinaryTextGivesAnEmptyList) {
    // Empty text, NULs around a tab and tabs alone all give no rows and no blocks.
    for (const std::string& text :
         {std::string(), std::string("\0\t\0", 3), std::string("\t\t\t")}) {
        const driver::WatchList list = driver::ParseWatchList(text);
        EXPECT_TRUE(list.addresses.empty());
        EXPECT_TRUE(list.blocks.empty());
    }
}

TEST(BoardConfig, TheChipsSectionNamesFileAndMode) {
    const std::string text = "; boards\r\n"
                             "[QX100]\r\nMode = 1\r\nCFGFile = other.bin\r\n"
                             "[qx101] ; the chip, any case\r\n"
                             "mode = 2A\r\n"
                             "cfgfile = board 101.bin ; comment\r\n"
                             "[QX102]\r\nCFGFile = later.bin\r\n";
    // Section and key names match without case, and the value ends at ';' but keeps its inner
    // blank. Mode is read as hex, so "2A" becomes 0x2A. The QX102 section that follows does not
    // override these values.
    const driver::BoardConfigEntry entry = driver::ParseBoardConfig(text, "QX101");
    EXPECT_TRUE(entry.found);
    EXPECT_EQ(entry.cfgFile, "board 101.bin");
    EXPECT_EQ(entry.mode, 0x2A);
    // A missing section is not found, and neither is a section that has Mode but no CFGFile.
    EXPECT_FALSE(driver::ParseBoardConfig(text, "QX109").found);
    EXPECT_FALSE(driver::ParseBoardConfig("[QX101]\r\nMode = 1\r\n", "QX101").found);
}

TEST(BoardConfig, FramesCarryCrc16Modbus) {
    const std::string check = "123456789";
    // 0x4B37 is the standard CRC-16/MODBUS check value for the ASCII text "123456789".
    EXPECT_EQ(driver::Crc16Modbus(reinterpret_cast<const uint8_t*>(check.data()), check.size()),
              0x4B37);
    const uint8_t begin[] = {0xA7, 0x67};
    const uint16_t crc = driver::Crc16Modbus(begin, 2);
    // The CRC is appended low byte first, the order in which the frames carry it.
    const uint8_t frame[] = {0xA7, 0x67, static_cast<uint8_t>(crc), static_cast<uint8_t>(crc >> 8)};
    // A frame followed by its CRC, low byte first, checks to zero.
    EXPECT_EQ(driver::Crc16Modbus(frame, 4), 0);
}

} // namespace
