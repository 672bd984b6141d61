// CProjectActions: the project commands of the files pane and the project
// menu: New Project, Project Settings, Add Files (and dropped files), Open,
// Remove, Set Active, File Properties, Shell Open, Browse Project and the
// folder commands. Each works on the tree's current row or selection.
//
// Ownership and threads: owned by the project tree; it refers to the tree,
// its item model, the project, the lifecycle and the documents without
// owning them, and owns the file properties window. GUI thread only.
#pragma once

#include "ide/project/model/CProcessorCfg.h"
#include "ide/project/model/CProjectLifecycle.h"
#include "ide/project/model/CProjectMan.h"
#include "ide/project/ui/CProjectDocuments.h"
#include "ide/project/ui/CProjectItemModel.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>

namespace zelt {

class CFileProperties;
class CProjectTree;

class CProjectActions : public QObject {
    Q_OBJECT
public:
    CProjectActions(CProjectTree& tree, CProjectItemModel& model, CProjectMan& project,
                    CProjectLifecycle& lifecycle, CProjectDocuments& documents,
                    CProcessorCfg& processors);
    ~CProjectActions() override;

    void OnNewProject();
    void OnProjectSetting();
    void OnAddFiles();
    // Adds files (Add Files, dropped files); refused names and duplicates
    // are listed in one message each.
    void AddFilePaths(const QStringList& paths);
    void OnOpenFile();
    void OnRemoveFile(bool ask);
    void OnSetActive();
    void OnFileProperty();
    void OnShellOpen();
    void OnBrowseProject();
    // A new folder "NewFolder<n>" in the current folder, selected; with
    // `edit` its name is opened for typing.
    QModelIndex OnAddFolder(bool edit);
    void OnRemoveFolder(bool ask);
    void OnRenameFolder();

    // The main file mark moves to `file` (null: no main file).
    void SetMainFile(ProjectFile* file);
    CFileProperties* PropertiesWindow() const { return properties_; }
    // The properties window follows the current row.
    void FollowCurrent(const QModelIndex& current);
    // The window forgets the rows that go.
    void ForgetEntries();

    // The reason, in the interface language, why `name` cannot be stored
    // in the project file.
    static QString RefusedNameText(const QString& name, StoredTextProblem problem);

private:
    QWidget* Window() const;

    CProjectTree& tree_;
    CProjectItemModel& model_;
    CProjectMan& project_;
    CProjectLifecycle& lifecycle_;
    CProjectDocuments& documents_;
    CProcessorCfg& processors_;
    QPointer<CFileProperties> properties_;
};

} // namespace zelt
