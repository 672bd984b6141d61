/*
 * Turns program memory into assembler lines by scanning the instruction rows, choosing an operand
 * form per row, and formatting each field from the word's bits. Line decodes one instruction and
 * Lines walks a byte buffer, advancing by each line's word count. Optional borrowed symbols
 * replace numbers with label or register names. Words the assembler cannot reproduce become "dw"
 * lines that keep the executed instruction as a comment.
 */
#include "simulator/CDisassembler.h"

#include "simulator/InstructionRows.h"

#include <string_view>

namespace pemsim {

namespace {

// How a row's operand bits are written.
enum class Form {
    None,     // NOP, SLEEP, ...
    FileDest, // f, d, a
    File,     // f, a
    FileBit,  // f, b, a
    Literal,  // k (8 bits)
    Bank,     // MOVLB k (4 bits used)
    Relative11,
    Relative8,
    Fast,  // RETURN, RETFIE [FAST]
    Table, // TBLRD*, *+, *-, +*
    Call,
    Goto,
    Lfsr,
    Movff,
    AllOnes, // the NOP the assembler cannot write
};

// The name checks run before the mask switch, so those rows get their own form whatever their
// mask. Among the 0xFF00 rows, a name starting with 'B' takes a signed 8-bit offset; the others
// take an 8-bit literal. Any other mask means no operands.
Form FormOf(const InstructionRowData& row) {
    const std::string_view name = row.mnemonic;
    if (name == "MOVLB") {
        return Form::Bank;
    }
    if (name == "NOP1") {
        return Form::AllOnes;
    }
    if (name == "RETURN" || name == "RETFIE") {
        return Form::Fast;
    }
    if (name == "TBLRD" || name == "TBLWT") {
        return Form::Table;
    }
    if (name == "CALL") {
        return Form::Call;
    }
    if (name == "GOTO") {
        return Form::Goto;
    }
    if (name == "LFSR") {
        return Form::Lfsr;
    }
    if (name == "MOVFF") {
        return Form::Movff;
    }
    if (name == "BRA" || name == "RCALL") {
        return Form::Relative11;
    }
    switch (row.mask) {
    case 0xFC00:
        return Form::FileDest;
    case 0xFE00:
        return Form::File;
    case 0xF000:
        return Form::FileBit;
    case 0xFF00:
        return name[0] == 'B' ? Form::Relative8 : Form::Literal;
    default:
        return Form::None;
    }
}

// The first row that takes the word, as the simulator's scan finds it; null
// when none does or (without the extended instructions) the row is extended-only.
const InstructionRowData* RowOf(uint16_t word, bool extended) {
    // The first matching row wins even when it is extended-only. With extended off that yields
    // null rather than trying a later row.
    for (const InstructionRowData& row : kInstructionRowData) {
        if ((word & row.mask) == row.pattern) {
            return !extended && row.extendedOnly != 0 ? nullptr : &row;
        }
    }
    return nullptr;
}

// "0x" and at least `digits` upper-case hexadecimal digits. Written by hand:
// a listing of the whole program memory formats some 100000 numbers.
std::string Hex(uint32_t value, int digits) {
    // The buffer holds "0x" plus the eight digits a 32-bit value can need. The do-while always
    // writes one digit: Hex(0, 1) gives "0x0", and Hex(0x5, 2) gives "0x05".
    char text[12];
    char* const end = text + sizeof text;
    char* at = end;
    do {
        *--at = "0123456789ABCDEF"[value & 15];
        value >>= 4;
        --digits;
    } while (value != 0 || digits > 0);
    *--at = 'x';
    *--at = '0';
    return std::string(at, end);
}

// The rows' mnemonics in the assembler's lower case, made once.
const std::string& LowerMnemonic(const InstructionRowData& row) {
    // Built on the first call, in the same order as kInstructionRowData, so a row's index selects
    // its lower-case name.
    static const std::vector<std::string> kLower = [] {
        std::vector<std::string> names;
        for (const InstructionRowData& data : kInstructionRowData) {
            std::string name = data.mnemonic;
            for (char& c : name) {
                c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            }
            names.push_back(name);
        }
        return names;
    }();
    // The pointer difference is the row's index, so `row` must be an element of
    // kInstructionRowData.
    return kLower[static_cast<size_t>(&row - kInstructionRowData)];
}

// MOVFF into PCL or the top-of-stack registers executes, but the assembler
// refuses to write it.
bool IsRefusedMoveTarget(uint32_t address) {
    return address == 0xFF9 || address == 0xFFD || address == 0xFFE || address == 0xFFF;
}

// Setting one word makes Lines step over only this word. `decoded` is left as the caller set it.
void MakeDataWord(DisassembledLine* line, const std::string& executes) {
    line->mnemonic = "dw";
    line->operands = Hex(line->word[0], 4);
    line->words = 1;
    line->comment = executes;
}

} // namespace

// The label is not part of the text; callers place it themselves.
std::string DisassembledLine::Text() const {
    std::string text = mnemonic;
    if (!operands.empty()) {
        text += ' ';
        text += operands;
    }
    if (!comment.empty()) {
        text += " ; ";
        text += comment;
    }
    return text;
}

// For a negative target, address minus target is the distance back from here. At address 0x10,
// target -4 gives "$-0x14".
std::string CDisassembler::Target(int64_t target, uint32_t address) const {
    if (target < 0) {
        // Before address 0: only the assembler's "here" can say it.
        return "$-" + Hex(static_cast<uint32_t>(address - target), 1);
    }
    const auto at = static_cast<uint32_t>(target);
    if (symbols_ != nullptr) {
        const auto found = symbols_->labels.find(at);
        if (found != symbols_->labels.end()) {
            return found->second;
        }
    }
    return Hex(at, 4);
}

// An unnamed register prints with at least two digits, so 0xFE8 becomes "0xFE8".
std::string CDisassembler::Register(uint32_t address) const {
    if (symbols_ != nullptr) {
        const auto found = symbols_->registers.find(address);
        if (found != symbols_->registers.end()) {
            return found->second;
        }
    }
    return Hex(address, 2);
}

// The f operand with its a bit: through the access bank (a = 0) the cell is
// known and may have a name; a banked one depends on BSR and stays a number.
std::string CDisassembler::FileOperand(uint16_t word) const {
    const uint32_t f = word & 0xFF;
    const bool banked = (word & 0x0100) != 0;
    if (banked) {
        return Hex(f, 2);
    }
    // Access offsets below 0x50 are in bank 0; the rest are in bank 15. Offset 0xE8 maps to 0xFE8.
    return Register(f < 0x50 ? f : 0xF00 | f);
}

DisassembledLine CDisassembler::Line(uint32_t address, uint16_t word, uint16_t next) const {
    DisassembledLine line;
    line.address = address;
    line.word[0] = word;
    line.word[1] = next;
    if (symbols_ != nullptr) {
        const auto found = symbols_->labels.find(address);
        if (found != symbols_->labels.end()) {
            line.label = found->second;
        }
    }
    // A null row, meaning no match or an extended-only row with extended off, leaves `decoded`
    // false.
    const InstructionRowData* row = RowOf(word, extended_);
    if (row == nullptr) {
        MakeDataWord(&line, "");
        return line;
    }
    line.decoded = true;
    line.words = row->words;
    line.mnemonic = LowerMnemonic(*row);
    const char* access = (word & 0x0100) != 0 ? "BANKED" : "ACCESS";
    // Sign-extends the low `bits` bits and counts in words from the next instruction. With 8 bits
    // and field 0xFE the offset is -2, so the target is address+2-4, that is address-2.
    const auto relative = [&](int bits) {
        const int32_t field = word & ((1 << bits) - 1);
        const int32_t offset = field >= (1 << (bits - 1)) ? field - (1 << bits) : field;
        return Target(static_cast<int64_t>(address) + 2 + 2 * static_cast<int64_t>(offset),
                      address);
    };
    // Bits 7..0 come from the first word and bits 19..8 from bits 11..0 of the second. Word 0x..34
    // with next 0xF012 gives 0x1234, which Target doubles to byte address 0x2468.
    const uint32_t far = (word & 0xFFu) | (static_cast<uint32_t>(next & 0x0FFF) << 8);
    switch (FormOf(*row)) {
    case Form::None:
        break;
    case Form::FileDest:
        // Bit 9 is the destination: set writes back to F, clear to W.
        line.operands = FileOperand(word) + ((word & 0x0200) != 0 ? ", F, " : ", W, ") + access;
        break;
    case Form::File:
        line.operands = FileOperand(word) + ", " + access;
        break;
    case Form::FileBit:
        // The bit number sits in bits 11..9.
        line.operands = FileOperand(word) + ", " + std::to_string((word >> 9) & 7) + ", " + access;
        break;
    case Form::Literal:
        line.operands = Hex(word & 0xFF, 2);
        break;
    case Form::Bank:
        line.operands = Hex(word & 0x0F, 1);
        // Bits 7..4 are ignored when executing but cannot be assembled, so such a word becomes
        // "dw" with "movlb k" kept as the comment.
        if ((word & 0xF0) != 0) {
            MakeDataWord(&line, "movlb " + line.operands);
        }
        break;
    case Form::Relative11:
        line.operands = relative(11);
        break;
    case Form::Relative8:
        line.operands = relative(8);
        break;
    case Form::Fast:
        // Bit 0 is the fast-return flag.
        line.operands = (word & 1) != 0 ? "FAST" : "";
        break;
    case Form::Table: {
        static constexpr const char* kPointerModes[] = {"*", "*+", "*-", "+*"};
        // Bits 1..0 choose the pointer mode appended to the mnemonic, for example "tblrd*+".
        line.mnemonic += kPointerModes[word & 3];
        break;
    }
    case Form::Call:
        line.operands =
            Target(2 * static_cast<int64_t>(far), address) + ((word & 0x0100) != 0 ? ", FAST" : "");
        break;
    case Form::Goto:
        line.operands = Target(2 * static_cast<int64_t>(far), address);
        break;
    case Form::Lfsr:
        line.operands = std::to_string((word >> 4) & 3) + ", " +
                        Hex((word & 0x0Fu) * 256 + (next & 0x0FFFu), 3);
        break;
    case Form::Movff:
        line.operands = Register(word & 0x0FFF) + ", " + Register(next & 0x0FFF);
        // The first word becomes a dw line. The second word's value is then appended and `words`
        // restored to 2, so one dw line covers both words and Lines steps past both.
        if (IsRefusedMoveTarget(next & 0x0FFF)) {
            const std::string executes = "movff " + line.operands;
            MakeDataWord(&line, executes);
            line.operands += ", " + Hex(next, 4);
            line.words = 2;
        }
        break;
    case Form::AllOnes:
        MakeDataWord(&line, "nop");
        break;
    }
    return line;
}

std::vector<DisassembledLine> CDisassembler::Lines(std::span<const uint8_t> program,
                                                   uint32_t base) const {
    std::vector<DisassembledLine> lines;
    lines.reserve(program.size() / 2);
    const auto wordAt = [&](size_t offset) -> uint16_t {
        // A second word beyond the buffer reads as 0xF000.
        if (offset + 1 >= program.size()) {
            return 0xF000;
        }
        return static_cast<uint16_t>(program[offset] | (program[offset + 1] << 8));
    };
    // The loop stops when fewer than two bytes remain, so a trailing odd byte is never listed.
    for (size_t offset = 0; offset + 1 < program.size();) {
        lines.push_back(
            Line(base + static_cast<uint32_t>(offset), wordAt(offset), wordAt(offset + 2)));
        // Two-word lines consume `next` as well, so the scan stays aligned with execution.
        offset += 2u * lines.back().words;
    }
    return lines;
}

} // namespace pemsim
