// The texts of the status bar's checksum and code panes after a build.
#pragma once

#include "ide/project/buildrunner/CodeImage.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zelt {

struct StatusPaneTexts {
    std::string checksum; // "Checksum=..."
    std::string code;     // "Code=..."
};

// "Checksum=%d(0x%04X)" and "Code=%d(0x%04X)%d.%d%%" from a summarised image;
// the percentage is last × 1000 / romEnd (the End of the selected processor's
// first RomRange). Without a processor, or with an End of 0, the code pane
// shows the figure without a percentage.
StatusPaneTexts SummaryPaneTexts(const CodeImage& image, std::optional<uint32_t> romEnd);

// "Checksum=超时" / "Code=超时": the hex file could not be opened.
StatusPaneTexts TimeoutPaneTexts();

// "Checksum=Fail" / "Code=Fail": the hex file could not be read or summarised.
StatusPaneTexts FailPaneTexts();

} // namespace zelt
