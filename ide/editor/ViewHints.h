// The hint bits that UpdateAllDocuments broadcasts to every source view.
#pragma once

namespace zelt::ViewHint {

constexpr int kLineNumbers = 0x1;         // the line-number margin was switched
constexpr int kClearErrorMarker = 0x8;    // a build starts: drop the error-line marker
constexpr int kRestoreBreakpoints = 0x800; // after the breakpoint list dialog
constexpr int kCollectBreakpoints = 0x1000; // before the breakpoint list dialog
constexpr int kStoreMarkers = 0x1400;     // store bookmarks and breakpoints into the project
constexpr int kFontChanged = 0x4003;      // font or character set changed
constexpr int kOptionsChanged = 0x4103;   // editor options changed

} // namespace zelt::ViewHint
