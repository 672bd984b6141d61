// The project tree: root, folders the user arranges freely and the project's
// files. It owns the project model (CProjectMan) and its lifecycle, carries
// the project commands, implements the lifecycle's IProjectUi, and keeps the
// folder layout in each file's FileSequence and the file order in tree order.
//
// GUI thread only. Owned by CFilesPane. Tree items belong to the tree; each
// file item is recorded in its ProjectFile (TreeItem) and found back through
// CProjectMan::FindFileByTreeItem.
#pragma once

#include "ide/project/model/CProcessorCfg.h"
#include "ide/project/model/CProjectLifecycle.h"
#include "ide/project/model/CProjectMan.h"
#include "ide/project/model/IProjectUi.h"
#include "ide/shell/settings/CGlobalSettings.h"

#include <QPointer>
#include <QTreeWidget>

#include <functional>

namespace zelt {

class CDoc;
class CFileProperties;

class CProjectTree : public QTreeWidget, public IProjectUi {
    Q_OBJECT
public:
    enum class Selection { None, Root, Folder, File };
    enum ItemKind { kRootItem = 1, kFolderItem = 2, kFileItem = 3 };

    // What the tree needs from the frame.
    struct Host {
        std::function<CDoc*(const QString& path)> openDocument;
        std::function<CDoc*(const QString& path)> findDocument; // the open document, or null
        std::function<void(CDoc* document)> closeDocument;      // asks to save when modified
        std::function<void(int hint)> updateAllDocuments;
        std::function<void()> updateCaption;
    };

    CProjectTree(CProcessorCfg& processors, CGlobalSettings& settings, QWidget* parent = nullptr);
    ~CProjectTree() override;

    void SetHost(Host host) { host_ = std::move(host); }

    CProjectMan& Project() { return project_; }
    const CProjectMan& Project() const { return project_; }
    CProjectLifecycle& Lifecycle() { return lifecycle_; }

    // Recreates the tree from the project (empty without one). When the tree
    // already shows the open project, its layout is stored first and kept,
    // with empty folders, and only the file texts are renewed (the path
    // display changed).
    void Rebuild();
    // Writes every file's FileSequence from the tree and gives the project the tree order.
    void StoreLayout();
    // A file entry gets its item in the folder its FileSequence names.
    QTreeWidgetItem* AddFileItem(ProjectFile& file);
    // Adds files (Add Files, dropped files); duplicates are listed in one message.
    void AddFilePaths(const QStringList& paths);
    // Inserts a folder below `parent`, after its leading folders.
    QTreeWidgetItem* InsertFolder(QTreeWidgetItem* parent, const QString& name);
    void SetMainFile(ProjectFile* file);

    Selection SelectedKind() const;
    QTreeWidgetItem* RootItem() const { return root_; }
    ProjectFile* FileOfItem(const QTreeWidgetItem* item) const;
    // Path of the first project file whose name after the last separator is `name`.
    QString FindProjectFileByName(const QString& name) const;
    // Records the document in the entry of its file, if the file is in the project.
    void AttachDocument(CDoc* document);
    // Moves `item` (file or folder) into the folder `target` (a file target
    // means its folder); false when that cannot be a move.
    bool MoveItem(QTreeWidgetItem* item, QTreeWidgetItem* target);
    CFileProperties* PropertiesWindow() const;

    // Commands.
    void OnNewProject();
    void OnProjectSetting();
    void OnAddFiles();
    void OnOpenFile();
    void OnRemoveFile(bool ask = true);
    void OnSetActive();
    void OnFileProperty();
    void OnShellOpen();
    void OnBrowseProject();
    QTreeWidgetItem* OnAddFolder(bool edit = true);
    void OnRemoveFolder(bool ask = true);
    void OnRenameFolder();

    // IProjectUi
    bool AskYesNo(const std::string& text, Icon icon) override;
    void ShowMessage(const std::string& text, const std::string& caption, Icon icon) override;
    std::string ChooseOpenFile(const std::string& title, const std::string& filter) override;
    void CollectEditorMarks() override;
    void StoreTreeLayout() override;
    bool IsShownInEditor(const ProjectFile& file) override;
    void CloseDocument(ProjectFile& file) override;
    void RebuildTree() override;
    void AddTreeFolder(const std::string& name) override;
    void AddFileToTree(ProjectFile& file) override;
    void ExpandTree() override;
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

private:
    QString FileItemText(const ProjectFile& file) const;
    bool ShowsTheOpenProject() const;
    void RefreshFileTexts(QTreeWidgetItem* item);
    QTreeWidgetItem* FolderFor(const std::string& fileSequence);
    int LeadingFolderCount(const QTreeWidgetItem* parent) const;
    QTreeWidgetItem* DropTargetAt(const QPoint& pos) const;
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void OnSelectionChanged();
    void StoreLayoutOf(QTreeWidgetItem* item, const std::string& sequence, std::vector<ProjectFile*>& order);
    QList<QTreeWidgetItem*> SelectedNonRootItems() const;

    CProcessorCfg& processors_;
    CGlobalSettings& settings_;
    CProjectMan project_;
    CProjectLifecycle lifecycle_;
    Host host_;
    QTreeWidgetItem* root_ = nullptr;
    QPointer<CFileProperties> properties_;
    QIcon rootIcon_;
    QIcon folderIcon_;
    QString folderTextBeforeEdit_;
    bool rebuilding_ = false;
    std::string builtFor_; // the project file the tree was built for
};

} // namespace zelt
