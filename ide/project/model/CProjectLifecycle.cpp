/*
 * Drives creating, opening, saving and closing a project, asking the user through IProjectUi and
 * keeping tree, caption, editors, processor selection and recent list in step with CProjectMan.
 * Every save goes through SaveOrReport, which writes only when there are unsaved changes and
 * reports its own failures. Opening or creating while a project is open first stores the tree
 * layout and closes the old project with its editors.
 */
#include "CProjectLifecycle.h"

#include "common/Paths.h"
#include "common/settings/SettingsText.h"
#include "common/StringTable.h"
#include "common/TextUtil.h"

#include <unistd.h>

namespace zelt {
namespace {

// Numbered texts are formats with "%s" fields only; each is filled in order.
std::string FillText(int id, std::initializer_list<std::string_view> values) {
    // A "%s" with no value left is dropped and surplus values are ignored; every other character,
    // a lone "%" too, is copied. Example: "Cannot create %s" with {"C:/w/"} gives "Cannot create
    // C:/w/".
    std::string_view format = LoadText(id);
    std::string out;
    auto value = values.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            if (value != values.end())
                out += *value++;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

// Adds one "/" unless the converted text already ends in one; an empty folder stays empty.
std::string WithSeparator(std::string_view folder) {
    std::string result = ToNativeSeparators(folder);
    if (!result.empty() && result.back() != '/')
        result += '/';
    return result;
}

bool CopyFile(const std::string& source, const std::string& target) {
    std::string content;
    // The target is written only after the whole source has been read.
    return ReadWholeFile(source, content) && WriteFileAtomically(target, content);
}

} // namespace

CProjectLifecycle::CProjectLifecycle(CProjectMan& project, CProcessorCfg& processors,
                                     CGlobalSettings& settings, IProjectUi& ui,
                                     IProjectDocuments& documents,
                                     IProjectPresentation& presentation)
    : CProjectLifecycle(project, processors, settings, ui, documents, presentation,
                        InstallationDirectory()) {}

CProjectLifecycle::CProjectLifecycle(CProjectMan& project, CProcessorCfg& processors,
                                     CGlobalSettings& settings, IProjectUi& ui,
                                     IProjectDocuments& documents,
                                     IProjectPresentation& presentation,
                                     std::string installationDirectory)
    : project_(project), processors_(processors), settings_(settings), ui_(ui),
      documents_(documents), presentation_(presentation),
      installationDirectory_(WithSeparator(installationDirectory)) {}

std::string CProjectLifecycle::CheckNewProjectInput(std::string& name, std::string& path) {
    // Only leading blanks are removed, and the trimmed texts are written back to the caller; an
    // empty result means both were given.
    name = std::string(TrimLeft(name));
    path = std::string(TrimLeft(path));
    if (name.empty())
        return LoadText(text::NoProjectName);
    if (path.empty())
        return LoadText(text::NoProjectPath);
    return std::string();
}

bool CProjectLifecycle::NewProject(std::string_view folder, std::string_view name,
                                   std::string_view processor) {
    // A folder typed without its closing separator still means that folder.
    const std::string directory = WithSeparator(folder) + std::string(name) + "/";
    EnsureDirectory(directory);

    // Example: name "blink" gives "blink.zpj" inside "C:/w/blink/"; a name such as "blink.ZPJ"
    // gets no second extension.
    std::string fileName(name);
    if (!EndsWithIgnoreCase(fileName, ".zpj"))
        fileName += ".zpj";
    const std::string projectPath = directory + fileName;
    if (FileExists(projectPath) && !ConfirmOverwrite(projectPath))
        return false;
    // The directory was already created above, before the existence test; this second attempt's
    // result is the one that decides.
    if (!EnsureDirectory(directory)) {
        ui_.ShowMessage(FillText(text::CreateDirectoryFailed, {directory}), "",
                        IProjectUi::Icon::Error);
        return false;
    }
    // The old project is closed only after the overwrite question and the directory succeeded, so
    // refusing either leaves it open.
    if (project_.IsOpen() && !ConfirmCloseForNew())
        return false;

    project_.SetProjectFileName(fileName);
    project_.SetProjectDirectory(directory);
    project_.SetProcessorDesc(processor);
    // A project file that cannot be written is no project to work in.
    if (!SaveOrReport()) {
        project_.Clear();
        return false;
    }

    // The processor is selected only once the file exists; a name the list lacks leaves no
    // processor selected.
    processors_.Select(processor);
    EnterProjectDirectory();
    settings_.AddRecentProject(project_.ProjectFilePath());
    presentation_.UpdateCaption();
    presentation_.RebuildTree();
    presentation_.AddTreeFolder(kSourceFolderName);
    presentation_.AddTreeFolder(kHeaderFolderName);

    const std::string chip(processor);
    // The chip's ".inc" file goes to the header folder and its ".lcd" file to the source folder;
    // either is skipped when the installation lacks it.
    AddChipFile(installationDirectory_ + "INC/IC/", chip + ".inc", kHeaderFolderName);
    AddChipFile(installationDirectory_ + "INC/LCD/", chip + ".lcd", kSourceFolderName);

    // A second save records the chip files just added; its failure is reported but the new project
    // stays open.
    SaveOrReport();
    presentation_.ExpandTree();
    return true;
}

bool CProjectLifecycle::ConfirmOverwrite(const std::string& projectPath) {
    return ui_.AskYesNo(FillText(text::ConfirmOverwriteProject, {projectPath}),
                        IProjectUi::Icon::Question);
}

// The old project is closed with its editors: they refer to entries that
// the close deletes.
bool CProjectLifecycle::ConfirmCloseForNew() {
    if (!ui_.AskYesNo(FillText(text::ConfirmCloseProject, {project_.ProjectFilePath()}),
                      IProjectUi::Icon::Question))
        return false;
    presentation_.StoreTreeLayout();
    CloseProject();
    return true;
}

void CProjectLifecycle::AddChipFile(const std::string& sourceFolder, const std::string& fileName,
                                    const char* treeFolder) {
    const std::string source = sourceFolder + fileName;
    const std::string target = project_.ProjectDirectory() + fileName;
    // An existing target is overwritten; a project that already lists it gets no second entry,
    // only the fresh copy.
    if (!FileExists(source) || !CopyFile(source, target))
        return;
    ProjectFile* entry = project_.FindFile(target);
    if (!entry) {
        entry = project_.AddFile(target);
        // The tree folder is recorded as ".\" followed by the folder name.
        entry->FileSequence = std::string(".\\") + treeFolder;
        presentation_.AddFileToTree(*entry);
    }
}

void CProjectLifecycle::EnterProjectDirectory() {
    // The build runs in the current folder; a folder that vanished in the
    // meantime leaves the old one current.
    if (chdir(project_.ProjectDirectory().c_str()) != 0)
        return;
}

bool CProjectLifecycle::OpenProject(std::string_view path) {
    if (project_.IsOpen()) {
        const std::string question =
            FillText(text::ConfirmCloseAndOpenProject, {project_.ProjectFilePath(), path});
        // Refusing the close keeps the old project and returns true, as nothing failed.
        if (!ui_.AskYesNo(question, IProjectUi::Icon::Question))
            return true;
        presentation_.StoreTreeLayout();
        CloseProject();
    }

    std::string error;
    switch (project_.Load(path, &error)) {
    case ProjectLoadStatus::FileMissing:
        ui_.ShowMessage(FillText(text::FileMissing, {path}), "", IProjectUi::Icon::Error);
        return false;
    case ProjectLoadStatus::OpenFailed:
        // The reason says what the file is when it is not one the IDE reads.
        ui_.ShowMessage(FillText(text::OpenFileFailed, {path}) + "\r\n" + error, "",
                        IProjectUi::Icon::Error);
        return false;
    // Loaded without its main file: the project is still opened after the warning.
    case ProjectLoadStatus::LoadedWithoutMainFile:
        ui_.ShowMessage(LoadText(text::MainFileNotFound), LoadText(text::WarningCaption),
                        IProjectUi::Icon::Warning);
        break;
    case ProjectLoadStatus::Loaded:
        break;
    }

    // The project's stored processor name picks the selection; an unknown name leaves none, and
    // the caption then shows no processor.
    processors_.Select(project_.ProcessorDesc());
    settings_.AddRecentProject(project_.ProjectFilePath());
    EnterProjectDirectory();
    presentation_.UpdateCaption();
    presentation_.RebuildTree();
    return true;
}

bool CProjectLifecycle::OpenProjectWithDialog() {
    const std::string path =
        ui_.ChooseOpenFile(LoadText(text::OpenProjectTitle), LoadText(text::ProjectFileFilter));
    return !path.empty() && OpenProject(path);
}

bool CProjectLifecycle::SaveProject() {
    if (!project_.IsOpen())
        return false;
    // Editor marks and tree layout are gathered into the project before the Opened flags and the
    // write, so that the file holds them.
    documents_.CollectEditorMarks();
    presentation_.StoreTreeLayout();
    // The file records which sources are open, so that a project reopened
    // after a crash shows its editors again.
    for (const auto& entry : project_.Files())
        entry->Opened = documents_.IsShownInEditor(*entry) ? 1 : 0;
    return SaveOrReport();
}

bool CProjectLifecycle::CloseProject() {
    if (!project_.IsOpen())
        return true;
    presentation_.StoreTreeLayout();
    std::vector<ProjectFile*> files;
    for (const auto& entry : project_.Files())
        files.push_back(entry.get());
    // Shown files are marked opened before their documents close; flags of files not shown are
    // left as they were, unlike SaveProject, which clears them.
    for (ProjectFile* file : files) {
        if (documents_.IsShownInEditor(*file))
            file->Opened = 1;
        documents_.CloseDocument(*file);
    }
    const bool saved = SaveOrReport();
    // The project is cleared even when the save failed; the result only tells the caller whether
    // the file was written.
    project_.Clear();
    presentation_.RebuildTree();
    return saved;
}

bool CProjectLifecycle::SaveOrReport() {
    std::string error;
    if (!project_.HasUnsavedChanges())
        return true;
    if (project_.HoldsUnreadLines()) {
        // What the reader did not understand would be gone after the save:
        // only with the user's word, and with the original kept.
        const std::string question =
            FillText(text::ConfirmDropUnreadLines,
                     {project_.ProjectFilePath(), std::to_string(project_.UnreadLineCount()),
                      project_.BackupPath()});
        // A refusal returns false with no message, leaving the changes unsaved.
        if (!ui_.AskYesNo(question, IProjectUi::Icon::Warning))
            return false;
        if (project_.SaveKeepingOriginal(&error))
            return true;
    } else if (project_.Save(&error)) {
        return true;
    }
    ui_.ShowMessage(FillText(text::ProjectSaveFailed, {project_.ProjectFilePath(), error}), "",
                    IProjectUi::Icon::Error);
    return false;
}

int CProjectLifecycle::BeginProjectSetting() {
    const auto& list = processors_.Processors();
    if (list.empty())
        return -1;
    // A project whose processor is not in the list falls back to the first one, and ApplyProcessor
    // then stores that name in the project, so opening the dialog can change it; -1 only for an
    // empty list.
    int index = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (EqualsIgnoreCase(list[i]->Name(), project_.ProcessorDesc())) {
            index = static_cast<int>(i);
            break;
        }
    }
    ApplyProcessor(list[static_cast<size_t>(index)]->Name());
    return index;
}

void CProjectLifecycle::ApplyProcessor(std::string_view processor) {
    project_.SetProcessorDesc(processor);
    processors_.Select(processor);
}

std::string CProjectLifecycle::CaptionText() const {
    if (!project_.IsOpen())
        return std::string();
    // Example: "C:/w/blink/blink.zpj [name]" with a processor selected, the bare path without one,
    // and empty with no project.
    std::string caption = project_.ProjectFilePath();
    if (const CProcessor* selected = processors_.Selected())
        caption += " [" + selected->Name() + "]";
    return caption;
}

} // namespace zelt
