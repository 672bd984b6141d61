// The one way the system reads a whole file into memory. Only a regular file
// is read: a directory, a device, a FIFO or a socket is refused with its
// reason before any byte is read (a FIFO without waiting for a writer), and a
// file larger than its format allows is refused instead of read in part. The
// limits of every format stand in kFileLimits below. Refusals name the file in
// the current language. No Qt; usable from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelt {

// The formats the system reads, each with its own size limit.
enum class FileKind {
    Source,         // assembler sources and includes shown in the editor
    Project,        // .zpj
    GlobalSettings, // Global.ini
    ProcessorList,  // the processor list (.cfg)
    DriverSettings, // the debug driver's settings
    AdcSettings,    // Setting.ini of the ADC panes
    SegmentMap,     // .sc, the chip's display segment map
    LcdSettings,    // .lcd, the display pane's Import
    WatchList,      // the watch pane's name list
    CodeFile,       // Intel hex and ASC code files
    DebugFile,      // .cod
    MemoryImage,    // ASC memory images the memory pane imports
    BoardIndex,     // the emulator board's configuration index
    Count
};

struct FileLimit {
    FileKind kind;
    size_t maxBytes;
};

// Each limit is far above any real file of its format and far below what
// would strain memory. A format's parser keeps its own limits on counts.
inline constexpr FileLimit kFileLimits[] = {
    {FileKind::Source, 256u << 20},       // the editor keeps the text twice while converting
    {FileKind::Project, 64u << 20},       // a line per file and mark of a large project
    {FileKind::GlobalSettings, 8u << 20}, // recent lists, tool bars, help books
    {FileKind::ProcessorList, 8u << 20},  // a few hundred chips
    {FileKind::DriverSettings, 1u << 20}, // a few dozen keys
    {FileKind::AdcSettings, 1u << 20},    // a few dozen keys
    {FileKind::SegmentMap, 1u << 20},     // at most a few thousand segments
    {FileKind::LcdSettings, 4u << 20},    // a few kilobytes in practice
    {FileKind::WatchList, 1u << 20},      // names a person typed into the pane
    {FileKind::CodeFile, 64u << 20},      // hex text of the largest program memory, many times over
    {FileKind::DebugFile, 64u << 20},     // blocks of the largest program, many times over
    {FileKind::MemoryImage, 16u << 20},   // one line per byte of the largest memory space
    {FileKind::BoardIndex, 1u << 20},     // a line per chip
};

constexpr size_t MaxFileBytes(FileKind kind) {
    for (const FileLimit& limit : kFileLimits)
        if (limit.kind == kind)
            return limit.maxBytes;
    return 0;
}

// Why a file was not read.
enum class FileRefusal { None, CannotOpen, NotRegular, TooLarge, ReadFailed };

// Reads the whole file at `path` (native bytes, any separators) into
// `content`. On refusal `content` is empty, the result says why and, when
// given, `error` holds a one-line message naming the file.
FileRefusal ReadBoundedFile(std::string_view path, FileKind kind, std::string& content,
                            std::string* error = nullptr);
// The same with an explicit limit, for files that are not one of the kinds.
FileRefusal ReadFileUpTo(std::string_view path, size_t maxBytes, std::string& content,
                         std::string* error = nullptr);

} // namespace zelt
