// The symbol table reader of the debug information file on any bytes:
// a table or an empty one, never a crash or a loop through the block chain.
#include "ide/debugger/CodSymbolTable.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zelt::CodSymbolTable table;
    table.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
