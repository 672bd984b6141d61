// The debug file: reading the engine's layout, rewriting the name table into
// the debugger's layout, refusing damaged files, and the family check that
// works on the line table.
#include "AsmTestSupport.h"
#include "TestCodReader.h"
#include "tools/asm/CCodFile.h"
#include "tools/asm/CExtendedInstructionCheck.h"
#include "tools/asm/CodNameTable.h"
#include "tools/asm/InstructionTable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zelt::asmfe {
namespace {

// A small file in the engine's layout: directory 0, names in block 1 (64-byte
// entries), lines in block 2, the code of 0x0000-0x01FF in block 3.
class EngineCod {
public:
    // The four zeroed blocks are directory, names, lines and code; each Set16 writes one directory
    // word, and the processor text fills eight bytes with no terminator.
    EngineCod() : bytes_(4 * kCodBlockSize, 0) {
        Set16(coddir::kNameTableFirst, 1);
        Set16(coddir::kNameTableLast, 1);
        Set16(coddir::kLineTableFirst, 2);
        Set16(coddir::kLineTableLast, 2);
        Set16(coddir::kCodeIndex, 3);
        std::memcpy(&bytes_[coddir::kProcessor], "18f26k22", 8);
    }
    void AddName(const std::string& name) {
        // Entry n starts n times kEngineNameEntrySize bytes into block 1, and its first byte holds
        // the length, capped at 63 so that byte and the name fit the entry; a 70-character name
        // keeps only its first 63 characters.
        const size_t at = kCodBlockSize + names_++ * kEngineNameEntrySize;
        bytes_[at] = static_cast<uint8_t>(std::min<size_t>(name.size(), 63));
        std::memcpy(&bytes_[at + 1], name.data(), std::min<size_t>(name.size(), 63));
    }
    void AddLine(uint8_t file, uint8_t flags, uint16_t line, uint16_t address) {
        // Each record is six bytes in block 2: file index, flags, then line and address as
        // little-endian words.
        const size_t at = 2 * kCodBlockSize + lines_++ * 6;
        bytes_[at] = file;
        bytes_[at + 1] = flags;
        Set16At(at + 2, line);
        Set16At(at + 4, address);
    }
    // The address is a byte offset into block 3, the one code block this file has.
    void SetWord(uint16_t address, uint16_t word) { Set16At(3 * kCodBlockSize + address, word); }
    void Set16(size_t offset, uint16_t value) { Set16At(offset, value); }
    // Writes the low byte first, so 0xC020 is stored as 0x20 then 0xC0.
    void Set16At(size_t at, uint16_t value) {
        bytes_[at] = static_cast<uint8_t>(value);
        bytes_[at + 1] = static_cast<uint8_t>(value >> 8);
    }
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    // Count the entries written so far; the next entry goes right after them.
    size_t names_ = 0;
    size_t lines_ = 0;
};

EngineCod SmallProgram() {
    EngineCod cod;
    cod.AddName("@0/main.asm");
    cod.AddName("@1/defs.inc");
    // Flags 0x90 make this record no code line, so FindCodeLine and the extended-instruction check
    // pass over it; every other record here uses 0x80.
    cod.AddLine(0, 0x90, 1, 0);      // a directive
    cod.AddLine(0, 0x80, 3, 0x0000); // data 0xC020 (looks like MOVFF)
    cod.AddLine(0, 0x80, 4, 0x0002); // movff
    cod.AddLine(1, 0x80, 2, 0x0006); // nop in the include file
    cod.AddLine(0, 0x80, 4, 0x0008); // the same line again (a macro body)
    cod.SetWord(0x0000, 0xC020);
    cod.SetWord(0x0002, 0xC001);
    // Address 0x0004 has no record of its own: it follows the movff word at 0x0002, and the nop's
    // record starts at 0x0006.
    cod.SetWord(0x0004, 0xF002);
    cod.SetWord(0x0006, 0x0000);
    cod.SetWord(0x0008, 0xC003);
    return cod;
}

TEST(CodFile, ReadsTheEngineLayout) {
    EngineCod engine = SmallProgram();
    CCodFile cod;
    ASSERT_TRUE(cod.Parse(engine.Bytes(), kEngineNameEntrySize)) << cod.Error();
    EXPECT_EQ(cod.Processor(), "18f26k22");
    EXPECT_EQ(cod.FileNames(), (std::vector<std::string>{"@0/main.asm", "@1/defs.inc"}));
    ASSERT_EQ(cod.Lines().size(), 5u);
    EXPECT_EQ(cod.ProgramWord(0x0002), 0xC001);
    // 0x0200 is the first byte past block 3, the only code block the directory names.
    EXPECT_FALSE(cod.ProgramWord(0x0200).has_value()) << "no code block there";
    ASSERT_TRUE(cod.FindCodeLine(1, 2).has_value());
    EXPECT_EQ(cod.FindCodeLine(1, 2)->address, 0x0006u);
    EXPECT_FALSE(cod.FindCodeLine(0, 1).has_value()) << "a directive line is no code line";
}

TEST(CodFile, RewrittenNameTableHoldsLongNamesForTheDebugger) {
    EngineCod engine = SmallProgram();
    // This name is far longer than the 63 characters an engine entry holds, so it can only come
    // back intact from the wide layout.
    const std::string longName = "/home/someone/projects/" + std::string(150, 'x') + "/main.asm";
    const std::vector<std::string> names{longName, "/usr/share/inc/defs.inc"};
    std::vector<uint8_t> rewritten;
    std::string error;
    // The given names replace the engine's "@0/" names outright; their order must follow the file
    // indexes of the line records.
    ASSERT_TRUE(RewriteNameTable(engine.Bytes(), names, rewritten, error)) << error;

    CCodFile cod;
    ASSERT_TRUE(cod.Parse(rewritten, kWideNameEntrySize)) << cod.Error();
    EXPECT_EQ(cod.FileNames(), names);
    EXPECT_EQ(cod.Lines().size(), 5u) << "line records untouched";

    asmtest::ScratchFolder folder;
    asmtest::WriteText(folder.Path() / "x.cod", std::string(rewritten.begin(), rewritten.end()));
    // A second reader, separate from CCodFile, reads the written file back from disk.
    const auto independent = asmtest::ReadTestCod(folder.Path() / "x.cod");
    ASSERT_TRUE(independent.has_value());
    EXPECT_EQ(independent->fileNames, names);
    EXPECT_EQ(independent->AddressOf("/USR/share/inc/DEFS.inc", 2), 0x0006u)
        << "names match without case";
}

TEST(CodFile, DamagedFilesAreRefusedWithAReason) {
    struct Case {
        const char* what;
        size_t offset;
        uint16_t value;
    };
    const Case cases[] = {
        {"directory chain loops", coddir::kNextDirectory, 0}, // patched below to point at itself
        {"name table beyond the end", coddir::kNameTableLast, 40},
        {"line table runs backwards", coddir::kLineTableFirst, 3},
        {"next directory beyond the end", coddir::kNextDirectory, 900},
        {"line table shares the name table's block", coddir::kLineTableFirst, 1},
    };
    for (const Case& c : cases) {
        EngineCod engine = SmallProgram();
        // Each case patches one directory word of an otherwise good file; two cases need a second
        // word, set below.
        engine.Set16(c.offset, c.value);
        if (std::string(c.what) == "directory chain loops") {
            // Block 4 is added as a directory whose next-directory word names itself, so the chain
            // goes from 0 to 4 and then to 4 again.
            engine.Bytes().resize(5 * kCodBlockSize, 0);
            engine.Set16(coddir::kNextDirectory, 4);
            engine.Set16At(4 * kCodBlockSize + coddir::kNextDirectory, 4);
        }
        if (std::string(c.what) == "line table shares the name table's block") {
            // With first and last both 1, the line table is exactly the name table's block.
            engine.Set16(coddir::kLineTableLast, 1);
        }
        CCodFile cod;
        EXPECT_FALSE(cod.Parse(engine.Bytes(), kEngineNameEntrySize)) << c.what;
        EXPECT_FALSE(cod.Error().empty()) << c.what;
        // A refused file must leave no names or lines behind, not a partial read.
        EXPECT_TRUE(cod.FileNames().empty() && cod.Lines().empty()) << c.what;
    }
    CCodFile cod;
    // 100 bytes are less than one block, so not even the directory can be read.
    EXPECT_FALSE(cod.Parse(std::vector<uint8_t>(100, 0), kEngineNameEntrySize));
}

TEST(ExtendedInstructionCheck, FindsInstructionsButNotData) {
    EngineCod engine = SmallProgram();
    CCodFile cod;
    ASSERT_TRUE(cod.Parse(engine.Bytes(), kEngineNameEntrySize));
    const std::vector<std::string> main{"", "", "Table   data 0xC020", "        movff 1, 2 ; copy"};
    const std::vector<std::string> defs{"", "        nop"};
    const auto uses = CExtendedInstructionCheck::Find(cod, [&](uint32_t file, uint32_t line) {
        const auto& lines = file == 0 ? main : defs;
        return line - 1 < lines.size() ? std::optional<std::string>(lines[line - 1]) : std::nullopt;
    });
    ASSERT_EQ(uses.size(), 1u) << "the data line is skipped, the macro body line reported once";
    EXPECT_EQ(uses[0].line, 4u);
    EXPECT_EQ(uses[0].address, 0x0002u);
    EXPECT_EQ(uses[0].mnemonic, "MOVFF");
}

TEST(ExtendedInstructionCheck, DataLines) {
    for (const char* line :
         {"  db 1,2,3", "table: data 0xC000", "\tDW 5", "x fill 0xC000, 4", "  res 2"}) {
        EXPECT_TRUE(CExtendedInstructionCheck::IsDataLine(line)) << line;
    }
    for (const char* line :
         {"  movff a, b", "loop: bnz loop", "  data_ptr movff 1,2 ; db", "  lfsr 0, 0x100"}) {
        EXPECT_FALSE(CExtendedInstructionCheck::IsDataLine(line)) << line;
    }
}

TEST(InstructionTable, DecodesAsTheCoreDoes) {
    struct Case {
        uint16_t word;
        const char* mnemonic; // nullptr: no instruction
        bool extended;
    };
    // Each word is decoded on its own: a null mnemonic means DecodeInstruction must return
    // nullptr, and the flag says whether the row is extendedOnly.
    const Case cases[] = {
        {0x0000, "NOP", false},   {0xFFFF, "NOP1", false},  {0xC123, "MOVFF", true},
        {0xEE10, "LFSR", true},   {0xEE40, nullptr, false}, {0x0014, nullptr, false},
        {0xE1FE, "BNZ", true},    {0xD7F7, "BRA", false},   {0x0013, "RETURN", false},
        {0x000F, "TBLWT", false}, {0x3800, "SWAPF", true},  {0x0D05, "MULLW", true},
        {0xEC00, "CALL", false},  {0xE800, nullptr, false},
    };
    // The table must hold 71 rows in all.
    EXPECT_EQ(InstructionRows().size(), 71u);
    for (const Case& c : cases) {
        const InstructionRow* row = DecodeInstruction(c.word);
        if (c.mnemonic == nullptr) {
            EXPECT_EQ(row, nullptr) << std::hex << c.word;
            continue;
        }
        ASSERT_NE(row, nullptr) << std::hex << c.word;
        EXPECT_STREQ(row->mnemonic, c.mnemonic);
        EXPECT_EQ(row->extendedOnly, c.extended) << c.mnemonic;
    }
}

} // namespace
} // namespace zelt::asmfe
