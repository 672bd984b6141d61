/*
 * Reports source lines whose assembled word decodes to an instruction marked extended only. Find
 * walks the debug file's line records and keeps those with exactly the code-line flags. It decodes
 * the program word at each one's address and reads the source line through the caller's reader, so
 * that data directives, whose stored words may match any row, are skipped. A record is skipped
 * when its address or its file and line was already seen.
 */
#include "tools/asm/CExtendedInstructionCheck.h"

#include "common/TextUtil.h"
#include "tools/asm/InstructionTable.h"

#include <array>
#include <cctype>
#include <set>
#include <utility>

namespace zelt::asmfe {
namespace {

// Directive names, compared without regard to letter case.
constexpr std::array<const char*, 11> kDataDirectives{
    "data", "db", "dw", "dt", "de", "da", "dtm", "fill", "res", "__config", "__idlocs"};

bool IsDataDirective(std::string_view word) {
    for (const char* directive : kDataDirectives) {
        if (EqualsIgnoreCase(word, directive)) {
            return true;
        }
    }
    return false;
}

// The first two words of a line, without its comment: a label and an opcode,
// or an opcode and its first operand.
std::array<std::string, 2> LeadingWords(const std::string& sourceLine) {
    // Spaces, ':' and ',' all separate words, and ';' ends the scan. Example: "tbl: db 1,2 ; x"
    // gives "tbl" and "db", and "  movlw 5" gives "movlw" and "5". A word that is missing stays an
    // empty string.
    std::array<std::string, 2> words;
    size_t count = 0;
    std::string current;
    for (char c : sourceLine) {
        if (c == ';') {
            break;
        }
        const bool separator = std::isspace(static_cast<unsigned char>(c)) || c == ':' || c == ',';
        if (!separator) {
            current.push_back(c);
            continue;
        }
        if (!current.empty()) {
            words[count++] = std::move(current);
            // Clearing after the move puts `current` back in a known empty state before the next
            // word.
            current.clear();
            if (count == words.size()) {
                return words;
            }
        }
    }
    // Keeps a word that runs to the end of the line or up to ';', if a slot is still free.
    if (!current.empty() && count < words.size()) {
        words[count] = std::move(current);
    }
    return words;
}

} // namespace

bool CExtendedInstructionCheck::IsDataLine(const std::string& sourceLine) {
    const std::array<std::string, 2> words = LeadingWords(sourceLine);
    // Either word may be the directive, since a label can come first.
    return IsDataDirective(words[0]) || IsDataDirective(words[1]);
}

std::vector<ExtendedInstructionUse>
CExtendedInstructionCheck::Find(const CCodFile& cod, const SourceLineReader& readLine) {
    std::vector<ExtendedInstructionUse> uses;
    std::set<std::pair<uint32_t, uint32_t>> reportedLines;
    std::set<uint32_t> reportedAddresses;
    for (const CodLine& record : cod.Lines()) {
        if (record.flags != kCodeLineFlags) {
            continue;
        }
        const std::optional<uint16_t> word = cod.ProgramWord(record.address);
        // A word that cannot be read, or that no row matches, is never reported.
        const InstructionRow* row = word ? DecodeInstruction(*word) : nullptr;
        if (row == nullptr || !row->extendedOnly) {
            continue;
        }
        // A line the reader cannot supply is not treated as data, so the use is still reported.
        const std::optional<std::string> source = readLine(record.fileIndex, record.line);
        if (source && IsDataLine(*source)) {
            continue;
        }
        // Short-circuit order: the address is recorded even when the file and line turn out to be
        // a repeat.
        if (!reportedAddresses.insert(record.address).second ||
            !reportedLines.insert({record.fileIndex, record.line}).second) {
            continue;
        }
        uses.push_back({record.fileIndex, record.line, record.address, row->mnemonic});
    }
    return uses;
}

} // namespace zelt::asmfe
