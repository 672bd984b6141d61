/*
 * Rebuilds the engine's debug file with a file-name table of wider entries placed after all
 * existing blocks. RewriteNameTable first parses the input to learn its directory blocks, then
 * copies it and pads it to whole blocks. It appends enough zeroed blocks for the names, writes
 * each name as a length byte followed by its bytes, and finally points the directories at the new
 * block range.
 */
#include "tools/asm/CodNameTable.h"

#include "tools/asm/CCodFile.h"

#include <algorithm>
#include <cstring>

namespace zelt::asmfe {
namespace {

constexpr size_t kNamesPerBlock = kCodBlockSize / kWideNameEntrySize;
// Directories store block numbers in 16 bits, so the new table must end no later than block
// 0xFFFE.
constexpr size_t kMaxBlocks = 0xFFFF; // block numbers are 16 bits

void WriteNameEntry(std::span<uint8_t> entry, const std::string& name) {
    // Longer names are cut to kMaxStoredNameLength bytes. The byte after the name stays zero
    // because the new blocks were zero-filled.
    const size_t length = std::min(name.size(), kMaxStoredNameLength);
    entry[0] = static_cast<uint8_t>(length);
    std::memcpy(entry.data() + 1, name.data(), length);
}

} // namespace

bool RewriteNameTable(std::span<const uint8_t> engineCod, const std::vector<std::string>& names,
                      std::vector<uint8_t>& result, std::string& error) {
    CCodFile parsed;
    if (!parsed.Parse(engineCod, kEngineNameEntrySize)) {
        error = parsed.Error();
        return false;
    }
    result.assign(engineCod.begin(), engineCod.end());
    // Rounds up to a block boundary so the new table starts on a block number. Example: a file of
    // 2.5 blocks grows to 3, and the table starts at block 3.
    result.resize((result.size() + kCodBlockSize - 1) / kCodBlockSize * kCodBlockSize, 0);

    const size_t firstBlock = result.size() / kCodBlockSize;
    // At least one block even with no names, so the range written into the directories is never
    // empty.
    const size_t blockCount =
        std::max<size_t>(1, (names.size() + kNamesPerBlock - 1) / kNamesPerBlock);
    if (firstBlock + blockCount > kMaxBlocks) {
        error = "the debug file is too large for another file-name table";
        return false;
    }
    result.resize((firstBlock + blockCount) * kCodBlockSize, 0);
    for (size_t i = 0; i < names.size(); ++i) {
        const size_t offset = firstBlock * kCodBlockSize + i * kWideNameEntrySize;
        WriteNameEntry(std::span<uint8_t>(result).subspan(offset, kWideNameEntrySize), names[i]);
    }

    const auto first = static_cast<uint16_t>(firstBlock);
    const auto last = static_cast<uint16_t>(firstBlock + blockCount - 1);
    for (uint16_t directory : parsed.Directories()) {
        std::span<uint8_t> block =
            std::span<uint8_t>(result).subspan(directory * kCodBlockSize, kCodBlockSize);
        // Directories that already name a table are moved to the new one, and the first directory
        // gets it even when it had none.
        if (ReadU16(block, coddir::kNameTableFirst) != 0 ||
            directory == parsed.Directories().front()) {
            WriteU16(block, coddir::kNameTableFirst, first);
            WriteU16(block, coddir::kNameTableLast, last);
        }
    }
    return true;
}

} // namespace zelt::asmfe
