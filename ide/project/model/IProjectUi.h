// IProjectUi: what the project lifecycle (CProjectLifecycle) needs from the
// user interface: questions, messages, a file chooser, and the project
// tree's and the editors' part in opening, saving and closing a project.
//
// The project tree implements it with message boxes, a file dialog, its tree
// and the open documents; tests implement it with scripted answers. Every
// call comes on the GUI thread, from inside a lifecycle operation.
#pragma once

#include <string>

namespace zelt {

struct ProjectFile;

class IProjectUi {
public:
    enum class Icon { Information, Warning, Question, Error };

    virtual ~IProjectUi() = default;

    // A Yes/No question; true for Yes.
    virtual bool AskYesNo(const std::string& text, Icon icon) = 0;
    // A message with an OK button; `caption` empty means the program's title.
    virtual void ShowMessage(const std::string& text, const std::string& caption, Icon icon) = 0;
    // A file-open dialog with a title and a filter in the form
    // "Description|*.ext|"; the chosen path, or "" when cancelled.
    virtual std::string ChooseOpenFile(const std::string& title, const std::string& filter) = 0;

    // Editors of project files store their bookmarks, breakpoints and
    // scroll line into their ProjectFile (view hint 0x1400).
    virtual void CollectEditorMarks() = 0;
    // The tree writes every file's FileSequence and gives the project its
    // tree order (CProjectMan::ReplaceFileOrder).
    virtual void StoreTreeLayout() = 0;
    // True when an editor shows `file`.
    virtual bool IsShownInEditor(const ProjectFile& file) = 0;
    // The document of `file` saves itself when modified (its own question)
    // and closes; it stores its marks into `file` before it goes.
    virtual void CloseDocument(ProjectFile& file) = 0;

    // The tree is rebuilt from the project (emptied without one); files
    // whose Opened is set are opened in editors while it is rebuilt.
    virtual void RebuildTree() = 0;
    // A folder of that name is added below the root (NewProject).
    virtual void AddTreeFolder(const std::string& name) = 0;
    // An entry already in the project gets its tree item, in the folder its
    // FileSequence names.
    virtual void AddFileToTree(ProjectFile& file) = 0;
    virtual void ExpandTree() = 0;
    // The caption bar shows the project (CProjectLifecycle::CaptionText).
    virtual void UpdateCaption() = 0;
};

} // namespace zelt
