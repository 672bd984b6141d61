// Readers of the code files that go into target program memory, and the
// block builder that prepares downloads.
//
// INHX32 (Intel HEX with extended linear addresses) and ASC (one hex value
// per line, "@address" lines) are read with the shared readers of
// common/formats into a code segment list owned by the caller; the rules for
// records and addresses below are the driver's. Messages go through `output` (0x000000 progress,
// 0x0000FF errors). Addresses are program byte addresses. Not thread-safe per list.
#pragma once

#include "common/formats/IntelHexReader.h"
#include "debugdriver/CFileProcess.h"
#include "debugdriver/interface/DebugRecords.h"

#include <string>

namespace driver {

// Longest data field read from one INHX32 record (the count field's range).
constexpr size_t kMaxRecordBytes = zelt::formats::kMaxHexRecordBytes;

// How much of a code file must be sound for it to be used. The debug targets
// take what can be read (a wrong checksum is reported, the record kept);
// a one-time part must not be burnt from a file that is not whole.
enum class CodeFileRule { Lenient, Whole };

// Replaces `segments` with the records of the INHX32 file. Lenient: false
// only when the file cannot be opened (text::ReadFileFailed; the list is left
// as it was); checksum errors (ChecksumError) and bad records
// (UnsupportedRecordType) are reported and reading stops at the end-of-file
// record, a bad record or a bad address record. Whole: every record up to the
// end-of-file record must be well formed with its checksum right; the first
// fault is reported, the list emptied and false returned.
bool LoadInhx32(const std::string& path, CodeSegmentList& segments, Output output,
                CodeFileRule rule = CodeFileRule::Lenient);

// Replaces `segments` with the runs of the ASC file (at most 254 bytes each).
// Lenient: false only when the file cannot be opened; writes no message.
// Whole: a line that is not one hexadecimal number (a byte for data lines) is
// reported (UnsupportedRecordType), the list emptied and false returned.
bool LoadAsc(const std::string& path, CodeSegmentList& segments,
             CodeFileRule rule = CodeFileRule::Lenient, Output output = nullptr);

// The number of code bytes the segments hold.
size_t CountCodeBytes(const CodeSegmentList& segments);

// Ascending blocks of at most 255 contiguous bytes; a gap always ends a
// block and where segments overlap the later one wins.
void BuildDownloadBlocks(const CodeSegmentList& source, CodeSegmentList& destination);

void FreeSegments(CodeSegmentList& segments);

// Prepares `image` with `size` bytes and reads the INHX32 file `path` into
// it, with the messages text::LoadingHexFile to WriteProtected. True for a
// loaded image (status 0 or 5).
bool LoadHexImage(const CFileProcess& process, HexImage& image, size_t size,
                  const std::string& path, Output output);

} // namespace driver
