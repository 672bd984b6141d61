// Debug information files for the .cod reader and its lookups.
#include "FuzzFile.h"

#include "debugdriver/interface/CCOD.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFile file(data, size);
    if (!file.Ok())
        return 0;
    CCOD cod;
    if (cod.Load(file.Path()) && !cod.FileNames().empty()) {
        LINE_ADDR record;
        cod.FindLine(cod.FileNames().front(), 0, record);
        cod.RecordAt(0);
    }
    cod.Clear();
    return 0;
}
