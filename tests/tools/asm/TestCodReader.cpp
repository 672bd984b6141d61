/*
 * Reads a debug file into its file names, code line records and processor text by following a
 * chain of 512-byte directory blocks that starts at block 0. Each directory gives the first and
 * last block of a name range and of a line range, plus the number of the next directory, where 0
 * ends the chain. A block beyond the end of the file, or a directory reached a second time, makes
 * the whole read return nullopt. AddressOf then searches the collected names and records for a
 * breakpoint address.
 */
#include "TestCodReader.h"

#include "AsmTestSupport.h"

#include <cstring>
#include <set>
#include <strings.h>

namespace zelt::asmtest {
namespace {

// Reads a little-endian word from at and at + 1, so the caller must keep at + 1 inside the string.
uint16_t U16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

} // namespace

std::optional<uint32_t> TestCod::AddressOf(const std::string& fileName, uint32_t line) const {
    for (size_t index = 0; index < fileNames.size(); ++index) {
        // Names compare without case, and only the first matching name is searched, so a later
        // entry with the same name is never tried.
        if (strcasecmp(fileNames[index].c_str(), fileName.c_str()) != 0) {
            continue;
        }
        for (const TestCodLine& record : codeLines) {
            if (record.fileIndex == index && record.line == line) {
                return record.address;
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<TestCod> ReadTestCod(const std::filesystem::path& path) {
    const std::string bytes = ReadText(path);
    auto block = [&bytes](uint32_t number) -> std::optional<std::string> {
        // Block n exists only if the file holds all 512 of its bytes: a 2048-byte file has blocks
        // 0 to 3, and block 4 would need 2560.
        if ((number + 1) * 512 > bytes.size()) {
            return std::nullopt;
        }
        return bytes.substr(number * 512, 512);
    };
    TestCod cod;
    std::set<uint32_t> seen;
    uint32_t number = 0;
    do {
        const auto directory = block(number);
        // A directory number seen before means the chain loops, so the read fails instead of
        // running forever.
        if (!directory || !seen.insert(number).second) {
            return std::nullopt;
        }
        if (number == 0) {
            cod.processor =
                std::string(directory->c_str() + 454, strnlen(directory->c_str() + 454, 8));
        }
        // A first block number of 0 means there is no table; otherwise the loop runs from first to
        // last, both included.
        for (uint32_t n = U16(*directory, 430); n != 0 && n <= U16(*directory, 432); ++n) {
            const auto names = block(n);
            if (!names) {
                return std::nullopt;
            }
            // Each name block holds two 256-byte entries, each read from its second byte for at
            // most 255 bytes; an empty name ends that block.
            for (size_t entry : {size_t{1}, size_t{257}}) {
                const std::string name(names->c_str() + entry,
                                       strnlen(names->c_str() + entry, 255));
                if (name.empty()) {
                    break;
                }
                cod.fileNames.push_back(name);
            }
        }
        // This word supplies the upper 16 bits of every address taken from this directory's line
        // blocks.
        const uint32_t high = U16(*directory, 439);
        for (uint32_t n = U16(*directory, 434); n != 0 && n <= U16(*directory, 436); ++n) {
            const auto lines = block(n);
            if (!lines) {
                return std::nullopt;
            }
            // Fits 85 six-byte records per block: the last one starts at 504 and ends at 510.
            for (size_t at = 0; at + 6 <= 510; at += 6) {
                // Only records whose flags byte is exactly 0x80 are kept, so a record flagged 0x90
                // is skipped.
                if (static_cast<uint8_t>((*lines)[at + 1]) == 0x80) {
                    cod.codeLines.push_back({static_cast<uint8_t>((*lines)[at]),
                                             U16(*lines, at + 2),
                                             U16(*lines, at + 4) + (high << 16)});
                }
            }
        }
        number = U16(*directory, 441);
    } while (number != 0);
    return cod;
}

} // namespace zelt::asmtest
