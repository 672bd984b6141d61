// A deliberately small reader of the debug file in the layout the debugger
// reads (directory chain, 256-byte file-name entries, 6-byte line records),
// written from the file description and independent of the front end's own
// reader, so that the tests check the written file and not the writer
// against itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zelt::asmtest {

struct TestCodLine {
    uint32_t fileIndex;
    uint32_t line;    // from 1
    uint32_t address; // byte address
};

struct TestCod {
    std::vector<std::string> fileNames;
    std::vector<TestCodLine> codeLines; // records whose flags are 0x80
    std::string processor;

    // The address of the first code line record of (file, line), as the
    // debugger finds a breakpoint's address.
    std::optional<uint32_t> AddressOf(const std::string& fileName, uint32_t line) const;
};

std::optional<TestCod> ReadTestCod(const std::filesystem::path& path);

} // namespace zelt::asmtest
