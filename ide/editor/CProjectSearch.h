// Global Search and Function Jump: whole-word searches without regard to
// case over the current document and the project's files. Open documents are
// searched in their views; a file without one is read from disk in the way
// CDoc reads it (so hit positions are the positions it will have once open)
// instead of being opened and closed again. GUI thread only.
#pragma once

#include <QString>

namespace zelt {

class CSView;

class CProjectSearch {
public:
    // Fills the Search Result tab: the origin row, then one row per hit.
    static void GlobalSearch(CSView* origin, const QString& text);
    // Looks for `text` + ":"; true when found and selected.
    static bool FunctionJump(CSView* origin, const QString& text);
};

} // namespace zelt
