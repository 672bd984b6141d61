// CProjectItemModel: the open project as an item model for the files pane.
// One root row (the project), below it the folders the files' FileSequence
// names (and folders the user made that hold no file yet), then the files.
//
// Ownership and threads: owned by the project tree; it refers to the
// project (CProjectMan) and the settings without owning them. Its rows refer
// to project entries, never the other way round; the project is told every
// change of the arrangement at once (each FileSequence and the file order),
// so it always holds what a save writes. GUI thread only.
//
// Whoever clears or reloads the project calls Rebuild right after, before
// the event loop runs again: until then the rows name entries that are gone.
#pragma once

#include "ide/project/model/CProjectMan.h"
#include "ide/settings/CGlobalSettings.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>

#include <memory>
#include <string>
#include <vector>

namespace zelt {

class CProjectItemModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum class Kind { None = 0, Root = 1, Folder = 2, File = 3 };
    // data() of this role gives the Kind as an int.
    static constexpr int kKindRole = Qt::UserRole;

    CProjectItemModel(CProjectMan& project, const CGlobalSettings& settings,
                      QObject* parent = nullptr);
    ~CProjectItemModel() override;

    // Rows anew from the project (none without one).
    void Rebuild();
    // True when the rows show the open project: built for its file and
    // holding a row for every entry.
    bool ShowsTheOpenProject() const;
    // The file texts follow the path display of the settings.
    void RefreshFileTexts();

    QModelIndex RootIndex() const;
    Kind KindOf(const QModelIndex& index) const;
    ProjectFile* FileAt(const QModelIndex& index) const;
    QModelIndex IndexOfFile(const ProjectFile* file) const;

    // A row for an entry already in the project, appended to the folder its
    // FileSequence names (made when missing). Invalid without a root.
    QModelIndex AddFile(ProjectFile& file);
    // A folder below `parent` (a folder or the root), after its leading folders.
    QModelIndex InsertFolder(const QModelIndex& parent, const QString& name);
    // "NewFolder<n>" with the smallest n that no row directly below `parent` shows.
    QString FreeFolderName(const QModelIndex& parent) const;
    // The folder a new folder or a drop goes into: `index` itself unless it
    // is a file (then its folder); the root when `index` is invalid.
    QModelIndex FolderOf(const QModelIndex& index) const;
    // Moves a file or folder into the folder `target` names (FolderOf): a
    // folder after the leading folders, a file at the end. False when it
    // cannot be a move (the root, a folder into itself or below itself).
    bool Move(const QModelIndex& item, const QModelIndex& target);
    // The file leaves the project.
    void RemoveFile(const QModelIndex& file);
    // The folder goes, and every file inside leaves the project.
    void RemoveFolder(const QModelIndex& folder);
    // Every file's FileSequence and the file order from the rows.
    void StoreLayout();
    // The main file mark moved from `previous` to the project's main file.
    void MainFileChanged(const ProjectFile* previous);

    // QAbstractItemModel
    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // A folder's new name (EditRole): trimmed; an empty one keeps the old
    // name, one the project file cannot carry keeps it too and is reported
    // by FolderNameRefused.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;

signals:
    void FolderNameRefused(const QString& name, StoredTextProblem problem);

private:
    struct Node;

    Node* NodeAt(const QModelIndex& index) const;
    QModelIndex IndexOf(const Node* node) const;
    QString FileText(const ProjectFile& file) const;
    Node* FolderFor(Node* root, const std::string& fileSequence, bool announce);
    Node* AppendFileNode(Node* folder, ProjectFile& file, bool announce);
    void Insert(Node* parent, int row, std::unique_ptr<Node> node, bool announce);
    void ForgetFiles(const Node* node);
    void StoreLayoutOf(const Node* node, const std::string& sequence,
                       std::vector<ProjectFile*>& order) const;

    CProjectMan& project_;
    const CGlobalSettings& settings_;
    std::unique_ptr<Node> root_;
    QHash<const ProjectFile*, Node*> fileNodes_;
    std::string builtFor_; // the project file the rows were built for
    QIcon rootIcon_;
    QIcon folderIcon_;
    QIcon fileIcon_;
};

} // namespace zelt
