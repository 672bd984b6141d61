// CProjectDocuments: the frame's documents as the project sees them. It
// implements the lifecycle's IProjectDocuments over the frame's hooks and
// links documents with project entries by path: the project holds no pointer
// to a document.
//
// Ownership and threads: a member of the project tree; it refers to the
// project and to the host hooks the tree keeps. GUI thread only.
#pragma once

#include "ide/project/model/CProjectMan.h"
#include "ide/project/model/IProjectDocuments.h"
#include "ide/project/ui/ProjectTreeHost.h"

namespace zelt {

class CProjectDocuments : public IProjectDocuments {
public:
    CProjectDocuments(CProjectMan& project, const ProjectTreeHost& host);

    // The open document of `file`, or null.
    CDoc* DocumentOf(const ProjectFile& file) const;
    // A document of a file in the project takes the project's marks.
    void AttachDocument(CDoc* document);
    // Opens `path` in an editor (or activates it); null when it cannot.
    CDoc* OpenDocument(const std::string& path);
    // A file that joined the tree: its open document takes its entry, and a
    // file that was open when the project was closed (Opened) opens again.
    void FollowNewFile(ProjectFile& file);

    // IProjectDocuments
    void CollectEditorMarks() override;
    bool IsShownInEditor(const ProjectFile& file) override;
    void CloseDocument(ProjectFile& file) override;

private:
    CProjectMan& project_;
    const ProjectTreeHost& host_;
};

} // namespace zelt
