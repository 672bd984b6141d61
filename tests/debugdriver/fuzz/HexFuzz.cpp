// INHX32 input for both hex readers and the download block builder. The
// blocks must download exactly the records' bytes, and on a plain file (each
// line one record of hex digits, nothing after the end record) that both
// readers accept, the image and the record list must hold the same bytes.
#include "BlockProperties.h"
#include "FuzzFile.h"

#include "common/OutputColour.h"
#include "debugdriver/CFileProcess.h"
#include "debugdriver/CodeFileReaders.h"

#include <cctype>
#include <string>
#include <string_view>

namespace {

constexpr size_t kImageBytes = 0x4000;
bool sawError = false;

void RecordErrors(uint32_t colour, const char*, ...) {
    sawError = sawError || colour == zelt::OutputColour::kError;
}

// Lines of ':' and hex digits only (CR LF or LF), each as long as its count
// says, the last one an end record.
bool IsPlainInhx32(std::string_view text) {
    bool ended = false;
    while (!text.empty()) {
        if (ended)
            return false;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() < 11 || line[0] != ':' || line.size() % 2 == 0)
            return false;
        for (char c : line.substr(1))
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return false;
        const size_t count = std::stoul(std::string(line.substr(1, 2)), nullptr, 16);
        if (line.size() != 11 + 2 * count)
            return false; // a record cut short or too long
        ended = line.substr(7, 2) == "01";
    }
    return ended;
}

void CheckReadersAgree(const CodeSegmentList& segments, const HexImage& image) {
    const std::map<uint64_t, uint8_t> expected = ExpectedBytes(segments);
    for (const auto& [address, byte] : expected)
        if (address >= image.bytes.size())
            FailProperty("a record byte the image reader left out", address);
    for (size_t address = 0; address < image.bytes.size(); ++address) {
        const auto it = expected.find(address);
        const uint8_t byte = it == expected.end() ? 0xFF : it->second;
        if (image.bytes[address] != byte)
            FailProperty("the image and the record list hold different bytes", address);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFile file(data, size);
    if (!file.Ok())
        return 0;
    CodeSegmentList segments, blocks;
    sawError = false;
    const bool listed = driver::LoadInhx32(file.Path(), segments, RecordErrors);
    driver::BuildDownloadBlocks(segments, blocks);
    CheckDownloadBlocks(segments, blocks);
    CFileProcess process;
    HexImage image;
    process.PrepareImage(image, kImageBytes);
    process.ReadHexImage(file.Path(), image);
    const bool imaged = image.status == kHexLoaded || image.status == kHexFirstWordUsed;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (listed && !sawError && imaged && IsPlainInhx32(text))
        CheckReadersAgree(segments, image);

    // A whole file is refused with its reason and nothing kept, or read
    // without a word into the bytes the lenient reading gives.
    CodeSegmentList whole;
    sawError = false;
    if (driver::LoadInhx32(file.Path(), whole, RecordErrors, driver::CodeFileRule::Whole)) {
        if (sawError)
            FailProperty("a whole file read with an error message", 0);
        if (ExpectedBytes(whole) != ExpectedBytes(segments))
            FailProperty("the whole and the lenient reading hold different bytes", 0);
    } else if (listed && (!whole.empty() || !sawError)) {
        FailProperty("a file refused without its reason or with bytes kept", 0);
    }
    return 0;
}
