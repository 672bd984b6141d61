/*
 * Turns cells and breakpoint labels from the command line into addresses, and reads and formats
 * cell values from the simulator. ResolveCell and ResolveLabel run before the run and fill in
 * `address` from the debug file's symbol table, using upper-cased names; only cells fall back to a
 * fixed table of W, WREG, STATUS and BSR. After the run, ReadCell fetches the program counter, a
 * single byte, or several bytes that AssembleCell combines by byte order, and FormatCellValue
 * renders them for messages and reports.
 */
#include "tools/runner/CellAccess.h"

#include <cctype>
#include <cstdio>

namespace pemsim_run {

namespace {

// Data memory spans 0x000 to 0xFFF; a resolved cell must end at or before this address.
constexpr uint32_t kDataMemorySize = 0x1000;

std::string Upper(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

// The registers pemsim-run prints after every run, known without a debug file.
bool BuiltInRegister(const std::string& name, uint32_t* address) {
    struct Entry {
        const char* name;
        uint32_t address;
    };
    constexpr Entry kRegisters[] = {
        {"W", 0xFE8}, {"WREG", 0xFE8}, {"STATUS", 0xFD8}, {"BSR", 0xFE0}};
    for (const Entry& entry : kRegisters) {
        if (name == entry.name) {
            *address = entry.address;
            return true;
        }
    }
    return false;
}

// The debug file's symbol is tried first, so a debug file that defines W overrides the built-in
// address. Both lookups use the upper-case name, so "status" finds STATUS.
bool Lookup(const std::string& name, const zelt::CodSymbolTable& symbols, uint32_t* address) {
    uint16_t value = 0;
    if (symbols.Find(Upper(name), &value)) {
        *address = value;
        return true;
    }
    return BuiltInRegister(Upper(name), address);
}

} // namespace

bool ResolveCell(CellRef* cell, const zelt::CodSymbolTable& symbols, std::string* error) {
    // The program counter and cells given as numbers were already placed and range-checked by
    // ParseCellRef, so only symbolic cells need work here.
    if (cell->programCounter || cell->symbol.empty()) {
        return true;
    }
    if (!Lookup(cell->symbol, symbols, &cell->address)) {
        *error = "unknown symbol \"" + cell->symbol + "\" in " + cell->text +
                 " (no such symbol in the debug file)";
        return false;
    }
    // Example: a symbol at 0xFFE with :4 gives 0xFFE + 4 = 0x1002, which is above 0x1000 and is
    // refused.
    if (cell->address + cell->bytes > kDataMemorySize) {
        *error = cell->text + " runs past the end of data memory";
        return false;
    }
    return true;
}

bool ResolveLabel(RunnerBreakpoint* breakpoint, const zelt::CodSymbolTable& symbols,
                  std::string* error) {
    // A breakpoint given as a number keeps its parsed address. Labels have no built-in fallback,
    // unlike cells.
    if (breakpoint->label.empty()) {
        return true;
    }
    uint16_t value = 0;
    if (!symbols.Find(Upper(breakpoint->label), &value)) {
        *error = "unknown label \"" + breakpoint->label + "\" (no such symbol in the debug file)";
        return false;
    }
    breakpoint->address = value;
    return true;
}

uint64_t ReadCell(const TargetOps& ops, const CellRef& cell) {
    if (cell.programCounter) {
        int32_t pc = 0;
        ops.TargetGetPC(&pc);
        // The signed PC goes through uint32_t before it widens, so it never sign-extends into the
        // upper 32 bits.
        return static_cast<uint32_t>(pc);
    }
    if (cell.bytes == 1) {
        uint8_t value = 0;
        ops.TargetReadDataByte(static_cast<int32_t>(cell.address), &value);
        return value;
    }
    // ParseCount allows at most 8 bytes, so this buffer always holds the whole cell before
    // AssembleCell orders the bytes.
    uint8_t bytes[8] = {};
    ops.TargetReadData(static_cast<int32_t>(cell.address), bytes, cell.bytes);
    return AssembleCell(bytes, cell);
}

std::string FormatCellValue(uint64_t value, uint8_t bytes) {
    char text[64];
    // The hex field has two digits per byte: bytes 2 and value 0x12 give "0x0012 (18)".
    std::snprintf(text, sizeof text, "0x%0*llX (%llu)", 2 * bytes,
                  static_cast<unsigned long long>(value), static_cast<unsigned long long>(value));
    return text;
}

} // namespace pemsim_run
