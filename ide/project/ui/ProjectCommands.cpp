/*
 * Builds the command table for the project menu and the files pane. Each entry pairs an id with
 * translatable text, an optional icon, a handler that calls into the project tree and often an
 * enabled predicate. The predicates ask the tree about the open project and the current selection
 * each time they run, so they follow later changes. Every lambda holds its own copy of the tree
 * pointer, so the table keeps no reference to the host struct after it returns.
 */
#include "ide/project/ui/ProjectCommands.h"

#include "ide/project/ui/CProjectTree.h"

#include <QApplication>
#include <QStyle>

namespace zelt {

// host.tree must not be null: every handler and predicate dereferences it, though only when it
// runs, not while the table is built.
CommandTable ProjectCommands(ProjectCommandHost host) {
    CProjectTree* tree = host.tree;
    using Selection = CProjectTree::Selection;
    // Asked anew on each call, so the commands it guards follow the project opening and closing.
    const auto projectOpen = [tree] { return tree->Project().IsOpen(); };
    // Enabled for a selected file or folder; any other selection kind, including None, disables
    // the command.
    const auto fileOrFolder = [tree] {
        const Selection selection = tree->SelectedKind();
        return selection == Selection::File || selection == Selection::Folder;
    };
    // Folder commands need a folder itself selected, not a file.
    const auto folder = [tree] { return tree->SelectedKind() == Selection::Folder; };

    // Set Active's [=] lambda copies projectOpen and fileOrFolder by value, and each copy carries
    // its own tree pointer.
    return {
        {.id = CommandId::NewProject,
         .text = QT_TRANSLATE_NOOP("CFrm", "New Project(&N)..."),
         .icon = CommandIcon("new-project"),
         .handler = [tree] { tree->OnNewProject(); }},
        {.id = CommandId::OpenProject,
         .text = QT_TRANSLATE_NOOP("CFrm", "Open Project(&P)..."),
         .icon = CommandIcon("open-project"),
         .handler = [tree] { tree->Lifecycle().OpenProjectWithDialog(); }},
        {.id = CommandId::ProjectSetting,
         .text = QT_TRANSLATE_NOOP("CFrm", "Project Setting(&T)..."),
         .handler = [tree] { tree->OnProjectSetting(); },
         .enabled = projectOpen},
        {.id = CommandId::SaveProject,
         .text = QT_TRANSLATE_NOOP("CFrm", "Save Project(&S)"),
         .icon = CommandIcon("save-project"),
         .handler = [tree] { tree->Lifecycle().SaveProject(); },
         .enabled = projectOpen},
        {.id = CommandId::CloseProject,
         .text = QT_TRANSLATE_NOOP("CFrm", "Close Project(&C)"),
         .handler =
             [tree, endDebugging = host.endDebugging] {
                 // An unset endDebugging closes at once; a set one that returns false leaves the
                 // project open and does nothing further.
                 if (endDebugging && !endDebugging())
                     return;
                 // Reached after endDebugging agreed, or when the host gave none.
                 tree->Lifecycle().CloseProject();
             },
         .enabled = projectOpen},
        {.id = CommandId::AddFiles,
         .text = QT_TRANSLATE_NOOP("CFrm", "Add Files(&A)..."),
         .handler = [tree] { tree->OnAddFiles(); },
         .enabled = projectOpen},
        {.id = CommandId::OpenFile,
         .text = QT_TRANSLATE_NOOP("CFrm", "Open File(&O)..."),
         .handler = [tree] { tree->OnOpenFile(); },
         .enabled = fileOrFolder},
        {.id = CommandId::RemoveFile,
         .text = QT_TRANSLATE_NOOP("CFrm", "Remove File(&R)"),
         .handler = [tree] { tree->OnRemoveFile(); },
         .enabled = fileOrFolder},
        {.id = CommandId::SetActive,
         .text = QT_TRANSLATE_NOOP("CFrm", "Set Active(&M)"),
         .shortcuts = "Ctrl+M",
         .handler = [tree] { tree->OnSetActive(); },
         .enabled = [=] { return projectOpen() && fileOrFolder(); }},
        {.id = CommandId::FileProperty,
         .text = QT_TRANSLATE_NOOP("CFrm", "File Property(&I)..."),
         .handler = [tree] { tree->OnFileProperty(); },
         .enabled = [tree] { return tree->SelectedKind() != Selection::None; }},
        {.id = CommandId::ShellOpen,
         .text = QT_TRANSLATE_NOOP("CFrm", "Shell Open(&H)"),
         .handler = [tree] { tree->OnShellOpen(); },
         .enabled = fileOrFolder},
        // The desktop's own folder picture, as the file manager it opens shows.
        {.id = CommandId::BrowseProject,
         .text = QT_TRANSLATE_NOOP("CFrm", "Browse Project(&W)"),
         .icon = DeferredIcon(
             [] { return QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon); }),
         .handler = [tree] { tree->OnBrowseProject(); },
         .enabled = projectOpen},
        {.id = CommandId::AddFolder,
         .text = QT_TRANSLATE_NOOP("CFrm", "Add Folder"),
         .handler = [tree] { tree->OnAddFolder(); },
         .enabled = projectOpen},
        {.id = CommandId::RemoveFolder,
         .text = QT_TRANSLATE_NOOP("CFrm", "Remove Folder"),
         .handler = [tree] { tree->OnRemoveFolder(); },
         .enabled = folder},
        {.id = CommandId::RenameFolder,
         .text = QT_TRANSLATE_NOOP("CFrm", "Folder Rename"),
         .handler = [tree] { tree->OnRenameFolder(); },
         .enabled = folder},
    };
}

} // namespace zelt
