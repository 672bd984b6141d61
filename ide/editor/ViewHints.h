// The hint bits that UpdateAllDocuments broadcasts to every source view. A
// combined value acts bit by bit, in the order of kHintOrder.
#pragma once

namespace zelt::ViewHint {

constexpr int kLineNumbers = 0x1;             // margin 0 follows ViewLineNumber
constexpr int kMarkerMargin = 0x2;            // margin 1 back to its width
constexpr int kClearTraceMarkers = 0x4;       // continuous stepping starts again
constexpr int kClearErrorMarker = 0x8;        // a build starts: drop the error-line marker
constexpr int kClearCurrentLine = 0x10;       // the target runs: no current line
constexpr int kClearCodeLineMarkers = 0x20;   // the session ends
constexpr int kRefreshCodeLineMarkers = 0x40; // ask the session which lines on screen hold code
constexpr int kRemoveBreakpoints = 0x80;      // the document's breakpoints leave the model
constexpr int kDisableBreakpoints = 0x100;  // the document's breakpoints are disabled in the model
constexpr int kRestoreScrollLine = 0x200;   // go to the project entry's ScrollLine
constexpr int kStoreScrollLine = 0x400;     // remember the first visible line in the entry
constexpr int kRestoreBreakpoints = 0x800;  // bookmarks from the entry; breakpoints drawn anew
constexpr int kCollectBreakpoints = 0x1000; // the entry's bookmarks from the markers
constexpr int kRemoveAllMarks = 0x2000;     // as kRemoveBreakpoints, and every bookmark too
constexpr int kTabWidth = 0x4000;           // tab width follows EditorTabSize

constexpr int kStoreMarkers = 0x1400;  // project save, document close, before reload or Save As
constexpr int kRestoreMarkers = 0xA00; // after open or Save As
constexpr int kFontChanged = 0x4003;   // font, character set or tab settings changed
// Editor options changed. Breakpoints are no option: the options keep them
// as they are (kDisableBreakpoints stays for whoever means to disable them).
constexpr int kOptionsChanged = 0x4003;

// The order in which a view acts on the bits of one hint.
constexpr int kHintOrder[] = {
    kLineNumbers,          kTabWidth,
    kMarkerMargin,         kDisableBreakpoints,
    kRemoveBreakpoints,    kClearTraceMarkers,
    kClearErrorMarker,     kClearCurrentLine,
    kClearCodeLineMarkers, kRefreshCodeLineMarkers,
    kCollectBreakpoints,   kRestoreBreakpoints,
    kRemoveAllMarks,       kStoreScrollLine,
    kRestoreScrollLine,
};

} // namespace zelt::ViewHint
