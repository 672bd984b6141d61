// ASC input for the ASC reader and the download block builder.
#include "FuzzFile.h"

#include "debugdriver/CodeFileReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFile file(data, size);
    if (!file.Ok())
        return 0;
    CodeSegmentList segments, blocks;
    driver::LoadAsc(file.Path(), segments);
    driver::BuildDownloadBlocks(segments, blocks);
    return 0;
}
