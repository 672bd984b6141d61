/*
 * Keeps the open project as a tree of Node objects owned through unique_ptr from one root node,
 * and exposes it to Qt views as a QAbstractItemModel whose index internal pointers are those
 * nodes. Rebuild makes every row silently inside one model reset; AddFile, InsertFolder, Move and
 * the two removals announce each change with the begin and end row calls. fileNodes_ maps each
 * project entry to its row node, and every path that destroys a file node also removes it from
 * that map. StoreLayout walks the rows depth first and writes each file's FileSequence and the
 * file order back into the project, and it runs after a move, a folder removal and a folder
 * rename.
 */
#include "ide/project/ui/CProjectItemModel.h"

#include "common/Paths.h"
#include "common/StringTable.h"
#include "ide/commands/CommandDecl.h"
#include "ide/project/ui/NativeNames.h"

#include <QApplication>
#include <QBrush>
#include <QDir>
#include <QFont>
#include <QPainter>

#include <algorithm>

namespace zelt {
namespace {

// Foreground brush colour that data() gives the project's main file under Qt::ForegroundRole.
const QColor kMainFileColour(0, 0, 200);

// Drawn once, in the constructor, onto a transparent 32 by 32 pixmap; every root row shares the
// resulting icon.
QIcon RootIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 60, 120), 2));
    p.setBrush(QColor(70, 110, 190));
    p.drawRoundedRect(QRectF(4, 6, 24, 20), 3, 3);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(9, 12, 23, 12);
    p.drawLine(9, 16, 19, 16);
    p.drawLine(9, 20, 21, 20);
    return QIcon(pixmap);
}

} // namespace

// One row. The kind decides which fields count: a file row holds only the entry pointer and gets
// its text from FileText, while a folder row holds text and bytes. Children own their nodes, so
// erasing a child destroys its whole subtree.
struct CProjectItemModel::Node {
    Kind kind = Kind::None;
    QString text;     // a folder's name as shown
    QByteArray bytes; // a folder's name as the project file holds it
    ProjectFile* file = nullptr;
    QIcon icon;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;

    // Found by a linear search of the parent's children, so each IndexOf costs a pass over the
    // siblings. A node without a parent is row 0, which matches the model's single top-level row.
    int Row() const {
        if (!parent)
            return 0;
        const auto& siblings = parent->children;
        const auto found = std::find_if(siblings.begin(), siblings.end(),
                                        [this](const auto& child) { return child.get() == this; });
        return static_cast<int>(found - siblings.begin());
    }
    // The run of folders at the start of the children is where InsertFolder and a moved folder are
    // placed. For example, the children Folder, Folder, File, Folder give 2.
    int LeadingFolderCount() const {
        int count = 0;
        while (count < static_cast<int>(children.size()) && children[count]->kind == Kind::Folder)
            ++count;
        return count;
    }
};

CProjectItemModel::CProjectItemModel(CProjectMan& project, const CGlobalSettings& settings,
                                     QObject* parent)
    : QAbstractItemModel(parent), project_(project), settings_(settings), rootIcon_(RootIcon()),
      // The tree's own pictures, drawn when first shown: the style's folder and
      // the file-type icons load a set of PNGs each (the folder alone cost more
      // than drawing the rest of the tree), and the style's are not themed here.
      folderIcon_(CommandIcon("folder")), fileIcon_(CommandIcon("file")) {}

CProjectItemModel::~CProjectItemModel() = default;

// ---- building -------------------------------------------------------------

void CProjectItemModel::Rebuild() {
    // The reset brackets the whole rebuild, so views drop all indexes at once and no per-row
    // signal is needed. That is why the nodes below are added with announce false.
    beginResetModel();
    // Destroying the root frees every node. The map and builtFor_ are cleared with it, so nothing
    // keeps pointing into the freed tree.
    root_.reset();
    fileNodes_.clear();
    builtFor_.clear();
    // Without an open project no root is made, and rowCount of the invisible root is then 0.
    if (project_.IsOpen()) {
        root_ = std::make_unique<Node>();
        root_->kind = Kind::Root;
        root_->icon = rootIcon_;
        builtFor_ = project_.ProjectFilePath();
        // Entries are taken in the project's file order and each is appended to the end of its
        // folder, so the row order inside each folder follows the stored order.
        for (const auto& entry : project_.Files())
            AppendFileNode(FolderFor(root_.get(), entry->FileSequence, false), *entry, false);
    }
    endResetModel();
}

// False when the rows were built for another project file, or when an entry added since then has
// no row. Rows beyond the project's entries are not checked.
bool CProjectItemModel::ShowsTheOpenProject() const {
    if (!root_ || !project_.IsOpen() || builtFor_ != project_.ProjectFilePath())
        return false;
    return std::all_of(project_.Files().begin(), project_.Files().end(),
                       [this](const auto& entry) { return fileNodes_.contains(entry.get()); });
}

// Only DisplayRole changes, because FileText reads the path setting each time data() asks for it;
// no row is added or removed.
void CProjectItemModel::RefreshFileTexts() {
    for (Node* node : std::as_const(fileNodes_)) {
        const QModelIndex index = IndexOf(node);
        emit dataChanged(index, index, {Qt::DisplayRole});
    }
}

// The parent pointer is set before the insert so that Row and IndexOf work for the new node at
// once. With announce false the caller must already be inside a model reset, as Rebuild is.
void CProjectItemModel::Insert(Node* parent, int row, std::unique_ptr<Node> node, bool announce) {
    node->parent = parent;
    if (announce)
        beginInsertRows(IndexOf(parent), row, row);
    parent->children.insert(parent->children.begin() + row, std::move(node));
    if (announce)
        endInsertRows();
}

// Folder names are matched and kept as the file's bytes: a name that is not
// UTF-8 is written back exactly as it was read.
CProjectItemModel::Node* CProjectItemModel::FolderFor(Node* root, const std::string& fileSequence,
                                                      bool announce) {
    // Walks the folder parts of the sequence from `root`, reusing a child folder whose bytes match
    // and making a missing one. For a sequence naming src and then lib, with only src present, src
    // is found and lib is made below it.
    Node* folder = root;
    for (const std::string& part : FileSequenceFolders(fileSequence)) {
        const QByteArray name = QByteArray::fromStdString(part);
        const auto found =
            std::find_if(folder->children.begin(), folder->children.end(), [&](const auto& child) {
                return child->kind == Kind::Folder && child->bytes == name;
            });
        if (found != folder->children.end()) {
            folder = found->get();
            continue;
        }
        auto next = std::make_unique<Node>();
        next->kind = Kind::Folder;
        next->text = DecodedName(part);
        next->bytes = name;
        next->icon = folderIcon_;
        Node* made = next.get();
        // A folder made here goes after all children, not after the leading folders, so it can
        // follow files its parent already holds.
        Insert(folder, static_cast<int>(folder->children.size()), std::move(next), announce);
        folder = made;
    }
    return folder;
}

CProjectItemModel::Node* CProjectItemModel::AppendFileNode(Node* folder, ProjectFile& file,
                                                           bool announce) {
    // A file node carries no text of its own. The map entry lets IndexOfFile and
    // ShowsTheOpenProject find the row without walking the tree.
    auto node = std::make_unique<Node>();
    node->kind = Kind::File;
    node->file = &file;
    node->icon = fileIcon_;
    Node* made = node.get();
    Insert(folder, static_cast<int>(folder->children.size()), std::move(node), announce);
    fileNodes_.insert(&file, made);
    return made;
}

QModelIndex CProjectItemModel::AddFile(ProjectFile& file) {
    if (!root_)
        return QModelIndex();
    // Any missing folders and the file row are announced to views one by one, because the model is
    // not being reset here.
    return IndexOf(AppendFileNode(FolderFor(root_.get(), file.FileSequence, true), file, true));
}

QModelIndex CProjectItemModel::InsertFolder(const QModelIndex& parent, const QString& name) {
    // FolderOf turns an invalid parent into the root and a file into its folder. The target is
    // null only when there is no root.
    Node* target = NodeAt(FolderOf(parent));
    if (!target)
        return QModelIndex();
    auto folder = std::make_unique<Node>();
    folder->kind = Kind::Folder;
    folder->text = name;
    folder->bytes = name.toUtf8();
    folder->icon = folderIcon_;
    Node* made = folder.get();
    // Placed after the leading folders, so folders stay ahead of files.
    Insert(target, target->LeadingFolderCount(), std::move(folder), true);
    return IndexOf(made);
}

QString CProjectItemModel::FreeFolderName(const QModelIndex& parent) const {
    const Node* target = NodeAt(FolderOf(parent));
    // Both folder texts and file texts directly below the target count as taken, as they are shown
    // now. Without a target nothing is taken, and the result is "NewFolder1".
    const auto taken = [this, target](const QString& name) {
        return target && std::any_of(target->children.begin(), target->children.end(),
                                     [&](const auto& child) {
                                         return child->kind == Kind::Folder
                                                    ? child->text == name
                                                    : child->file && FileText(*child->file) == name;
                                     });
    };
    int number = 1;
    // Counts up from 1. With NewFolder1 and NewFolder3 present, the result is NewFolder2.
    while (taken(QStringLiteral("NewFolder%1").arg(number)))
        ++number;
    return QStringLiteral("NewFolder%1").arg(number);
}

// ---- arranging ------------------------------------------------------------

QModelIndex CProjectItemModel::FolderOf(const QModelIndex& index) const {
    const Node* node = NodeAt(index);
    if (!node)
        return RootIndex();
    // The fallback to the root covers a file node without a parent; Insert always sets one.
    if (node->kind == Kind::File)
        return node->parent ? IndexOf(node->parent) : RootIndex();
    return index;
}

bool CProjectItemModel::Move(const QModelIndex& item, const QModelIndex& target) {
    Node* node = NodeAt(item);
    Node* into = NodeAt(FolderOf(target));
    // An invalid target would resolve to the root through FolderOf, so it is refused here. Moving
    // the root, or dropping an item onto itself, is refused as well.
    if (!node || !into || !target.isValid() || node == root_.get() || item == target)
        return false;
    // A folder cannot move into itself or into one of its own folders.
    for (const Node* up = into; up; up = up->parent)
        if (up == node)
            return false;
    Node* from = node->parent;
    const int row = node->Row();
    // Counted while the item still stands in its old place, which is the form beginMoveRows
    // expects.
    const int destination = node->kind == Kind::Folder ? into->LeadingFolderCount()
                                                       : static_cast<int>(into->children.size());
    // Moving to where it already stands is no move for the item model.
    if (from == into && (destination == row || destination == row + 1))
        return true;
    // Qt refuses a move with a destination of row or row + 1 in the same parent; the early return
    // above has already handled those cases.
    beginMoveRows(IndexOf(from), row, row, IndexOf(into), destination);
    std::unique_ptr<Node> moving = std::move(from->children[row]);
    from->children.erase(from->children.begin() + row);
    moving->parent = into;
    // Erasing shifts the later rows up by one, so a destination past the old place in the same
    // parent drops by one. For a file at row 1 of four children, the destination is 4 and insertAt
    // is 3, the last place.
    const int insertAt = from == into && destination > row ? destination - 1 : destination;
    into->children.insert(into->children.begin() + insertAt, std::move(moving));
    endMoveRows();
    // The project learns the new FileSequence values and the new order at once.
    StoreLayout();
    return true;
}

// Recurses through the subtree so that every file below a removed folder leaves the map.
void CProjectItemModel::ForgetFiles(const Node* node) {
    if (node->file)
        fileNodes_.remove(node->file);
    for (const auto& child : node->children)
        ForgetFiles(child.get());
}

void CProjectItemModel::RemoveFile(const QModelIndex& file) {
    Node* node = NodeAt(file);
    if (!node || node->kind != Kind::File)
        return;
    Node* parent = node->parent;
    const int row = node->Row();
    // The entry pointer is kept aside because the node holding it is destroyed by the erase; the
    // project is told only after the row is gone from the views.
    ProjectFile* entry = node->file;
    beginRemoveRows(IndexOf(parent), row, row);
    fileNodes_.remove(entry);
    parent->children.erase(parent->children.begin() + row);
    endRemoveRows();
    project_.RemoveFile(entry);
}

void CProjectItemModel::RemoveFolder(const QModelIndex& folder) {
    Node* node = NodeAt(folder);
    if (!node || node->kind != Kind::Folder)
        return;
    Node* parent = node->parent;
    const int row = node->Row();
    beginRemoveRows(IndexOf(parent), row, row);
    // Runs before the erase, while the subtree still exists, so no map entry is left pointing at a
    // destroyed node.
    ForgetFiles(node);
    parent->children.erase(parent->children.begin() + row);
    endRemoveRows();
    // The files inside leave the project now: no row is left that names them.
    StoreLayout();
}

// Depth first in row order. Each folder appends "\" and its bytes to the sequence, or the UTF-8 of
// its text when the bytes are empty. Each file takes the sequence of the folder it sits in and
// joins `order`. A file in lib inside src gets ".\src\lib", and an empty folder adds nothing.
void CProjectItemModel::StoreLayoutOf(const Node* node, const std::string& sequence,
                                      std::vector<ProjectFile*>& order) const {
    for (const auto& child : node->children) {
        if (child->kind == Kind::Folder) {
            const QByteArray bytes = child->bytes.isEmpty() ? child->text.toUtf8() : child->bytes;
            StoreLayoutOf(child.get(), sequence + "\\" + bytes.toStdString(), order);
        } else if (child->file) {
            child->file->FileSequence = sequence;
            order.push_back(child->file);
        }
    }
}

void CProjectItemModel::StoreLayout() {
    // Does nothing without a root or an open project.
    if (!root_ || !project_.IsOpen())
        return;
    std::vector<ProjectFile*> order;
    StoreLayoutOf(root_.get(), ".", order);
    project_.ReplaceFileOrder(order);
}

void CProjectItemModel::MainFileChanged(const ProjectFile* previous) {
    // Both the old row and the new row are told their colour changed. A null entry, or one without
    // a row, gives an invalid index and is skipped. The project must already hold the new main
    // file when this is called.
    for (const ProjectFile* file :
         {previous, static_cast<const ProjectFile*>(project_.MainFile())}) {
        const QModelIndex index = IndexOfFile(file);
        if (index.isValid())
            emit dataChanged(index, index, {Qt::ForegroundRole});
    }
}

// ---- rows and indexes -----------------------------------------------------

CProjectItemModel::Node* CProjectItemModel::NodeAt(const QModelIndex& index) const {
    // The internal pointer is always a Node, because IndexOf and index() are the only places that
    // make indexes.
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

QModelIndex CProjectItemModel::IndexOf(const Node* node) const {
    if (!node)
        return QModelIndex();
    return createIndex(node->Row(), 0, const_cast<Node*>(node));
}

QModelIndex CProjectItemModel::RootIndex() const {
    return IndexOf(root_.get());
}

CProjectItemModel::Kind CProjectItemModel::KindOf(const QModelIndex& index) const {
    const Node* node = NodeAt(index);
    return node ? node->kind : Kind::None;
}

ProjectFile* CProjectItemModel::FileAt(const QModelIndex& index) const {
    const Node* node = NodeAt(index);
    return node ? node->file : nullptr;
}

QModelIndex CProjectItemModel::IndexOfFile(const ProjectFile* file) const {
    return file ? IndexOf(fileNodes_.value(file)) : QModelIndex();
}

// The invisible root has exactly one child, the root node, at row 0. Below it, rows map directly
// onto each node's children vector.
QModelIndex CProjectItemModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return QModelIndex();
    if (!parent.isValid())
        return row == 0 && root_ ? createIndex(0, 0, root_.get()) : QModelIndex();
    const Node* node = NodeAt(parent);
    // Relies on `parent` being a valid index of this model, whose node is always present.
    if (parent.column() != 0 || row >= static_cast<int>(node->children.size()))
        return QModelIndex();
    return createIndex(row, 0, node->children[row].get());
}

QModelIndex CProjectItemModel::parent(const QModelIndex& index) const {
    const Node* node = NodeAt(index);
    return node ? IndexOf(node->parent) : QModelIndex();
}

int CProjectItemModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return root_ ? 1 : 0;
    // Only column 0 has children.
    if (parent.column() != 0)
        return 0;
    return static_cast<int>(NodeAt(parent)->children.size());
}

int CProjectItemModel::columnCount(const QModelIndex&) const {
    return 1;
}

// ---- data -----------------------------------------------------------------

// Names are cut and compared as the file system's bytes and only then
// decoded, so a name that is not UTF-8 still shows its folder part right.
QString CProjectItemModel::FileText(const ProjectFile& file) const {
    const std::string& path = file.Path;
    // 1 shows the file name only, 2 the full path, and any other value the path relative to the
    // project directory when the path starts with it. If the directory were "/p/", then
    // "/p/src/a.asm" would show as "src/a.asm" with native separators.
    switch (settings_.ShowFullPathname) {
    case 1:
        return DecodedName(FileNamePart(path));
    case 2:
        return QDir::toNativeSeparators(DecodedName(path));
    default: {
        const std::string& directory = project_.ProjectDirectory();
        // An empty directory is not treated as a prefix, so the full path is shown.
        if (!directory.empty() && path.compare(0, directory.size(), directory) == 0)
            return QDir::toNativeSeparators(
                DecodedName(std::string_view(path).substr(directory.size())));
        return QDir::toNativeSeparators(DecodedName(path));
    }
    }
}

QVariant CProjectItemModel::data(const QModelIndex& index, int role) const {
    const Node* node = NodeAt(index);
    if (!node)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The root row shows the interface's label and the project file's name, joined by " - ".
        if (node->kind == Kind::Root)
            return QStringLiteral("%1 - %2").arg(
                QString::fromUtf8(LoadText(text::ProjectFilesRoot)),
                QString::fromStdString(project_.ProjectFileName()));
        return node->file ? FileText(*node->file) : node->text;
    case Qt::ToolTipRole:
        // Only file rows have a tooltip, which gives the full path.
        return node->file ? QVariant(QDir::toNativeSeparators(DecodedName(node->file->Path)))
                          : QVariant();
    case Qt::DecorationRole:
        return node->icon;
    case Qt::FontRole:
        if (node->kind == Kind::Root) {
            // Takes the tree view font of the application and makes it bold.
            QFont bold = QApplication::font("QTreeView");
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    case Qt::ForegroundRole:
        return node->file && node->file == project_.MainFile() ? QVariant(QBrush(kMainFileColour))
                                                               : QVariant();
    case kKindRole:
        return static_cast<int>(node->kind);
    default:
        return QVariant();
    }
}

bool CProjectItemModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    Node* node = NodeAt(index);
    // Only a folder's name can be edited.
    if (!node || node->kind != Kind::Folder || role != Qt::EditRole)
        return false;
    const QString trimmed = value.toString().trimmed();
    const StoredTextProblem problem = TreeFolderNameProblem(trimmed.toStdString());
    // An empty name is refused without the signal, even though the problem check above runs first.
    if (trimmed.isEmpty())
        return false;
    if (problem != StoredTextProblem::None) {
        emit FolderNameRefused(trimmed, problem);
        return false;
    }
    // A name left as it was keeps its bytes (it may not be UTF-8); a new one
    // is stored as the user typed it.
    if (trimmed != DecodedName(node->bytes.toStdString()))
        node->bytes = trimmed.toUtf8();
    // The shown text always takes the trimmed name.
    node->text = trimmed;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    // The files inside the renamed folder pick up the new folder part of their FileSequence.
    StoreLayout();
    return true;
}

Qt::ItemFlags CProjectItemModel::flags(const QModelIndex& index) const {
    // The root can be neither dragged nor edited, and only folders can be renamed. Every row
    // accepts drops, because FolderOf maps a file onto its folder.
    switch (KindOf(index)) {
    case Kind::Root:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    case Kind::Folder:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable |
               Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    case Kind::File:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
               Qt::ItemIsDropEnabled;
    case Kind::None:
        break;
    }
    return Qt::NoItemFlags;
}

Qt::DropActions CProjectItemModel::supportedDropActions() const {
    return Qt::CopyAction | Qt::MoveAction;
}

} // namespace zelt
