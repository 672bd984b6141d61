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

// Replaces `segments` with the records of the INHX32 file. False only when
// the file cannot be opened (text::ReadFileFailed; the list is left as it
// was). Checksum errors (ChecksumError) and unknown records
// (UnsupportedRecordType) are reported; reading stops at the end-of-file
// record, a bad record or a bad address record.
bool LoadInhx32(const std::string& path, CodeSegmentList& segments, Output output);

// Replaces `segments` with the runs of the ASC file (at most 254 bytes each).
// False only when the file cannot be opened; writes no message.
bool LoadAsc(const std::string& path, CodeSegmentList& segments);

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
