// The editor preferences a view applies, copied from the global settings by
// the shell before it broadcasts a view hint. GUI thread only.
#pragma once

#include <QString>

namespace zelt {

struct CEditorOptions {
    bool lineNumbers = true;
    int tabSize = 4;        // columns, 1 to 12
    QString fontFace;       // empty: the component's own font
    int fontSize = 0;       // points; 0 or less: the component's own size
    int characterSet = 0;   // 0 the double-byte code page (GBK), 1 UTF-8
    int autoReloadFile = 0; // non-zero: a file changed on disk is read again without asking

    static CEditorOptions& Current();
};

} // namespace zelt
