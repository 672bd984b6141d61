/*
 * Turns a summarised image into the checksum and code pane texts, with fixed texts for a hex file
 * that could not be opened or read.
 */
#include "ide/project/buildrunner/StatusPaneTexts.h"

#include "common/TextUtil.h"

namespace zelt {

StatusPaneTexts SummaryPaneTexts(const CodeImage& image, std::optional<uint32_t> romEnd) {
    StatusPaneTexts texts;
    texts.checksum = Format("Checksum=%d(0x%04X)", image.checksum, image.checksum);
    texts.code = Format("Code=%d(0x%04X)", image.last, image.last);
    if (romEnd && *romEnd != 0) {
        // Whole permille, then split into percent and tenth: last 512 with romEnd 4096 gives 125,
        // shown as "Code=512(0x0200)12.5%".
        const uint32_t permille = static_cast<uint32_t>(image.last) * 1000u / *romEnd;
        texts.code += Format("%u.%u%%", permille / 10, permille % 10);
    }
    return texts;
}

StatusPaneTexts TimeoutPaneTexts() {
    return {"Checksum=超时", "Code=超时"};
}

StatusPaneTexts FailPaneTexts() {
    return {"Checksum=Fail", "Code=Fail"};
}

} // namespace zelt
