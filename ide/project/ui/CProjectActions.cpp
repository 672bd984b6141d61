/*
 * Carries out the project tree's commands. It shows the dialogs, asks the questions and reports
 * refusals through CMessageBox, then changes the project, its item model and the tree together.
 * Files are addressed by the tree's selected indexes, which the model turns into ProjectFile
 * entries. The file properties window is created on first use and kept in properties_. Steps that
 * remove entries or change the main file update that window first, so a shown entry is dropped
 * before it is removed.
 */
#include "ide/project/ui/CProjectActions.h"

#include "common/Paths.h"
#include "common/StringTable.h"
#include "ide/editor/CDoc.h"
#include "ide/project/ui/CFileProperties.h"
#include "ide/project/ui/CMessageBox.h"
#include "ide/project/ui/CNewProject.h"
#include "ide/project/ui/CProjectQuestions.h"
#include "ide/project/ui/CProjectTree.h"
#include "ide/project/ui/NativeNames.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace zelt {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QString LocalText(int id) {
    return QString::fromUtf8(LoadText(id));
}

// Maps a stored-text problem to its message; None gives an empty text.
QString ProblemText(StoredTextProblem problem) {
    switch (problem) {
    case StoredTextProblem::Semicolon:
        return LocalText(text::NameHoldsSemicolon);
    case StoredTextProblem::LineBreak:
        return LocalText(text::NameHoldsLineBreak);
    case StoredTextProblem::Backslash:
        return LocalText(text::NameHoldsBackslash);
    case StoredTextProblem::EdgeBlank:
        return LocalText(text::NameHasEdgeBlank);
    case StoredTextProblem::Empty:
        return LocalText(text::NameEmpty);
    case StoredTextProblem::None:
        break;
    }
    return QString();
}

// Asks a yes/no question; any answer but Yes returns false.
bool AskYes(QWidget* window, int textId) {
    return CMessageBox::Show(window, LocalText(textId), QString(),
                             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

CProjectActions::CProjectActions(CProjectTree& tree, CProjectItemModel& model, CProjectMan& project,
                                 CProjectLifecycle& lifecycle, CProjectDocuments& documents,
                                 CProcessorCfg& processors)
    : tree_(tree), model_(model), project_(project), lifecycle_(lifecycle), documents_(documents),
      processors_(processors) {}

// The properties window is only closed here; its WA_DeleteOnClose makes that close dispose of it.
CProjectActions::~CProjectActions() {
    if (properties_)
        properties_->close();
}

QWidget* CProjectActions::Window() const {
    return tree_.window();
}

// Fills the first "%s" of the NameNotStorable text with the name and the next one with the reason
// for the refusal.
QString CProjectActions::RefusedNameText(const QString& name, StoredTextProblem problem) {
    QString text = LocalText(text::NameNotStorable);
    text.replace(text.indexOf(QStringLiteral("%s")), 2, name);
    text.replace(text.indexOf(QStringLiteral("%s")), 2, ProblemText(problem));
    return text;
}

// ---- the project ----------------------------------------------------------

void CProjectActions::OnNewProject() {
    CNewProject dialog(processors_, CNewProject::Mode::Create, Window());
    // The folder field starts as the current directory with a trailing "/".
    dialog.SetProjectPath(QDir::currentPath() + QLatin1Char('/'));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Nothing more happens when the project was not created or no starter source is wanted.
    if (!lifecycle_.NewProject(dialog.ProjectPath().toStdString(),
                               dialog.ProjectName().toStdString(),
                               dialog.ProcessorName().toStdString()) ||
        !dialog.StarterSource())
        return;
    // The starter source makes the new project build at once.
    const QString path = Q(project_.ProjectDirectory()) +
                         QFileInfo(dialog.ProjectName()).completeBaseName() +
                         QStringLiteral(".asm");
    QString error;
    // The starter is named after the project name's base name. For example, "demo.x" gives
    // "demo.asm" in the project folder; completeBaseName drops only the last suffix.
    if (!CNewProject::WriteStarterSource(path, dialog.ProcessorName(), &error)) {
        CMessageBox::Show(Window(), CDoc::OpenFailureMessage(path, error));
        return;
    }
    // The entry is stored with its absolute path, and its sequence is ".\\" followed by
    // kSourceFolderName.
    auto entry = std::make_unique<ProjectFile>();
    entry->Path = QFileInfo(path).absoluteFilePath().toStdString();
    entry->FileSequence = std::string(".\\") + kSourceFolderName;
    // AddFile can return null, in which case the tree and the main file stay unchanged.
    if (ProjectFile* file = project_.AddFile(std::move(entry))) {
        tree_.AddFileToTree(*file);
        SetMainFile(file);
    }
    // The project is saved, with the starter as main file when it was added, before the source is
    // opened in an editor.
    lifecycle_.SaveProject();
    documents_.OpenDocument(path.toStdString());
}

void CProjectActions::OnProjectSetting() {
    if (!project_.IsOpen())
        return;
    CNewProject dialog(processors_, CNewProject::Mode::Settings, Window());
    dialog.SetProjectPath(Q(project_.ProjectDirectory()));
    dialog.SetProjectName(Q(project_.ProjectFileName()));
    // BeginProjectSetting gives the row of the project's processor; an index outside the list
    // keeps the first row.
    dialog.SelectProcessor(lifecycle_.BeginProjectSetting());
    // Only OK applies the processor; Cancel leaves the project unchanged.
    if (dialog.exec() == QDialog::Accepted)
        lifecycle_.ApplyProcessor(dialog.ProcessorName().toStdString());
}

void CProjectActions::OnBrowseProject() {
    if (project_.IsOpen())
        QDesktopServices::openUrl(LocalFileUrl(project_.ProjectDirectory()));
}

// ---- files ----------------------------------------------------------------

void CProjectActions::AddFilePaths(const QStringList& paths) {
    // Without an open project or a root row there is nowhere to add files.
    if (!project_.IsOpen() || !model_.RootIndex().isValid())
        return;
    QString duplicates;
    QStringList refused;
    // Each path passes four steps in order: the stored-text check, the existence check, the
    // duplicate check, then adding. The first step that fails puts the path into refused or
    // duplicates and moves on to the next path.
    for (const QString& path : paths) {
        const QString absolutePath = QFileInfo(path).absoluteFilePath();
        // Checked before the separators are made native: a "\" in a name
        // would become a folder separator.
        const StoredTextProblem problem = ProjectPathProblem(absolutePath.toStdString());
        if (problem != StoredTextProblem::None) {
            refused << RefusedNameText(QDir::toNativeSeparators(absolutePath), problem);
            continue;
        }
        const std::string absolute = absolutePath.toStdString();
        // A name the text cannot hold exactly (not UTF-8) would name another
        // file: refused rather than listed as a file that does not exist.
        if (!FileExists(absolute)) {
            refused << LocalText(text::FileMissing)
                           .replace(QStringLiteral("%s"), QDir::toNativeSeparators(absolutePath));
            continue;
        }
        if (project_.HasFile(absolute)) {
            duplicates += QDir::toNativeSeparators(Q(absolute)) + QStringLiteral("\n");
            continue;
        }
        // Only files the project accepts are added to the tree.
        if (ProjectFile* entry = project_.AddFile(absolute))
            tree_.AddFileToTree(*entry);
    }
    // All refusals appear in one warning box, separated by blank lines. Duplicates follow in a
    // second box, one path per line.
    if (!refused.isEmpty())
        CMessageBox::Show(Window(), refused.join(QStringLiteral("\n\n")), QString(),
                          QMessageBox::Ok, QMessageBox::Warning);
    if (!duplicates.isEmpty())
        CMessageBox::Show(
            Window(),
            LocalText(text::FilesAlreadyInProject).replace(QStringLiteral("%s"), duplicates));
    // The root is expanded, so newly added files are visible.
    tree_.expand(model_.RootIndex());
}

void CProjectActions::OnAddFiles() {
    if (!project_.IsOpen())
        return;
    // A cancelled dialog gives an empty list, which adds nothing.
    const QStringList paths = QFileDialog::getOpenFileNames(
        Window(), LocalText(text::ChooseFile), Q(project_.ProjectDirectory()),
        CProjectQuestions::QtFilter(LoadText(text::AssemblyFileFilter)));
    AddFilePaths(paths);
}

void CProjectActions::OnOpenFile() {
    // Rows without an entry, such as folders, are skipped. Each missing file gets its own message,
    // and the other files still open.
    for (const QPersistentModelIndex& index : tree_.SelectedNonRootIndexes()) {
        const ProjectFile* file = model_.FileAt(index);
        if (!file)
            continue;
        if (!FileExists(file->Path)) {
            CMessageBox::Show(Window(),
                              LocalText(text::FileMissing)
                                  .replace(QStringLiteral("%s"),
                                           QDir::toNativeSeparators(DecodedName(file->Path))));
            continue;
        }
        documents_.OpenDocument(file->Path);
    }
    // Focus returns to the tree after the documents open.
    tree_.setFocus();
}

void CProjectActions::OnRemoveFile(bool ask) {
    const QList<QPersistentModelIndex> selected = tree_.SelectedNonRootIndexes();
    // With nothing selected, no question is asked.
    if (selected.isEmpty())
        return;
    // One question covers the whole selection.
    if (ask && !AskYes(Window(), text::ConfirmRemoveFiles))
        return;
    // Persistent indexes stay valid while earlier rows are removed. Folder rows in the selection
    // are skipped.
    for (const QPersistentModelIndex& index : selected) {
        if (model_.KindOf(index) != CProjectItemModel::Kind::File)
            continue;
        // The properties window lets go of an entry before the model removes it.
        if (properties_ && properties_->Entry() == model_.FileAt(index))
            properties_->ShowEntry(nullptr);
        model_.RemoveFile(index);
    }
}

void CProjectActions::SetMainFile(ProjectFile* file) {
    // The previous main file is taken first, so the model is told which row lost the mark.
    const ProjectFile* previous = project_.MainFile();
    project_.SetMainFile(file);
    model_.MainFileChanged(previous);
    // Showing the same entry again brings the window's main-file box in line.
    if (properties_)
        properties_->ShowEntry(properties_->Entry());
}

void CProjectActions::OnSetActive() {
    const QModelIndex current = tree_.currentIndex();
    // The root row and an invalid current index cannot become the main file.
    if (!project_.IsOpen() || !current.isValid() || current == model_.RootIndex())
        return;
    SetMainFile(model_.FileAt(current)); // a folder has no entry: no main file
}

void CProjectActions::OnFileProperty() {
    // The window is created on first use, parented to the tree, and reused after that.
    if (!properties_) {
        properties_ = new CFileProperties(&tree_);
        properties_->SetMainFileSetter([this](ProjectFile* file) { SetMainFile(file); },
                                       [this] { return project_.MainFile(); });
    }
    // With no file at the current index the window opens empty.
    properties_->ShowEntry(model_.FileAt(tree_.currentIndex()));
    properties_->show();
    properties_->raise();
    properties_->activateWindow();
}

// Shows the file at current in an open properties window; without one, nothing happens.
void CProjectActions::FollowCurrent(const QModelIndex& current) {
    if (properties_)
        properties_->ShowEntry(model_.FileAt(current));
}

// Empties an open properties window, so it holds no entry across a change that may remove entries.
void CProjectActions::ForgetEntries() {
    if (properties_)
        properties_->ShowEntry(nullptr);
}

void CProjectActions::OnShellOpen() {
    for (const QPersistentModelIndex& index : tree_.SelectedNonRootIndexes()) {
        const ProjectFile* file = model_.FileAt(index);
        if (!file)
            continue;
        const bool exists = FileExists(file->Path);
        // A file that exists is handed to the system's default application. On success the loop
        // moves on to the next file.
        if (exists && QDesktopServices::openUrl(LocalFileUrl(file->Path)))
            continue;
        // The reason depends on whether the file exists: either no application is registered for
        // it, or there is no file.
        const QString reason = exists ? tr("No application is registered for this file.")
                                      : tr("The system cannot find the file specified.");
        // The first "%s" of CallFailed gets the command name and the second the reason.
        QString text = LocalText(text::CallFailed);
        text.replace(text.indexOf(QStringLiteral("%s")), 2, tr("Shell Open"));
        text.replace(text.indexOf(QStringLiteral("%s")), 2, reason);
        CMessageBox::Show(Window(), text.trimmed());
        // The first failure ends the loop, so later files are not tried.
        return;
    }
}

// ---- folders --------------------------------------------------------------

QModelIndex CProjectActions::OnAddFolder(bool edit) {
    // Returns an invalid index when there is no open project or root row.
    if (!project_.IsOpen() || !model_.RootIndex().isValid())
        return QModelIndex();
    // The new folder goes into the folder holding the current row, under the name FreeFolderName
    // gives for that folder.
    const QModelIndex target = model_.FolderOf(tree_.currentIndex());
    const QModelIndex folder = model_.InsertFolder(target, model_.FreeFolderName(target));
    tree_.expand(target);
    tree_.setCurrentIndex(folder);
    // With edit set, the new name opens for editing at once.
    if (edit)
        tree_.edit(folder);
    return folder;
}

void CProjectActions::OnRemoveFolder(bool ask) {
    const QPersistentModelIndex current = tree_.currentIndex();
    // Only a folder row can be removed here.
    if (model_.KindOf(current) != CProjectItemModel::Kind::Folder)
        return;
    if (ask && !AskYes(Window(), text::ConfirmRemoveFolder))
        return;
    // The properties window is emptied first, because the folder may hold the shown file.
    ForgetEntries();
    model_.RemoveFolder(current);
}

void CProjectActions::OnRenameFolder() {
    const QModelIndex current = tree_.currentIndex();
    // Starts in-place editing of a folder's name; other rows are ignored.
    if (model_.KindOf(current) == CProjectItemModel::Kind::Folder)
        tree_.edit(current);
}

} // namespace zelt
