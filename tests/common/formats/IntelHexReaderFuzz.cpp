// Any bytes through the shared INHX32 reader in each syntax and through the
// image reader: never a crash or a hang, and every record names a line of the
// text that holds its start.
#include "common/formats/HexImage.h"
#include "common/formats/IntelHexReader.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using namespace zelt::formats;

// Prints the broken property and aborts, so the fuzzer keeps the input as a crash.
[[noreturn]] void Fail(const char* what, size_t line) {
    std::fprintf(stderr, "property broken: %s (line %zu)\n", what, line);
    std::abort();
}

// Line numbers start at 1. If the text has fewer lines, the result is empty; for example,
// LineOf("a\nb", 2) gives "b".
std::string_view LineOf(std::string_view text, size_t line) {
    for (size_t n = 1; n < line; ++n) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return {};
        text.remove_prefix(end + 1);
    }
    return text.substr(0, text.find('\n'));
}

// The properties: ordinals run 1, 2, 3 and so on; line numbers never go back; outside LooseLines a
// record's start line holds ':'; and only Strict may refuse input.
void CheckSyntax(std::string_view text, HexSyntax syntax) {
    IntelHexReader reader(text, syntax);
    HexRecord record;
    size_t lastLine = 0, ordinal = 0;
    while (reader.Next(record)) {
        if (record.ordinal != ++ordinal)
            Fail("records out of order", record.line);
        if (record.line == 0 || record.line < lastLine)
            Fail("a line number that goes back", record.line);
        // LooseLines accepts records without a leading ':', so its lines are not checked for one.
        if (syntax != HexSyntax::LooseLines &&
            LineOf(text, record.line).find(':') == std::string_view::npos)
            Fail("a record on a line without ':'", record.line);
        lastLine = record.line;
    }
    if (syntax != HexSyntax::Strict && !reader.Error().empty())
        Fail("a loose syntax refused", lastLine);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (HexSyntax syntax : {HexSyntax::Strict, HexSyntax::LooseLines, HexSyntax::LooseStream})
        CheckSyntax(text, syntax);
    HexImage image;
    PrepareHexImage(image, 0x4000);
    ReadHexImageText(text, image);
    // The image must keep the size it was prepared with, and its status must not lie above
    // kHexFirstWordUsed.
    if (image.bytes.size() != 0x4000 || image.status > kHexFirstWordUsed)
        Fail("the image changed size or has no status", 0);
    return 0;
}
