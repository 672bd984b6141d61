#include "ide/project/ui/CProjectDocuments.h"

#include "ide/editor/CDoc.h"
#include "ide/editor/NativePath.h"
#include "ide/editor/ViewHints.h"

namespace zelt {

CProjectDocuments::CProjectDocuments(CProjectMan& project, const ProjectTreeHost& host)
    : project_(project), host_(host) {}

CDoc* CProjectDocuments::DocumentOf(const ProjectFile& file) const {
    return host_.findDocument ? host_.findDocument(PathFromBytes(file.Path)) : nullptr;
}

void CProjectDocuments::AttachDocument(CDoc* document) {
    // The document finds its entry by path and shows the marks the project
    // keeps for it when it takes it for the first time.
    if (document && project_.HasFile(PathBytes(document->PathName())))
        document->AttachProjectEntry();
}

CDoc* CProjectDocuments::OpenDocument(const std::string& path) {
    return host_.openDocument ? host_.openDocument(PathFromBytes(path)) : nullptr;
}

void CProjectDocuments::FollowNewFile(ProjectFile& file) {
    // A file already open in an editor belongs to the project's document from now on.
    AttachDocument(DocumentOf(file));
    if (file.Opened) {
        file.Opened = 0;
        OpenDocument(file.Path);
    }
}

void CProjectDocuments::CollectEditorMarks() {
    if (host_.updateAllDocuments)
        host_.updateAllDocuments(ViewHint::kStoreMarkers);
}

bool CProjectDocuments::IsShownInEditor(const ProjectFile& file) {
    return DocumentOf(file) != nullptr;
}

void CProjectDocuments::CloseDocument(ProjectFile& file) {
    CDoc* document = DocumentOf(file);
    if (document && host_.closeDocument)
        host_.closeDocument(document);
}

} // namespace zelt
