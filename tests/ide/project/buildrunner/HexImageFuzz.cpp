// Any bytes as an INHX32 file: a status, never a crash or an endless loop.
#include "ide/project/buildrunner/CodeImage.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zelt::CodeImage image;
    zelt::PrepareImage(image, 32768);
    zelt::ReadHexImageText(std::string_view(reinterpret_cast<const char*>(data), size), image);
    zelt::SummarizeCodeImage(image);
    return 0;
}
