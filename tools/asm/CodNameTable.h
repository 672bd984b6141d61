// Turns the debug file written by the assembler engine into the layout the
// system's debugger reads: the file-name table is rewritten with 256-byte
// entries (two to a block) holding the full source paths, appended after the
// existing blocks; every directory that carried a name table is pointed at
// the new one. Code, line and symbol blocks stay byte for byte as they were,
// so file indexes in the line table keep their meaning.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zelt::asmfe {

inline constexpr size_t kMaxStoredNameLength = 254; // bytes; a zero must follow in the entry

// `engineCod` is the engine's file, `names` the full names in file-index
// order. On failure returns false with the reason in `error`.
bool RewriteNameTable(std::span<const uint8_t> engineCod, const std::vector<std::string>& names,
                      std::vector<uint8_t>& result, std::string& error);

} // namespace zelt::asmfe
