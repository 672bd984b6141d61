// Any bytes as an INHX32 file: a status, never a crash or an endless loop.
// Where the command-line runner's strict reader and this one both accept a
// file that stays below the image's limit, both must hold the same bytes.
#include "ide/project/buildrunner/CodeImage.h"
#include "tools/runner/CIntelHexImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>

namespace {

constexpr size_t kImageBytes = 32768;

[[noreturn]] void Fail(const char* what, uint64_t address) {
    std::fprintf(stderr, "property broken: %s at 0x%llx\n", what,
                 static_cast<unsigned long long>(address));
    std::abort();
}

void CheckAgreesWithTheRunnersReader(std::string_view text, const zelt::CodeImage& image) {
    // This reader goes on past the end record and the runner's does not:
    // only files that end there are compared.
    const size_t end = text.find(":00000001FF");
    if (end == std::string_view::npos || text.find(':', end + 1) != std::string_view::npos)
        return;
    // Any end record, whatever its length and address, stops the runner's
    // reader; only a file whose first one is that last line is compared.
    for (size_t mark = text.find(':'); mark < end; mark = text.find(':', mark + 1))
        if (text.substr(mark + 7, 2) == "01")
            return;
    pemsim_run::CIntelHexImage strict;
    if (!strict.Parse(text))
        return;
    std::map<uint64_t, uint8_t> expected; // a later record wins
    for (const auto& segment : strict.Segments())
        for (size_t i = 0; i < segment.bytes.size(); ++i)
            expected[uint64_t(segment.address) + i] = segment.bytes[i];
    if (!expected.empty() && expected.rbegin()->first >= kImageBytes)
        return; // beyond the image: this reader refuses or folds such files by design
    for (size_t address = 0; address < image.bytes.size(); ++address) {
        const auto it = expected.find(address);
        if (image.bytes[address] != (it == expected.end() ? 0xFF : it->second))
            Fail("the two hex readers hold different bytes", address);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zelt::CodeImage image;
    zelt::PrepareImage(image, kImageBytes);
    zelt::ReadHexImageText(text, image);
    if (image.status == zelt::kHexLoaded || image.status == zelt::kHexFirstWordUsed)
        CheckAgreesWithTheRunnersReader(text, image);
    zelt::SummarizeCodeImage(image);
    return 0;
}
