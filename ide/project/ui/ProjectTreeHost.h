// ProjectTreeHost: what the project tree needs from the main frame: its
// documents and its caption. The frame fills it in; an unset hook answers as
// if there were no document (the tests use the tree so). GUI thread only.
#pragma once

#include <QString>

#include <functional>

namespace zelt {

class CDoc;

struct ProjectTreeHost {
    std::function<CDoc*(const QString& path)> openDocument;
    std::function<CDoc*(const QString& path)> findDocument; // the open document, or null
    std::function<void(CDoc* document)> closeDocument;      // asks to save when modified
    std::function<void(int hint)> updateAllDocuments;
    std::function<void()> updateCaption;
};

} // namespace zelt
