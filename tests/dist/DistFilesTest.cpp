// The generated files of the installation folder against the chip table:
// the processor list, Global.ini, the chip include files (which assemble),
// the segment maps and display files (which agree with each other), and the
// board configuration.
#include "AsmTestSupport.h"
#include "common/ParseNumber.h"
#include "common/Paths.h"
#include "common/settings/SettingsText.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace zelt::disttest {
namespace {

namespace fs = std::filesystem;
using asmtest::ReadText;

// ZELT_DIST_DIR and ZELT_CHIP_TABLE are macros giving the installation folder and the chip table's
// path.
const fs::path kDist = ZELT_DIST_DIR;

// One row of the chip table. program is the program memory size, ramEnd the last RAM address, adc
// the address of ADCRH when adcChannels is above zero, and display "-" when the chip has no
// display.
struct Chip {
    std::string name;
    std::string family;
    uint32_t program = 0;
    uint32_t ramEnd = 0;
    uint32_t adc = 0;
    int adcChannels = 0;
    std::string display;
};

// Reads whitespace-separated fields in column order, skipping blank lines, lines starting with
// '#', and the header line that starts with "chip" and a tab. Numeric columns go through
// ParseNumber.
std::vector<Chip> ChipTable() {
    std::vector<Chip> chips;
    std::istringstream table(ReadText(ZELT_CHIP_TABLE));
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#' || line.rfind("chip\t", 0) == 0) {
            continue;
        }
        std::istringstream fields(line);
        Chip chip;
        std::string program, ramEnd, adc;
        fields >> chip.name >> chip.family >> program >> ramEnd >> adc >> chip.adcChannels >>
            chip.display;
        chip.program = static_cast<uint32_t>(ParseNumber(program));
        chip.ramEnd = static_cast<uint32_t>(ParseNumber(ramEnd));
        chip.adc = static_cast<uint32_t>(ParseNumber(adc));
        chips.push_back(chip);
    }
    return chips;
}

// section -> key (lower case) -> values in order
using Sections = std::map<std::string, std::map<std::string, std::vector<std::string>>>;

// Only key-value lines are kept. Keys are lower-cased so lookups ignore case, and a key repeated
// within a section keeps every value in order.
Sections ReadSections(const fs::path& path) {
    Sections sections;
    for (const SettingsLine& line : ParseSettingsText(ReadText(path))) {
        if (line.kind == SettingsLine::Kind::KeyValue) {
            std::string key = line.key;
            std::transform(key.begin(), key.end(), key.begin(), ::tolower);
            sections[line.section][key].push_back(line.value);
        }
    }
    return sections;
}

// Reads "low-high": the low bound is ParseNumber of the whole text and the high bound is the text
// after the dash. For example, "0-0x0FFF" gives {0, 4095}. Without a dash, npos + 1 wraps to 0, so
// both bounds come from the whole value.
std::pair<long, long> Range(const std::string& value) {
    const size_t dash = value.find('-');
    return {static_cast<long>(ParseNumber(value)),
            static_cast<long>(ParseNumber(value.substr(dash + 1)))};
}

// Programs of 0x1000 or 0x2000 bytes belong to the smaller family and all others to the C family.
// RAM must end below 0xF50, and an ADC's registers, three per channel, must fit under 0x1000; for
// example, adc 0xFC0 with 4 channels ends at 0xFCC.
TEST(ChipTable, SeventyOneChipsInTwoFamiliesByProgramSize) {
    const std::vector<Chip> chips = ChipTable();
    ASSERT_EQ(chips.size(), 71u);
    std::set<std::string> names;
    for (const Chip& chip : chips) {
        EXPECT_TRUE(names.insert(chip.name).second) << chip.name;
        const bool small = chip.program == 0x1000 || chip.program == 0x2000;
        EXPECT_EQ(chip.family, small ? "ZELTMicro16" : "ZELTMicro16C") << chip.name;
        EXPECT_LT(chip.ramEnd, 0xF50u) << chip.name;
        EXPECT_TRUE(chip.adc == 0xFFFF || chip.adc + 3 * chip.adcChannels <= 0x1000) << chip.name;
    }
}

// The installed copy must match the source table byte for byte.
TEST(ChipTable, TheInstallationCarriesTheTableForProgramsThatReadItAtRunTime) {
    EXPECT_EQ(ReadText(kDist / "Cfg/chips.tsv"), ReadText(ZELT_CHIP_TABLE));
}

// Each chip must be a section of the processor list, and the section count must equal the chip
// count. ROM spans 0 to program minus one, and the first RAM range spans 0 to ramEnd inclusive.
TEST(ProcessorList, EveryChipWithItsFamilyAndRanges) {
    const Sections cfg = ReadSections(kDist / "IDE/ZELTMicro.cfg");
    const std::vector<Chip> chips = ChipTable();
    EXPECT_EQ(cfg.size(), chips.size());
    for (const Chip& chip : chips) {
        ASSERT_TRUE(cfg.count(chip.name)) << chip.name;
        const auto& keys = cfg.at(chip.name);
        EXPECT_EQ(keys.at("processor"), std::vector<std::string>{chip.family});
        ASSERT_EQ(keys.at("romrange").size(), 1u);
        EXPECT_EQ(Range(keys.at("romrange")[0]),
                  std::make_pair(0L, static_cast<long>(chip.program) - 1));
        ASSERT_FALSE(keys.at("ramrange").empty());
        EXPECT_EQ(Range(keys.at("ramrange")[0]),
                  std::make_pair(0L, static_cast<long>(chip.ramEnd)));
    }
}

// Keys before any section header sit under the empty section name. The assembler's relative path
// is resolved against the IDE folder, and the text must begin with the exact comment line, a blank
// line and the header key.
TEST(GlobalSettings, BuildIsEnabledOnFirstStart) {
    const Sections ini = ReadSections(kDist / "IDE/Global.ini");
    const auto& keys = ini.at("");
    EXPECT_TRUE(keys.count("zeltmicroide")) << "the header key";
    EXPECT_EQ(keys.at("spawn"), std::vector<std::string>{".\\pipexec"});
    EXPECT_EQ(keys.at("zeltm16asm"), std::vector<std::string>{".\\ZELTM16Asm"});
    const std::string ide = (kDist / "IDE").string() + "/";
    EXPECT_TRUE(FileExists(MakeAbsolutePath(ide, keys.at("zeltm16asm")[0])));
    const std::string text = ReadText(kDist / "IDE/Global.ini");
    EXPECT_EQ(text.rfind("; ZELTMicro IDE Global Settings\r\n\r\nZELTMicroIDE = ", 0), 0u);
    // Compares the first LF with the first CR LF, so it holds when the first line ends in CR LF.
    EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1) << "lines end in CR LF";
}

TEST(ChipIncludes, HoldTheTablesValues) {
    for (const Chip& chip : ChipTable()) {
        const std::string inc = ReadText(kDist / "INC/IC" / (chip.name + ".inc"));
        ASSERT_FALSE(inc.empty()) << chip.name;
        // Finds the first line of the form name equ value and parses the value, or gives -1 when
        // no such line exists; expecting -1 therefore asserts that the symbol is not defined.
        auto value = [&inc](const std::string& name) -> long {
            const std::regex pattern("(^|\\n)" + name + "\\s+equ\\s+(\\S+)");
            std::smatch match;
            return std::regex_search(inc, match, pattern)
                       ? static_cast<long>(ParseNumber(match[2].str()))
                       : -1L;
        };
        EXPECT_EQ(value("ROM_SIZE"), chip.program) << chip.name;
        EXPECT_EQ(value("RAM_END"), chip.ramEnd) << chip.name;
        // STATUS and TBLPTRU must sit at the same addresses on every chip.
        EXPECT_EQ(value("STATUS"), 0xFD8) << chip.name;
        EXPECT_EQ(value("TBLPTRU"), 0xFF8) << chip.name;
        // ADCRH must exist only with one channel or more, at the table's adc address, and ADC2RL
        // only with two or more, five bytes above it; for example, adc 0xFC0 puts ADC2RL at 0xFC5.
        EXPECT_EQ(value("ADCRH"), chip.adcChannels > 0 ? static_cast<long>(chip.adc) : -1)
            << chip.name;
        EXPECT_EQ(value("ADC2RL"), chip.adcChannels > 1 ? static_cast<long>(chip.adc + 5) : -1)
            << chip.name;
        // DISP_RAM must be 0xF80 on display chips and undefined on the rest.
        EXPECT_EQ(value("DISP_RAM"), chip.display == "-" ? -1 : 0xF80) << chip.name;
    }
}

// One chip of every kind (family, ADC, display) is assembled with its include
// file, using the names a program needs.
TEST(ChipIncludes, AssembleForTheirFamily) {
    // The kind joins family, adc and display, so only the first chip of each combination is
    // assembled.
    std::set<std::string> kinds;
    asmtest::ScratchFolder folder("zelt inc");
    for (const Chip& chip : ChipTable()) {
        const std::string kind = chip.family + std::to_string(chip.adc) + chip.display;
        if (!kinds.insert(kind).second) {
            continue;
        }
        fs::copy_file(kDist / "INC/IC" / (chip.name + ".inc"), folder.Path() / (chip.name + ".inc"),
                      fs::copy_options::overwrite_existing);
        // Including the file twice checks its include guard. The base program uses STATUS, INTCON,
        // GIE and ROM_END; ADCRH, DISP_RAM and DISP_SYMBOLS are added only for chips that should
        // define them.
        std::string source = "        #include \"" + chip.name +
                             ".inc\"\n"
                             "        #include \"" +
                             chip.name +
                             ".inc\"\n" // the guard allows it twice
                             "        org 0\n"
                             "        movf STATUS, W, ACCESS\n"
                             "        bsf INTCON, GIE, ACCESS\n"
                             "        movlw ROM_END >> 8\n";
        if (chip.adcChannels > 0) {
            source += "        movf ADCRH, W, ACCESS\n";
        }
        if (chip.display != "-") {
            source += "        movwf DISP_RAM, ACCESS\n        movwf DISP_SYMBOLS, ACCESS\n";
        }
        source += "        end\n";
        asmtest::WriteText(folder.Path() / "chip.asm", source);
        // -p selects the chip's family; a zero exit code passes, and the assembler output is
        // printed on failure.
        const asmtest::RunResult run =
            asmtest::RunAssembler({"chip.asm", "-i", "-w0", "-p" + chip.family}, folder.Path());
        EXPECT_EQ(run.exitCode, 0) << chip.name << "\n" << run.output;
    }
}

// The segment map of a display chip: data lines in order from DISP_RAM,
// eight fields each, and the pixels they name.
struct SegmentMap {
    // Addresses of the data lines, in file order.
    std::vector<uint32_t> addresses;
    std::map<std::string, int> pixelDrivers; // "S3C1" -> number of bits driving it
    // Each block line, as its start address and the number after the tab.
    std::vector<std::pair<uint32_t, int>> blocks;
};

// Text after ';' is dropped, and lines with no tab or starting with one are skipped. The address
// is the head without its first character and last two, read as hex; for example, [F80h] gives
// 0xF80. Heads starting with '[' are blocks.
SegmentMap ReadSegmentMap(const fs::path& path) {
    SegmentMap map;
    std::istringstream text(ReadText(path));
    for (std::string line; std::getline(text, line);) {
        line = line.substr(0, line.find(';'));
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0) {
            continue;
        }
        const std::string head = line.substr(0, tab);
        const std::string rest = line.substr(tab + 1);
        const auto address =
            static_cast<uint32_t>(std::stoul(head.substr(1, head.size() - 3), nullptr, 16));
        if (head.front() == '[') {
            map.blocks.emplace_back(address, std::stoi(rest));
            continue;
        }
        map.addresses.push_back(address);
        std::istringstream fields(rest);
        int count = 0;
        // Every field counts towards the eight per line. Fields containing S are pixel names, and
        // each occurrence adds one driving bit to that pixel.
        for (std::string field; std::getline(fields, field, '\t'); ++count) {
            if (field.find('S') != std::string::npos) {
                ++map.pixelDrivers[field];
            }
        }
        EXPECT_EQ(count, 8) << path << ": " << line;
    }
    return map;
}

// Checks each display chip: data lines must run consecutively from 0xF80, and one block must start
// at 0xF80 and cover exactly that many lines.
TEST(DisplayFiles, SegmentMapTruthTableAndRamAgree) {
    int displays = 0;
    int ledDisplays = 0;
    for (const Chip& chip : ChipTable()) {
        if (chip.display == "-") {
            continue;
        }
        ++displays;
        const SegmentMap map = ReadSegmentMap(kDist / "Cfg/Register" / (chip.name + ".sc"));
        ASSERT_FALSE(map.addresses.empty()) << chip.name;
        for (size_t i = 0; i < map.addresses.size(); ++i) {
            EXPECT_EQ(map.addresses[i], 0xF80 + i) << chip.name;
        }
        ASSERT_EQ(map.blocks.size(), 1u);
        EXPECT_EQ(map.blocks[0], std::make_pair(0xF80u, static_cast<int>(map.addresses.size())));

        const Sections lcd = ReadSections(kDist / "INC/LCD" / (chip.name + ".lcd"));
        const auto& keys = lcd.at("");
        // The .lcd header gives the grid size in commons and segments, and the numbers of digits
        // and symbols.
        const int coms = std::stoi(keys.at("c_set_com_num")[0]);
        const int segs = std::stoi(keys.at("c_set_seg_num")[0]);
        const int digits = std::stoi(keys.at("c_set_1st_lcd")[0]);
        const int symbols = std::stoi(keys.at("c_set_1st_edit")[0]);
        // LED displays must use a 9 by 9 grid, and their -LED.sc map must equal the plain one.
        if (chip.display == "led") {
            ++ledDisplays;
            EXPECT_EQ(coms, 9);
            EXPECT_EQ(segs, 9);
            EXPECT_EQ(ReadText(kDist / "Cfg/Register" / (chip.name + "-LED.sc")),
                      ReadText(kDist / "Cfg/Register" / (chip.name + ".sc")));
        }
        // Every lit element of the truth table is driven by exactly one bit.
        int cells = 0;
        for (int s = 0; s < segs; ++s) {
            for (int c = 0; c < coms; ++c) {
                // Map pixels are written S<seg>C<com>, while truth table keys are looked up in
                // lower case, as ReadSections stores them.
                const std::string pixel = "S" + std::to_string(s) + "C" + std::to_string(c);
                std::string key = "s" + std::to_string(s) + "c" + std::to_string(c);
                const std::string cell = keys.count(key) ? keys.at(key)[0] : "";
                if (cell.empty()) {
                    continue;
                }
                ++cells;
                EXPECT_EQ(map.pixelDrivers.count(pixel) ? map.pixelDrivers.at(pixel) : 0, 1)
                    << chip.name << " " << pixel;
                std::smatch match;
                // A cell is either L with a symbol number, or a digit number with a segment letter
                // from A to I; the number must not exceed the header's symbol or digit count.
                ASSERT_TRUE(std::regex_match(cell, match, std::regex("L([0-9]+)|([0-9]+)([A-I])")))
                    << cell;
                if (match[1].matched) {
                    EXPECT_LE(std::stoi(match[1]), symbols) << cell;
                } else {
                    EXPECT_LE(std::stoi(match[2]), digits) << cell;
                }
            }
        }
        // Each digit needs eight lit cells and each symbol one; for example, 4 digits and 10
        // symbols need 42.
        EXPECT_EQ(cells, digits * 8 + symbols)
            << chip.name << ": every segment, point and symbol has a pixel";
    }
    // Requiring at least two display chips and one LED chip keeps the loop from passing with
    // nothing checked.
    EXPECT_GE(displays, 2);
    EXPECT_GE(ledDisplays, 1);
}

// Every chip needs a section with exactly one hexadecimal mode no greater than 0xFF, and its
// cfgfile must name a regular file in Cfg/Fpga.
TEST(BoardConfiguration, EveryChipHasASectionAndItsFileExists) {
    const Sections exploit = ReadSections(kDist / "Cfg/Fpga/ZELTExploit.cfg");
    for (const Chip& chip : ChipTable()) {
        ASSERT_TRUE(exploit.count(chip.name)) << chip.name;
        const auto& keys = exploit.at(chip.name);
        ASSERT_EQ(keys.at("mode").size(), 1u);
        EXPECT_LE(std::stoul(keys.at("mode")[0], nullptr, 16), 0xFFu);
        EXPECT_TRUE(fs::is_regular_file(kDist / "Cfg/Fpga" / keys.at("cfgfile")[0])) << chip.name;
    }
}

} // namespace
} // namespace zelt::disttest
