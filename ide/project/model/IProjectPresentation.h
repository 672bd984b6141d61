// IProjectPresentation: what the project lifecycle (CProjectLifecycle)
// tells the side that shows the project: the tree of folders and files and
// the caption bar.
//
// The project tree implements it over its item model; tests implement it
// with a record of calls. The model itself holds no pointer into the tree.
// Every call comes on the GUI thread, from inside a lifecycle operation.
#pragma once

#include <string>

namespace zelt {

struct ProjectFile;

class IProjectPresentation {
public:
    virtual ~IProjectPresentation() = default;

    // The tree writes every file's FileSequence and gives the project its
    // tree order (CProjectMan::ReplaceFileOrder).
    virtual void StoreTreeLayout() = 0;
    // The tree is rebuilt from the project (emptied without one); files
    // whose Opened is set are opened in editors while it is rebuilt.
    virtual void RebuildTree() = 0;
    // A folder of that name is added below the root (NewProject).
    virtual void AddTreeFolder(const std::string& name) = 0;
    // An entry already in the project is shown, in the folder its
    // FileSequence names.
    virtual void AddFileToTree(ProjectFile& file) = 0;
    virtual void ExpandTree() = 0;
    // The caption bar shows the project (CProjectLifecycle::CaptionText).
    virtual void UpdateCaption() = 0;
};

} // namespace zelt
