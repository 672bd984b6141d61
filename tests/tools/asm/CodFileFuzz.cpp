// libFuzzer target: the debug-file reader in both name layouts, the
// name-table rewrite (which must keep every name and line record), and the
// engine-line rewriter on the same bytes.
#include "tools/asm/CCodFile.h"
#include "tools/asm/CMessageRewriter.h"
#include "tools/asm/CodNameTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "property broken: %s\n", what.c_str());
    std::abort();
}

bool SameLines(const std::vector<zelt::asmfe::CodLine>& a,
               const std::vector<zelt::asmfe::CodLine>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].fileIndex != b[i].fileIndex || a[i].flags != b[i].flags ||
            a[i].line != b[i].line || a[i].address != b[i].address)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    zelt::asmfe::CCodFile cod;
    if (cod.Parse(bytes, zelt::asmfe::kEngineNameEntrySize)) {
        for (const zelt::asmfe::CodLine& line : cod.Lines()) {
            (void)cod.ProgramWord(line.address);
        }
        std::vector<uint8_t> rewritten;
        std::string error;
        if (zelt::asmfe::RewriteNameTable(bytes, cod.FileNames(), rewritten, error)) {
            // The rewrite widens the name table only: every name and every
            // line record must read back as they were.
            zelt::asmfe::CCodFile wide;
            if (!wide.Parse(rewritten, zelt::asmfe::kWideNameEntrySize))
                Fail("the rewritten file does not parse: " + wide.Error());
            if (wide.FileNames() != cod.FileNames())
                Fail("the rewritten file has other names");
            if (!SameLines(wide.Lines(), cod.Lines()))
                Fail("the rewritten file has other line records");
        }
    }
    (void)cod.Parse(bytes, zelt::asmfe::kWideNameEntrySize);

    zelt::asmfe::CMessageRewriter rewriter([](const std::string& name) { return name; });
    std::string line;
    for (uint8_t byte : bytes) {
        if (byte == '\n') {
            (void)rewriter.Rewrite(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(byte));
        }
    }
    (void)rewriter.Rewrite(line);
    return 0;
}
