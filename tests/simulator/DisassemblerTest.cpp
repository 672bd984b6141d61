// The disassembler against the simulator's decoding and against the
// assembler: every word decodes to the row (and word count) the simulator
// executes, and every word's text assembles back into the same words with
// gpasm, the assembler engine of the IDE.
#include "simulator/CDecodeIndex.h"
#include "simulator/CDisassembler.h"
#include "tests/TempFolder.h"
#include "tools/runner/CIntelHexImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace pemsim {
namespace {

// The second word given to two-word instructions: the form the assembler
// writes (1111 in bits 15..12; LFSR keeps bits 11..8 clear), varied with the
// first word so that every bit is exercised.
uint16_t SecondWord(uint16_t word, const DisassembledLine& line) {
    // LFSR's second word keeps bits 11..8 clear, so only the low byte is varied; multiplying by 37
    // spreads neighbouring first words over different bytes, e.g. 0xEE21 * 37 = 2255557, whose low
    // byte 0xC5 gives 0xF0C5.
    if (line.mnemonic == "lfsr") {
        return static_cast<uint16_t>(0xF000 | ((word * 37u) & 0xFF));
    }
    // The product is unsigned 32-bit and wraps; `>>` binds tighter than `&`, so bits 31..20 of the
    // hash fill the 12 free bits below the 1111 prefix.
    return static_cast<uint16_t>(0xF000 | ((word * 2654435761u) >> 20 & 0xFFF));
}

// Every 16-bit first word is tried in both instruction sets, with 0xF000 as a second word so that
// two-word rows see a well-formed second word.
TEST(DisassemblerTest, DecodesEveryWordAsTheSimulatorDoes) {
    const CDecodeIndex& index = CDecodeIndex::Instance();
    // Which words decode depends on the extended flag, so each mode is compared against its own
    // row table.
    for (const bool extended : {false, true}) {
        const CDisassembler disassembler(extended);
        const uint8_t* rows = index.RowsFor(extended);
        for (uint32_t word = 0; word < 0x10000; ++word) {
            const DisassembledLine line =
                disassembler.Line(0x100, static_cast<uint16_t>(word), 0xF000);
            // kNoRow marks a word the simulator would not execute; the disassembler's decoded flag
            // must match it for every word.
            const bool known = rows[word] != CDecodeIndex::kNoRow;
            ASSERT_EQ(line.decoded, known) << std::hex << word << " extended " << extended;
            if (known) {
                // Equal word counts keep the disassembler and the simulator in step on where the
                // next instruction starts.
                ASSERT_EQ(line.words, index.Row(rows[word]).words) << std::hex << word;
            } else {
                // `rfind(..., 0) == 0` is a prefix test: a word with no row is written as data.
                ASSERT_EQ(line.Text().rfind("dw ", 0), 0u) << line.Text();
            }
        }
    }
}

// Labels replace absolute and relative targets and register names replace file addresses, but only
// where the case's access bit allows it.
TEST(DisassemblerTest, WritesTheAssemblersSyntaxWithSymbols) {
    DisassemblySymbols symbols;
    symbols.labels = {{0x0000, "Main"}, {0x0100, "Loop"}, {0x2468, "Far"}};
    symbols.registers = {{0x020, "COUNT"}, {0xFD8, "STATUS"}, {0x123, "BUFFER"}};
    CDisassembler disassembler(true);
    disassembler.SetSymbols(&symbols);
    struct Case {
        uint32_t address;
        uint16_t word, next;
        const char* text;
    };
    // Worked targets: 0xD7FD at 0x104 gives 0x106 - 6 = 0x100 (Loop); 0xD7FE at 0 gives -2, which
    // has no label and prints as `$-0x2`; CALL 0xED34, 0xF012 targets 0x1234 * 2 = 0x2468 (Far),
    // with bit 8 set giving FAST. With the banked bit set (0x2520), COUNT is not used. 0xD8 in the
    // access bank resolves to 0xFD8 (STATUS).
    const Case cases[] = {
        {0x0000, 0x2A20, 0, "incf COUNT, F, ACCESS"},
        {0x0002, 0x2420, 0, "addwf COUNT, W, ACCESS"},
        {0x0004, 0x2520, 0, "addwf 0x20, W, BANKED"},
        {0x0006, 0xB0D8, 0, "btfsc STATUS, 0, ACCESS"},
        {0x0008, 0x6E80, 0, "movwf 0xF80, ACCESS"},
        {0x0104, 0xD7FD, 0, "bra Loop"},
        {0x0104, 0xE0FD, 0, "bz Loop"},
        {0x0000, 0xD7FE, 0, "bra $-0x2"},
        {0x0010, 0xED34, 0xF012, "call Far, FAST"},
        {0x0010, 0xEF80, 0xF000, "goto Loop"},
        {0x0010, 0xC123, 0xF020, "movff BUFFER, COUNT"},
        {0x0010, 0xEE21, 0xF0A5, "lfsr 2, 0x1A5"},
        {0x0010, 0x0E7F, 0, "movlw 0x7F"},
        {0x0010, 0x0105, 0, "movlb 0x5"},
        {0x0010, 0x01F5, 0, "dw 0x01F5 ; movlb 0x5"},
        {0x0010, 0xFFFF, 0, "dw 0xFFFF ; nop"},
        {0x0010, 0xC020, 0xFFF9, "dw 0xC020, 0xFFF9 ; movff COUNT, 0xFF9"},
        {0x0010, 0x0001, 0, "dw 0x0001"},
        {0x0010, 0x0013, 0, "return FAST"},
        {0x0010, 0x0010, 0, "retfie"},
        {0x0010, 0x000B, 0, "tblrd+*"},
        {0x0010, 0x000D, 0, "tblwt*+"},
    };
    // Only the text is compared here; the label is checked separately below.
    for (const Case& c : cases) {
        EXPECT_EQ(disassembler.Line(c.address, c.word, c.next).Text(), c.text)
            << std::hex << c.word;
    }
    // The label for a line's own address is carried in `label`, not in `Text()`.
    EXPECT_EQ(disassembler.Line(0x0100, 0x0000, 0).label, "Loop");
    // Without the extended instructions their words are data.
    EXPECT_EQ(CDisassembler(false).Line(0, 0xE0FD, 0).Text(), "dw 0xE0FD");
}

// Batches of instructions, each at the address the disassembler was told, up
// to 0xE000: relative branches reach 2 KiB either way and all targets stay in
// the engine processor's 64 KiB.
struct Batch {
    // Assembler lines, one instruction each, indented so gpasm does not take them as labels.
    std::string source;
    // The words gpasm must emit at each instruction's start address; one or two per entry.
    std::map<uint32_t, std::vector<uint16_t>> expected; // address -> words
};

// Each decodable word goes to the next free address from 0x1000; once the address reaches 0xE000,
// a new batch starts again at 0x1000, so each batch holds at most 0x6800 words.
std::vector<Batch> RoundTripBatches() {
    const CDisassembler disassembler(true);
    std::vector<Batch> batches(1);
    uint32_t address = 0x1000;
    for (uint32_t value = 0; value < 0x10000; ++value) {
        const auto word = static_cast<uint16_t>(value);
        // This first decode with 0xF000 only learns whether the word decodes and how many words it
        // takes.
        DisassembledLine line = disassembler.Line(address, word, 0xF000);
        if (!line.decoded) {
            continue;
        }
        const uint16_t next = line.words == 2 ? SecondWord(word, line) : 0;
        // Decoded again with the real second word so that the text carries the operand the
        // assembler must reproduce.
        line = disassembler.Line(address, word, next);
        Batch& batch = batches.back();
        batch.source += "        " + line.Text() + "\n";
        batch.expected[address] =
            line.words == 2 ? std::vector<uint16_t>{word, next} : std::vector<uint16_t>{word};
        // Two bytes per word, so a two-word instruction advances the address by 4.
        address += 2u * line.words;
        if (address >= 0xE000) {
            batches.emplace_back();
            address = 0x1000;
        }
    }
    return batches;
}

// Each batch becomes an .asm file with an include and `org 0x1000`. gpasm assembles it to INHX32
// for 18f26k22, and the hex is compared byte-for-byte with the expected words.
TEST(DisassemblerTest, EveryInstructionWordAssemblesBackIntoItself) {
    zelt::test::TempFolder folder;
    const std::string include = std::string(ZELT_SOURCE_DIR) + "/examples/Timer/QX107.inc";
    size_t checked = 0;
    const std::vector<Batch> batches = RoundTripBatches();
    for (size_t b = 0; b < batches.size(); ++b) {
        const Batch& batch = batches[b];
        const std::string name = "batch" + std::to_string(b);
        folder.Write(name + ".asm", "        #include \"" + include + "\"\n        org 0x1000\n" +
                                        batch.source + "        end\n");
        const std::string command = "cd '" + folder.Path() + "' && gpasm -w 2 -p 18f26k22 " +
                                    "-a inhx32 " + name + ".asm > " + name + ".log 2>&1";
        // A nonzero exit status fails the test and shows the first 4000 characters of gpasm's log.
        ASSERT_EQ(std::system(command.c_str()), 0)
            << zelt::test::ReadFile(folder.Path(name + ".log")).substr(0, 4000);
        pemsim_run::CIntelHexImage image;
        ASSERT_TRUE(image.Parse(zelt::test::ReadFile(folder.Path(name + ".hex")))) << image.Error();
        // The segments are flattened into one byte map; `operator[]` reads any address the hex did
        // not fill as 0.
        std::map<uint32_t, uint8_t> bytes;
        for (const auto& segment : image.Segments()) {
            for (size_t i = 0; i < segment.bytes.size(); ++i) {
                bytes[segment.address + static_cast<uint32_t>(i)] = segment.bytes[i];
            }
        }
        for (const auto& [address, words] : batch.expected) {
            for (size_t i = 0; i < words.size(); ++i) {
                const uint32_t at = address + 2 * static_cast<uint32_t>(i);
                // Little-endian: the low byte is at the even address.
                const uint16_t assembled = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
                ASSERT_EQ(assembled, words[i])
                    << std::hex << "at 0x" << at << ": "
                    << CDisassembler(true)
                           .Line(address, words[0], words.size() > 1 ? words[1] : 0)
                           .Text();
            }
            // Instructions are counted, not words, to match the one-per-word count of decodable
            // words below.
            ++checked;
        }
    }
    // Every word some row takes (with the extended instructions) was checked.
    size_t decodable = 0;
    // Equality shows that no decodable word was left out of the batches.
    for (uint32_t word = 0; word < 0x10000; ++word) {
        decodable += CDecodeIndex::Instance().RowsFor(true)[word] != CDecodeIndex::kNoRow;
    }
    EXPECT_EQ(checked, decodable);
}

} // namespace
} // namespace pemsim
