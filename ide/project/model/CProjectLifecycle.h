// CProjectLifecycle: the project commands New, Open, Save and Close Project
// and the project settings step, over the project model, the processor list
// and the global settings.
//
// Ownership and threads: the project tree owns it next to its CProjectMan;
// it refers to the model, the processor list, the settings, the UI, the
// documents and the presentation without owning them. GUI thread only.
//
// How the GUI uses it: the New Project dialog checks its input with
// CheckNewProjectInput and then calls NewProject; Open Project (menu, recent
// list, command line, drop) calls OpenProject or OpenProjectWithDialog; Save
// Project calls SaveProject; Close Project and closing the main window call
// CloseProject. The settings mode of the dialog starts with
// BeginProjectSetting (which processor to select) and ends with
// ApplyProcessor. Every question and message goes through IProjectUi, the
// editors' part through IProjectDocuments and the tree's and the caption's
// through IProjectPresentation.
//
// The project folder becomes the process's current folder when a project
// is created or opened, so that the build finds its files.
#pragma once

#include "ide/project/model/CProcessorCfg.h"
#include "ide/project/model/CProjectMan.h"
#include "ide/project/model/IProjectDocuments.h"
#include "ide/project/model/IProjectPresentation.h"
#include "ide/project/model/IProjectUi.h"
#include "ide/settings/CGlobalSettings.h"

#include <string>
#include <string_view>

namespace zelt {

// Tree folders of a new project.
inline constexpr const char* kSourceFolderName = "Source File";
inline constexpr const char* kHeaderFolderName = "Header File";

class CProjectLifecycle {
public:
    // `installationDirectory` holds INC/IC/ and INC/LCD/; by default the
    // parent of the program folder.
    CProjectLifecycle(CProjectMan& project, CProcessorCfg& processors, CGlobalSettings& settings,
                      IProjectUi& ui, IProjectDocuments& documents,
                      IProjectPresentation& presentation);
    CProjectLifecycle(CProjectMan& project, CProcessorCfg& processors, CGlobalSettings& settings,
                      IProjectUi& ui, IProjectDocuments& documents,
                      IProjectPresentation& presentation, std::string installationDirectory);

    // Creates the project `name` in the folder `folder` + `name` for
    // `processor`, with the chip's include file (INC/IC/<processor>.inc, in
    // "Header File") and display file (INC/LCD/<processor>.lcd, in "Source
    // File") copied from the installation folder when they exist. Asks before
    // overwriting a project file and before closing the open project. True
    // when the new project is open.
    bool NewProject(std::string_view folder, std::string_view name, std::string_view processor);

    // Opens the project file `path`, after asking to close the open project
    // (a No answers true and changes nothing). False when the file is missing
    // (silently) or unreadable (with a message).
    bool OpenProject(std::string_view path);
    // Asks for a project file ("Open Project..."), then OpenProject; false
    // when cancelled.
    bool OpenProjectWithDialog();

    // Editors store their marks, the tree its layout, then the file is
    // written when the project changed; a failure is shown. A file that
    // held lines the reader did not understand is replaced only when the
    // user agrees, and its original is kept (CProjectMan::BackupPath).
    // True when saved or when there was nothing to save.
    bool SaveProject();

    // Closes the documents of the project (remembering which were shown),
    // saves and clears the project and empties the tree. A failed save is
    // shown. Nothing happens without an open project.
    bool CloseProject();

    // The New Project dialog's check on OK: leading blanks are removed from
    // both; returns the message to show ("No Project Name", "No Project
    // Path") or "" when the input can be used.
    static std::string CheckNewProjectInput(std::string& name, std::string& path);

    // Settings mode of the dialog: the index in the processor list of the
    // project's processor (0 when it is not listed), which is stored and
    // selected at once. -1 when the list is empty.
    int BeginProjectSetting();
    // OK in the settings mode: `processor` becomes the project's processor
    // and the selected one; the file is written at the next save.
    void ApplyProcessor(std::string_view processor);

    // The caption bar's text with a project open: its path, then " [name]"
    // of the selected processor when one is selected. "" without a project
    // (the frame then shows its title and version).
    std::string CaptionText() const;

private:
    bool ConfirmOverwrite(const std::string& projectPath);
    bool ConfirmCloseForNew();
    void EnterProjectDirectory();
    void AddChipFile(const std::string& sourceFolder, const std::string& extension,
                     const char* treeFolder);
    bool SaveOrReport();

    CProjectMan& project_;
    CProcessorCfg& processors_;
    CGlobalSettings& settings_;
    IProjectUi& ui_;
    IProjectDocuments& documents_;
    IProjectPresentation& presentation_;
    std::string installationDirectory_;
};

} // namespace zelt
