#include "ide/project/ui/ProjectCommands.h"

#include "ide/project/ui/CProjectTree.h"

#include <QApplication>
#include <QStyle>

namespace zelt {

CommandTable ProjectCommands(ProjectCommandHost host) {
    CProjectTree* tree = host.tree;
    using Selection = CProjectTree::Selection;
    const auto projectOpen = [tree] { return tree->Project().IsOpen(); };
    const auto fileOrFolder = [tree] {
        const Selection selection = tree->SelectedKind();
        return selection == Selection::File || selection == Selection::Folder;
    };
    const auto folder = [tree] { return tree->SelectedKind() == Selection::Folder; };

    return {
        {CommandId::NewProject,
         QT_TRANSLATE_NOOP("CFrm", "New Project(&N)..."),
         "",
         CommandIcon("new-project"),
         [tree] { tree->OnNewProject(); },
         {},
         {}},
        {CommandId::OpenProject,
         QT_TRANSLATE_NOOP("CFrm", "Open Project(&P)..."),
         "",
         CommandIcon("open-project"),
         [tree] { tree->Lifecycle().OpenProjectWithDialog(); },
         {},
         {}},
        {CommandId::ProjectSetting,
         QT_TRANSLATE_NOOP("CFrm", "Project Setting(&T)..."),
         "",
         {},
         [tree] { tree->OnProjectSetting(); },
         projectOpen,
         {}},
        {CommandId::SaveProject,
         QT_TRANSLATE_NOOP("CFrm", "Save Project(&S)"),
         "",
         CommandIcon("save-project"),
         [tree] { tree->Lifecycle().SaveProject(); },
         projectOpen,
         {}},
        {CommandId::CloseProject,
         QT_TRANSLATE_NOOP("CFrm", "Close Project(&C)"),
         "",
         {},
         [tree, endDebugging = host.endDebugging] {
             if (endDebugging && !endDebugging())
                 return;
             tree->Lifecycle().CloseProject();
         },
         projectOpen,
         {}},
        {CommandId::AddFiles,
         QT_TRANSLATE_NOOP("CFrm", "Add Files(&A)..."),
         "",
         {},
         [tree] { tree->OnAddFiles(); },
         projectOpen,
         {}},
        {CommandId::OpenFile,
         QT_TRANSLATE_NOOP("CFrm", "Open File(&O)..."),
         "",
         {},
         [tree] { tree->OnOpenFile(); },
         fileOrFolder,
         {}},
        {CommandId::RemoveFile,
         QT_TRANSLATE_NOOP("CFrm", "Remove File(&R)"),
         "",
         {},
         [tree] { tree->OnRemoveFile(); },
         fileOrFolder,
         {}},
        {CommandId::SetActive,
         QT_TRANSLATE_NOOP("CFrm", "Set Active(&M)"),
         "Ctrl+M",
         {},
         [tree] { tree->OnSetActive(); },
         [=] { return projectOpen() && fileOrFolder(); },
         {}},
        {CommandId::FileProperty,
         QT_TRANSLATE_NOOP("CFrm", "File Property(&I)..."),
         "",
         {},
         [tree] { tree->OnFileProperty(); },
         [tree] { return tree->SelectedKind() != Selection::None; },
         {}},
        {CommandId::ShellOpen,
         QT_TRANSLATE_NOOP("CFrm", "Shell Open(&H)"),
         "",
         {},
         [tree] { tree->OnShellOpen(); },
         fileOrFolder,
         {}},
        // The desktop's own folder picture, as the file manager it opens shows.
        {CommandId::BrowseProject,
         QT_TRANSLATE_NOOP("CFrm", "Browse Project(&W)"),
         "",
         QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon),
         [tree] { tree->OnBrowseProject(); },
         projectOpen,
         {}},
        {CommandId::AddFolder,
         QT_TRANSLATE_NOOP("CFrm", "Add Folder"),
         "",
         {},
         [tree] { tree->OnAddFolder(); },
         projectOpen,
         {}},
        {CommandId::RemoveFolder,
         QT_TRANSLATE_NOOP("CFrm", "Remove Folder"),
         "",
         {},
         [tree] { tree->OnRemoveFolder(); },
         folder,
         {}},
        {CommandId::RenameFolder,
         QT_TRANSLATE_NOOP("CFrm", "Folder Rename"),
         "",
         {},
         [tree] { tree->OnRenameFolder(); },
         folder,
         {}},
    };
}

} // namespace zelt
