/*
 * Checks CProcessorCfg, which turns INI-style text into a list of CProcessor entries, one per
 * [name] section, each holding its Processor key and its RomRange and RamRange pairs. The text
 * comes either from LoadFromText or, through Load, from ZELTMicro.cfg in the folder given to the
 * constructor. Select then marks one entry by name as Selected.
 */
#include "ide/project/model/CProcessorCfg.h"

#include "tests/TempFolder.h"

#include <gtest/gtest.h>

using namespace zelt;
using zelt::test::TempFolder;

namespace {

const CProcessor& OnlyProcessor(const CProcessorCfg& cfg) {
    EXPECT_EQ(cfg.Processors().size(), 1u);
    return *cfg.Processors().front();
}

} // namespace

// Numbers may be decimal, 0x-prefixed hex or h-suffixed hex, in any case and with blanks around
// the dash. A missing start reads as 0, so "-5" gives 0 to 5, and 0xFFFFFFFF wraps to -1 in the
// int32_t start.
TEST(CProcessorCfg, RangesAreReadWithParseNumber) {
    const struct {
        const char* line;
        int32_t start;
        int32_t end;
    } cases[] = {
        {"RomRange = 0x0000-0x3FFF", 0, 16383},
        {"RomRange = 100h-1FFh", 256, 511},
        {"RomRange = 100h-511", 100, 511}, // the "h" is looked for at the end of the whole value
        {"RomRange = 0X10 - 0x20", 16, 32},
        {"romrange=16-31", 16, 31},
        {"ROMRANGE = 1FFH-2FFH", 511, 767},
        {"RomRange = -5", 0, 5},
        {"RomRange = 0xFFFFFFFF-0x7FFFFFFF", -1, 0x7FFFFFFF},
    };
    for (const auto& c : cases) {
        CProcessorCfg cfg("/nonexistent/");
        cfg.LoadFromText(std::string("[QX101]\r\n") + c.line + "\r\n");
        const CProcessor& processor = OnlyProcessor(cfg);
        ASSERT_EQ(processor.RomRange.size(), 1u) << c.line;
        EXPECT_EQ(processor.RomRange[0].Start, c.start) << c.line;
        EXPECT_EQ(processor.RomRange[0].End, c.end) << c.line;
    }
}

TEST(CProcessorCfg, RecordsSectionsAndKeys) {
    CProcessorCfg cfg("/nonexistent/");
    // The test expects several things from this text. Keys before the first section and after an
    // empty "[]" reach no processor. Blanks and a ';' comment around a section name are trimmed,
    // and doubled brackets are stripped. A RamRange with no dash, a line without '=' and one with
    // an empty key leave the ranges as they are.
    cfg.LoadFromText("; processors of the family\r\n"
                     "Processor = Orphan\r\n"
                     "RomRange = 0-1\r\n"
                     "[ QX101 ]   ; first\r\n"
                     "Processor = ZELTMicro16C\r\n"
                     "RomRange = 0x0000-0x0FFF\r\n"
                     "RomRange = 0x2000-0x2FFF\r\n"
                     "RamRange = 0x000-0x17F\r\n"
                     "RamRange = 0x100\r\n"
                     "=ignored\r\n"
                     "no equals here\r\n"
                     "Colour = red\r\n"
                     "[]\r\n"
                     "Processor = Lost\r\n"
                     "RomRange = 5-6\r\n"
                     "[[QX202]]\n"
                     "processor = zeltmicro16c\n"
                     "[QX303]\n"
                     "Processor = ZELTMicro8\n");
    const auto& list = cfg.Processors();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->Name(), "QX101");
    EXPECT_EQ(list[0]->Processor, "ZELTMicro16C");
    ASSERT_EQ(list[0]->RomRange.size(), 2u);
    EXPECT_EQ(list[0]->RomRange[0].End, 0x0FFF);
    EXPECT_EQ(list[0]->RomRange[1].Start, 0x2000);
    ASSERT_EQ(list[0]->RamRange.size(), 1u);
    EXPECT_EQ(list[0]->RamRange[0].End, 0x17F);
    EXPECT_EQ(list[1]->Name(), "QX202");
    // IsFamily16C matches the Processor value without regard to case: "zeltmicro16c" counts,
    // "ZELTMicro8" does not.
    EXPECT_TRUE(list[0]->IsFamily16C());
    EXPECT_TRUE(list[1]->IsFamily16C());
    EXPECT_FALSE(list[2]->IsFamily16C());
    EXPECT_TRUE(list[2]->RomRange.empty());
}

TEST(CProcessorCfg, SelectIgnoresCaseAndClearsOnNoMatch) {
    CProcessorCfg cfg("/nonexistent/");
    // qx202 and QX202 are kept as separate entries; Select takes the first one, and a failed
    // Select clears Selected.
    cfg.LoadFromText("[QX101]\n[QX202]\n[qx202]\n");
    EXPECT_EQ(cfg.Selected(), nullptr);
    CProcessor* selected = cfg.Select("qx202");
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected, cfg.Processors()[1].get()) << "the first match wins";
    EXPECT_EQ(cfg.Selected(), selected);
    EXPECT_EQ(cfg.Select("QX999"), nullptr);
    EXPECT_EQ(cfg.Selected(), nullptr);
}

TEST(CProcessorCfg, LoadFromTheFolder) {
    TempFolder folder;
    CProcessorCfg missing(folder.Path());
    std::string error;
    // With no ZELTMicro.cfg, Load fails and fills the error text; a file holding only comments
    // loads to an empty list.
    EXPECT_FALSE(missing.Load(&error));
    EXPECT_FALSE(error.empty());

    folder.Write("ZELTMicro.cfg", "; nothing but comments\r\n\r\n");
    CProcessorCfg empty(folder.Path());
    EXPECT_TRUE(empty.Load());
    EXPECT_TRUE(empty.Processors().empty());

    folder.Write("ZELTMicro.cfg", "[QX101]\r\nProcessor = ZELTMicro16C\r\n");
    CProcessorCfg one(folder.Path());
    ASSERT_TRUE(one.Load());
    EXPECT_EQ(OnlyProcessor(one).Name(), "QX101");
}

TEST(CProcessorCfg, InstalledListLoads) {
    const std::string installed = std::string(ZELT_DIST_DIR) + "/IDE/";
    CProcessorCfg cfg(installed);
    ASSERT_TRUE(cfg.Load()) << "the installation lacks a readable " << installed << "ZELTMicro.cfg";
    ASSERT_FALSE(cfg.Processors().empty());
    for (const auto& processor : cfg.Processors()) {
        EXPECT_FALSE(processor->Processor.empty()) << processor->Name();
        EXPECT_FALSE(processor->RomRange.empty()) << processor->Name();
    }
}
