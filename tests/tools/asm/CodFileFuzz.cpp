// libFuzzer target: the debug-file reader in both name layouts, the
// name-table rewrite, and the engine-line rewriter on the same bytes.
#include "tools/asm/CCodFile.h"
#include "tools/asm/CMessageRewriter.h"
#include "tools/asm/CodNameTable.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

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
            zelt::asmfe::CCodFile wide;
            (void)wide.Parse(rewritten, zelt::asmfe::kWideNameEntrySize);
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
