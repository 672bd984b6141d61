/*
 * Produces the --disassemble listing. The INHX32 file is parsed, and its bytes below the
 * configuration area are merged into runs of consecutive bytes that each start on an even address.
 * Each run is disassembled on its own, with symbols from the debug file named by --cod or found
 * beside the program. All lines are gathered and timed first, then printed with an org line
 * wherever an address does not follow on from the previous instruction, and a closing comment
 * gives the count and the time.
 */
#include "tools/runner/Disassembly.h"

#include "common/settings/SettingsText.h"
#include "ide/debugger/disassembly/DisassemblySymbols.h"
#include "simulator/CDisassembler.h"
#include "tools/runner/CIntelHexImage.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

namespace pemsim_run {

namespace {

constexpr uint32_t kProgramLimit = 0x200000; // configuration words lie above

bool ReadFile(const std::string& path, std::string* text) {
    std::string error;
    if (zelt::ReadWholeFile(path, *text, &error)) {
        return true;
    }
    std::fprintf(stderr, "pemsim-run: cannot read %s%s%s\n", path.c_str(),
                 error.empty() ? "" : ": ", error.c_str());
    return false;
}

// The code file's bytes below the configuration area as runs of consecutive bytes.
std::map<uint32_t, std::vector<uint8_t>> ProgramRuns(const CIntelHexImage& image) {
    // The map sorts bytes by address, and a later segment that covers the same address overwrites
    // the earlier byte.
    std::map<uint32_t, uint8_t> bytes;
    for (const CIntelHexImage::Segment& segment : image.Segments()) {
        for (size_t i = 0; i < segment.bytes.size(); ++i) {
            // The sum is taken in 64 bits so that a segment near the top of the 32-bit range
            // cannot wrap back below kProgramLimit.
            const uint64_t address = uint64_t{segment.address} + i;
            if (address < kProgramLimit) {
                bytes[static_cast<uint32_t>(address)] = segment.bytes[i];
            }
        }
    }
    std::map<uint32_t, std::vector<uint8_t>> runs;
    uint32_t start = 0;
    // The first byte can never equal UINT32_MAX because all addresses are below kProgramLimit, so
    // it always starts a run.
    uint32_t next = UINT32_MAX;
    for (const auto& [address, byte] : bytes) {
        // A gap starts a new run at the even address at or below the byte, because instructions
        // are 16-bit words. Example: bytes at 0x10, 0x11 and 0x15 give a run at 0x10 of two bytes
        // and a run at 0x14 of 0xFF followed by the byte of 0x15.
        if (address != next) {
            start = address & ~1u;
            if (address != start) {
                runs[start].push_back(0xFF); // the unwritten low byte of the word
            }
        }
        runs[start].push_back(byte);
        next = address + 1;
    }
    return runs;
}

void PrintLine(const pemsim::DisassembledLine& line) {
    if (!line.label.empty()) {
        std::printf("%s:\n", line.label.c_str());
    }
    char words[16];
    // A two-word instruction shows both words. "XXXX XXXX" plus its terminator fits in the 16-byte
    // buffer.
    if (line.words == 2) {
        std::snprintf(words, sizeof words, "%04X %04X", line.word[0], line.word[1]);
    } else {
        std::snprintf(words, sizeof words, "%04X", line.word[0]);
    }
    std::printf("%06X  %-9s  %s\n", line.address, words, line.Text().c_str());
}

} // namespace

int PrintDisassembly(const RunnerOptions& options) {
    std::string text;
    if (!ReadFile(options.hexFile, &text)) {
        return 3;
    }
    CIntelHexImage image;
    if (!image.Parse(text)) {
        std::fprintf(stderr, "pemsim-run: %s: not a valid INHX32 file: %s\n",
                     options.hexFile.c_str(), image.Error().c_str());
        return 3;
    }
    std::string codPath = options.codFile;
    std::error_code ignored;
    if (codPath.empty()) {
        const std::string sibling =
            std::filesystem::path(options.hexFile).replace_extension(".cod").string();
        // If no debug file lies beside the program, that is not an error: the listing is then
        // printed without symbols.
        codPath = std::filesystem::is_regular_file(sibling, ignored) ? sibling : "";
    }
    std::string cod;
    // An exit status of 3 here only comes from a debug file that was named or found but could not
    // be read.
    if (!codPath.empty() && !ReadFile(codPath, &cod)) {
        return 3;
    }
    const pemsim::DisassemblySymbols symbols =
        zelt::DisassemblySymbolsOfCod({reinterpret_cast<const uint8_t*>(cod.data()), cod.size()});
    pemsim::CDisassembler disassembler(options.extended);
    disassembler.SetSymbols(&symbols);

    const std::map<uint32_t, std::vector<uint8_t>> runs = ProgramRuns(image);
    // Only the disassembly itself is timed, not the file reading or the printing.
    const auto start = std::chrono::steady_clock::now();
    std::vector<pemsim::DisassembledLine> lines;
    for (const auto& [address, bytes] : runs) {
        std::vector<pemsim::DisassembledLine> run = disassembler.Lines(bytes, address);
        lines.insert(lines.end(), std::make_move_iterator(run.begin()),
                     std::make_move_iterator(run.end()));
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("; %s%s%s\n", options.hexFile.c_str(), codPath.empty() ? "" : ", symbols from ",
                codPath.c_str());
    // UINT32_MAX forces an org line before the first instruction.
    uint32_t expected = UINT32_MAX;
    for (const pemsim::DisassembledLine& line : lines) {
        if (line.address != expected) {
            std::printf("        org 0x%04X\n", line.address);
        }
        PrintLine(line);
        // A word is 2 bytes, so a two-word instruction at 0x100 makes 0x104 the next expected
        // address; any other address gets an org line.
        expected = line.address + 2u * line.words;
    }
    std::printf("; %zu instructions disassembled in %.3f ms\n", lines.size(), ms);
    return 0;
}

} // namespace pemsim_run
