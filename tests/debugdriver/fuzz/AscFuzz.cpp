// ASC input for the ASC reader and the download block builder: runs of at
// most 254 bytes, and blocks that download exactly those bytes.
#include "BlockProperties.h"
#include "FuzzFile.h"

#include "debugdriver/CodeFileReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFile file(data, size);
    if (!file.Ok())
        return 0;
    CodeSegmentList segments, blocks;
    if (!driver::LoadAsc(file.Path(), segments))
        return 0;
    for (const CodeSegment& segment : segments)
        if (segment.bytes.size() > 254)
            FailProperty("an ASC run of more than 254 bytes", segment.start);
    driver::BuildDownloadBlocks(segments, blocks);
    CheckDownloadBlocks(segments, blocks);
    // A file read whole holds what the lenient reading holds.
    CodeSegmentList whole;
    if (driver::LoadAsc(file.Path(), whole, driver::CodeFileRule::Whole) &&
        ExpectedBytes(whole) != ExpectedBytes(segments))
        FailProperty("the whole and the lenient reading hold different bytes", 0);
    return 0;
}
