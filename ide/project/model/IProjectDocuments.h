// IProjectDocuments: the open documents' part in saving and closing a
// project, for the project lifecycle (CProjectLifecycle).
//
// Implemented by whoever owns the documents (the project tree passes the
// calls to the frame's editors); tests implement it with a record of calls.
// The project holds no pointer to a document: documents are found by the
// file's path. Every call comes on the GUI thread, from inside a lifecycle
// operation.
#pragma once

namespace zelt {

struct ProjectFile;

class IProjectDocuments {
public:
    virtual ~IProjectDocuments() = default;

    // Editors of project files store their bookmarks, breakpoints and
    // scroll line into their ProjectFile (view hint 0x1400).
    virtual void CollectEditorMarks() = 0;
    // True when an editor shows `file`.
    virtual bool IsShownInEditor(const ProjectFile& file) = 0;
    // The open document of `file`, if there is one, saves itself when
    // modified (its own question) and closes; it stores its marks into
    // `file` before it goes. Nothing happens when `file` is not open.
    virtual void CloseDocument(ProjectFile& file) = 0;
};

} // namespace zelt
