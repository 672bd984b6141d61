// INHX32 input for both hex readers and the download block builder.
#include "FuzzFile.h"

#include "debugdriver/CFileProcess.h"
#include "debugdriver/CodeFileReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFile file(data, size);
    if (!file.Ok())
        return 0;
    CodeSegmentList segments, blocks;
    driver::LoadInhx32(file.Path(), segments, IgnoreOutput);
    driver::BuildDownloadBlocks(segments, blocks);
    CFileProcess process;
    HexImage image;
    process.PrepareImage(image, 0x4000);
    process.ReadHexImage(file.Path(), image);
    return 0;
}
