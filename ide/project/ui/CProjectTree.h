// The project tree: the files pane's view of the open project. It owns the
// project model (CProjectMan), its item model (CProjectItemModel), its
// lifecycle and the project commands (CProjectActions), and shows the root,
// the folders the user arranges freely and the project's files.
//
// GUI thread only. Owned by CFilesPane. The view keeps no pointer into the
// project: rows name entries through the item model, documents are found by
// path (CProjectDocuments).
#pragma once

#include "ide/project/model/CProcessorCfg.h"
#include "ide/project/model/CProjectLifecycle.h"
#include "ide/project/model/CProjectMan.h"
#include "ide/project/model/IProjectPresentation.h"
#include "ide/project/ui/CProjectDocuments.h"
#include "ide/project/ui/CProjectItemModel.h"
#include "ide/project/ui/CProjectQuestions.h"
#include "ide/project/ui/ProjectTreeHost.h"
#include "ide/settings/CGlobalSettings.h"

#include <QTreeView>

#include <memory>

namespace zelt {

class CDoc;
class CFileProperties;
class CProjectActions;

class CProjectTree : public QTreeView, public IProjectPresentation {
    Q_OBJECT
public:
    enum class Selection { None, Root, Folder, File };
    using Host = ProjectTreeHost;

    CProjectTree(CProcessorCfg& processors, CGlobalSettings& settings, QWidget* parent = nullptr);
    ~CProjectTree() override;

    void SetHost(Host host) { host_ = std::move(host); }

    CProjectMan& Project() { return project_; }
    const CProjectMan& Project() const { return project_; }
    CProjectLifecycle& Lifecycle() { return lifecycle_; }
    CProjectItemModel& Model() { return *model_; }
    CProjectDocuments& Documents() { return documents_; }
    CProjectActions& Actions() { return *actions_; }

    // Recreates the rows from the project (none without one). When they
    // already show the open project (the path display changed), what the
    // user arranged stays, with empty folders, and only the file texts are
    // renewed.
    void Rebuild();
    // Writes every file's FileSequence from the tree and gives the project the tree order.
    void StoreLayout() { model_->StoreLayout(); }
    // Records the document in the entry of its file, if the file is in the project.
    void AttachDocument(CDoc* document) { documents_.AttachDocument(document); }
    // Path of the first project file whose name after the last separator is `name`.
    QString FindProjectFileByName(const QString& name) const;

    Selection SelectedKind() const;
    QModelIndex RootIndex() const { return model_->RootIndex(); }
    ProjectFile* FileAt(const QModelIndex& index) const { return model_->FileAt(index); }
    // The selected rows other than the root, in selection order.
    QList<QPersistentModelIndex> SelectedNonRootIndexes() const;
    // Moves a file or folder into the folder `target` names (a file target
    // means its folder) and selects it; false when that cannot be a move.
    bool MoveItem(const QModelIndex& item, const QModelIndex& target);

    // Commands (CProjectActions), under the names the frame calls.
    void OnNewProject();
    void OnProjectSetting();
    void OnAddFiles();
    void AddFilePaths(const QStringList& paths);
    void OnOpenFile();
    void OnRemoveFile(bool ask = true);
    void OnSetActive();
    void OnFileProperty();
    void OnShellOpen();
    void OnBrowseProject();
    QModelIndex OnAddFolder(bool edit = true);
    void OnRemoveFolder(bool ask = true);
    void OnRenameFolder();
    CFileProperties* PropertiesWindow() const;

    // IProjectPresentation
    void StoreTreeLayout() override { StoreLayout(); }
    void RebuildTree() override { Rebuild(); }
    void AddTreeFolder(const std::string& name) override;
    void AddFileToTree(ProjectFile& file) override;
    void ExpandTree() override { expandAll(); }
    void UpdateCaption() override;

signals:
    void ContextMenuRequested(const QPoint& globalPos);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void changeEvent(QEvent* event) override;

private:
    QModelIndex DropTargetAt(const QPoint& pos) const;

    CProcessorCfg& processors_;
    CGlobalSettings& settings_;
    Host host_;
    CProjectMan project_;
    CProjectItemModel* model_; // a child: it goes after the view lets it go
    CProjectQuestions questions_;
    CProjectDocuments documents_;
    CProjectLifecycle lifecycle_;
    std::unique_ptr<CProjectActions> actions_;
};

} // namespace zelt
