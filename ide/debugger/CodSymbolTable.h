// The symbol table of a debug information file (".cod"): upper-case symbol
// name to 16-bit data address, read from the symbol-table blocks named by
// each directory block. Built on the GUI thread at session start; plain data.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace zelt {

class CodSymbolTable {
public:
    // Replaces the table with the symbols of the file at `path`; a file that
    // cannot be read leaves the table empty. False in that case.
    bool Load(const std::string& path);
    // The same from the file's bytes (the fuzzer and the tests use this).
    void LoadFromBytes(std::string_view bytes);
    void Clear() { symbols_.clear(); }

    // The address of `name` (looked up as given; callers pass upper case).
    bool Find(const std::string& name, uint16_t* address) const;
    size_t Size() const { return symbols_.size(); }
    const std::map<std::string, uint16_t>& Symbols() const { return symbols_; }

private:
    void ReadSymbolBlock(std::string_view block, bool upperCase);

    std::map<std::string, uint16_t> symbols_;
};

} // namespace zelt
