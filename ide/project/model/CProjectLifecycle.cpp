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

std::string WithSeparator(std::string_view folder) {
    std::string result = ToNativeSeparators(folder);
    if (!result.empty() && result.back() != '/')
        result += '/';
    return result;
}

bool CopyFile(const std::string& source, const std::string& target) {
    std::string content;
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
    : m_project(project), m_processors(processors), m_settings(settings), m_ui(ui),
      m_documents(documents), m_presentation(presentation),
      m_installationDirectory(WithSeparator(installationDirectory)) {}

std::string CProjectLifecycle::CheckNewProjectInput(std::string& name, std::string& path) {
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

    std::string fileName(name);
    if (!EndsWithIgnoreCase(fileName, ".zpj"))
        fileName += ".zpj";
    const std::string projectPath = directory + fileName;
    if (FileExists(projectPath) && !ConfirmOverwrite(projectPath))
        return false;
    if (!EnsureDirectory(directory)) {
        m_ui.ShowMessage(FillText(text::CreateDirectoryFailed, {directory}), "",
                         IProjectUi::Icon::Error);
        return false;
    }
    if (m_project.IsOpen() && !ConfirmCloseForNew())
        return false;

    m_project.SetProjectFileName(fileName);
    m_project.SetProjectDirectory(directory);
    m_project.SetProcessorDesc(processor);
    // A project file that cannot be written is no project to work in.
    if (!SaveOrReport()) {
        m_project.Clear();
        return false;
    }

    m_processors.Select(processor);
    EnterProjectDirectory();
    m_settings.AddRecentProject(m_project.ProjectFilePath());
    m_presentation.UpdateCaption();
    m_presentation.RebuildTree();
    m_presentation.AddTreeFolder(kSourceFolderName);
    m_presentation.AddTreeFolder(kHeaderFolderName);

    const std::string chip(processor);
    AddChipFile(m_installationDirectory + "INC/IC/", chip + ".inc", kHeaderFolderName);
    AddChipFile(m_installationDirectory + "INC/LCD/", chip + ".lcd", kSourceFolderName);

    SaveOrReport();
    m_presentation.ExpandTree();
    return true;
}

bool CProjectLifecycle::ConfirmOverwrite(const std::string& projectPath) {
    return m_ui.AskYesNo(FillText(text::ConfirmOverwriteProject, {projectPath}), IProjectUi::Icon::Question);
}

// The old project is closed with its editors: they refer to entries that
// the close deletes.
bool CProjectLifecycle::ConfirmCloseForNew() {
    if (!m_ui.AskYesNo(FillText(text::ConfirmCloseProject, {m_project.ProjectFilePath()}),
                       IProjectUi::Icon::Question))
        return false;
    m_presentation.StoreTreeLayout();
    CloseProject();
    return true;
}

void CProjectLifecycle::AddChipFile(const std::string& sourceFolder, const std::string& fileName,
                                    const char* treeFolder) {
    const std::string source = sourceFolder + fileName;
    const std::string target = m_project.ProjectDirectory() + fileName;
    if (!FileExists(source) || !CopyFile(source, target))
        return;
    ProjectFile* entry = m_project.FindFile(target);
    if (!entry) {
        entry = m_project.AddFile(target);
        entry->FileSequence = std::string(".\\") + treeFolder;
        m_presentation.AddFileToTree(*entry);
    }
}

void CProjectLifecycle::EnterProjectDirectory() {
    // The build runs in the current folder; a folder that vanished in the
    // meantime leaves the old one current.
    if (chdir(m_project.ProjectDirectory().c_str()) != 0)
        return;
}

bool CProjectLifecycle::OpenProject(std::string_view path) {
    if (m_project.IsOpen()) {
        const std::string question = FillText(text::ConfirmCloseAndOpenProject, {m_project.ProjectFilePath(), path});
        if (!m_ui.AskYesNo(question, IProjectUi::Icon::Question))
            return true;
        m_presentation.StoreTreeLayout();
        CloseProject();
    }

    std::string error;
    switch (m_project.Load(path, &error)) {
    case ProjectLoadStatus::FileMissing:
        return false;
    case ProjectLoadStatus::OpenFailed:
        m_ui.ShowMessage(FillText(text::OpenFileFailed, {path}), "", IProjectUi::Icon::Error);
        return false;
    case ProjectLoadStatus::LoadedWithoutMainFile:
        m_ui.ShowMessage(LoadText(text::MainFileNotFound), LoadText(text::WarningCaption),
                         IProjectUi::Icon::Warning);
        break;
    case ProjectLoadStatus::Loaded:
        break;
    }

    m_processors.Select(m_project.ProcessorDesc());
    m_settings.AddRecentProject(m_project.ProjectFilePath());
    EnterProjectDirectory();
    m_presentation.UpdateCaption();
    m_presentation.RebuildTree();
    return true;
}

bool CProjectLifecycle::OpenProjectWithDialog() {
    const std::string path =
        m_ui.ChooseOpenFile(LoadText(text::OpenProjectTitle), LoadText(text::ProjectFileFilter));
    return !path.empty() && OpenProject(path);
}

bool CProjectLifecycle::SaveProject() {
    if (!m_project.IsOpen())
        return false;
    m_documents.CollectEditorMarks();
    m_presentation.StoreTreeLayout();
    return SaveOrReport();
}

bool CProjectLifecycle::CloseProject() {
    if (!m_project.IsOpen())
        return true;
    m_presentation.StoreTreeLayout();
    std::vector<ProjectFile*> files;
    for (const auto& entry : m_project.Files())
        files.push_back(entry.get());
    for (ProjectFile* file : files) {
        if (m_documents.IsShownInEditor(*file))
            file->Opened = 1;
        m_documents.CloseDocument(*file);
    }
    const bool saved = SaveOrReport();
    m_project.Clear();
    m_presentation.RebuildTree();
    return saved;
}

bool CProjectLifecycle::SaveOrReport() {
    std::string error;
    if (!m_project.HasUnsavedChanges())
        return true;
    if (m_project.HoldsUnreadLines()) {
        // What the reader did not understand would be gone after the save:
        // only with the user's word, and with the original kept.
        const std::string question =
            FillText(text::ConfirmDropUnreadLines, {m_project.ProjectFilePath(),
                                           std::to_string(m_project.UnreadLineCount()),
                                           m_project.BackupPath()});
        if (!m_ui.AskYesNo(question, IProjectUi::Icon::Warning))
            return false;
        if (m_project.SaveKeepingOriginal(&error))
            return true;
    } else if (m_project.Save(&error)) {
        return true;
    }
    m_ui.ShowMessage(FillText(text::ProjectSaveFailed, {m_project.ProjectFilePath(), error}), "",
                     IProjectUi::Icon::Error);
    return false;
}

int CProjectLifecycle::BeginProjectSetting() {
    const auto& list = m_processors.Processors();
    if (list.empty())
        return -1;
    int index = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (EqualsIgnoreCase(list[i]->Name(), m_project.ProcessorDesc())) {
            index = static_cast<int>(i);
            break;
        }
    }
    ApplyProcessor(list[static_cast<size_t>(index)]->Name());
    return index;
}

void CProjectLifecycle::ApplyProcessor(std::string_view processor) {
    m_project.SetProcessorDesc(processor);
    m_processors.Select(processor);
}

std::string CProjectLifecycle::CaptionText() const {
    if (!m_project.IsOpen())
        return std::string();
    std::string caption = m_project.ProjectFilePath();
    if (const CProcessor* selected = m_processors.Selected())
        caption += " [" + selected->Name() + "]";
    return caption;
}

} // namespace zelt
