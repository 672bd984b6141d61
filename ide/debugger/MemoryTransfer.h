// Copies a target memory area between the target and ASC text files (the
// import/export dialog's worker), and appends the memory view's block to a
// dump file. Runs on the dialog's worker thread and calls the driver
// directly: the dialog is modal, so no other command touches the target
// meanwhile. The caller owns the driver; `stop` is written by the GUI thread.
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class CDebugInterface;

namespace zelt {

struct MemoryTransferReport {
    // One log line: `error` lines are shown with "##  ", others with "--  ".
    std::function<void(uint32_t colour, const QString& text, bool error)> log;
    // Progress: `done` of `total` steps.
    std::function<void(int done, int total)> progress;
};

// Colours of the dialog's log (COLORREF 0x00BBGGRR).
inline constexpr uint32_t kLogErrorColour = 0x0000FA;  // RGB 250,0,0
inline constexpr uint32_t kLogCancelColour = 0xC80000; // RGB 0,0,200
inline constexpr uint32_t kLogNoteColour = 0x000000;

// The lines of an ASC text that carry data: everything from the first "//"
// and from the first ";" removed, blanks trimmed, empty lines dropped.
std::vector<std::string> AscDataLines(std::string_view text);

enum class TransferResult { Done, Failed, Cancelled };

// Import: writes the file's bytes into `space`, from address 0 or each "@"
// address on. `spaceName` names the space in the log.
TransferResult ImportAscFile(CDebugInterface& driver, int space, const QString& spaceName,
                             const QString& path, const std::atomic<bool>& stop,
                             const MemoryTransferReport& report);

// Export: `begin` with bit 0 cleared to `end` with bit 0 set, inclusive,
// read in blocks of 255 bytes, one upper-case hex byte per line after "@%04x".
TransferResult ExportAscFile(CDebugInterface& driver, int space, const QString& spaceName,
                             uint32_t begin, uint32_t end, const QString& path,
                             const std::atomic<bool>& stop, const MemoryTransferReport& report);

// The memory view's "Save memory to file": appends "//Begin address" and the
// block to `path`. False when the file cannot be opened for appending.
bool AppendMemoryDump(const QString& path, uint32_t start, const std::vector<uint8_t>& bytes);

} // namespace zelt
