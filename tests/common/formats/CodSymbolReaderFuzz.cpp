// Fuzzes the typed symbol-table reader of ".cod" files: any bytes give a list
// of symbols, never a crash, a hang or unbounded memory.
#include "common/formats/CodSymbolReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto symbols = zelt::formats::ReadCodSymbols({data, size});
    size_t names = 0;
    for (const auto& symbol : symbols) {
        names += symbol.name.size() + 1;
    }
    // Every symbol took its own bytes of the input.
    if (names > size) {
        __builtin_trap();
    }
    return 0;
}
