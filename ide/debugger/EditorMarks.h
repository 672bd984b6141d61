// The current-line and trace markers of the source views, as the debug
// session sets them. The editor's view owns and draws the markers; a
// document without a view is left alone. GUI thread only.
#pragma once

namespace zelt {

class CDoc;

// Moves the current-line marker of `document` to the 0-based `line`, places
// the caret there and scrolls it into view.
void ShowCurrentLine(CDoc* document, int line);
// Adds a trace marker on `line` (continuous stepping).
void MarkTraceLine(CDoc* document, int line);
// Puts the caret on `line` and scrolls it into view (no marker).
void GotoLine(CDoc* document, int line);
// The caret's 0-based line in `document`'s view, -1 without a view.
int CaretLine(const CDoc* document);

} // namespace zelt
