// EditorHost: what the source views need of the main frame, the project and
// the output pane, without the editor depending on them.
//
// The main frame installs the hooks once it has built its panes; the views
// call them on the GUI thread only. An unset hook answers as if there were no
// project, no other document and no output pane, so that a view also works
// on its own (the tests use it so, and with the real frame).
#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

namespace zelt {

class CBreakpointModel;
class CDoc;
struct ProjectFile;

struct EditorHost {
    // The project's file entries in list order; empty without a project.
    std::function<std::vector<ProjectFile*>()> projectFiles;
    // The project entry of a path (the project's own comparison), or null.
    std::function<ProjectFile*(const QString& path)> findProjectFile;
    // The one breakpoint model (the project's), which the views draw.
    std::function<CBreakpointModel*()> breakpoints;
    // Every open document, in tab order.
    std::function<QList<CDoc*>()> openDocuments;
    // Opens a file as a document, or activates it when it is open; null on failure.
    std::function<CDoc*(const QString& path)> openDocument;
    std::function<void(CDoc* document)> activateDocument;
    // Save All; false when a document could not be saved.
    std::function<bool()> saveAll;
    // The Search Result tab of the output pane.
    std::function<void()> clearSearchResults;
    std::function<void(const QString& row, int start, int end)> addSearchResult;
    std::function<void(bool enabled)> setSearchResultsUpdating;
    std::function<void(const QString& path)> addRecentFile;
    // The view's context menu at a global position ("Edit", or "Edit-Debug"
    // while a debug session is open).
    std::function<void(const QPoint& globalPos, bool debugSession)> showContextMenu;

    static EditorHost& Current() {
        static EditorHost host;
        return host;
    }
};

} // namespace zelt
