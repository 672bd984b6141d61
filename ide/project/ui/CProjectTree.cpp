#include "ide/project/ui/CProjectTree.h"

#include "ide/project/ui/CFileProperties.h"
#include "ide/project/ui/CMessageBox.h"
#include "ide/project/ui/CProjectActions.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

namespace zelt {
namespace {

constexpr int kNoTargetMargin = 20; // pixels at the left edge where a drop has no target

} // namespace

CProjectTree::CProjectTree(CProcessorCfg& processors, CGlobalSettings& settings, QWidget* parent)
    : QTreeView(parent), processors_(processors), settings_(settings),
      model_(new CProjectItemModel(project_, settings, this)), questions_(this),
      documents_(project_, host_),
      lifecycle_(project_, processors, settings, questions_, documents_, *this),
      actions_(std::make_unique<CProjectActions>(*this, *model_, project_, lifecycle_, documents_,
                                                 processors)) {
    setObjectName(QStringLiteral("ProjectTree"));
    setAccessibleName(tr("Project files"));
    setModel(model_);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setAcceptDrops(true);
    setDragEnabled(true);
    setDropIndicatorShown(true);
    setAutoExpandDelay(800); // hovering over a folder during a drag opens it
    setAutoScroll(true);
    setAutoScrollMargin(20);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setIconSize(QSize(16, 16));
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { actions_->FollowCurrent(current); });
    connect(model_, &CProjectItemModel::FolderNameRefused, this,
            [this](const QString& name, StoredTextProblem problem) {
                CMessageBox::Show(window(), CProjectActions::RefusedNameText(name, problem),
                                  QString(), QMessageBox::Ok, QMessageBox::Warning);
            });
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { emit ContextMenuRequested(viewport()->mapToGlobal(pos)); });
}

CProjectTree::~CProjectTree() = default;

void CProjectTree::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        setAccessibleName(tr("Project files"));
    QTreeView::changeEvent(event);
}

// ---- the rows -------------------------------------------------------------

void CProjectTree::Rebuild() {
    // The tree already shows this project (the path display changed): what
    // the user arranged, dragged files and new empty folders, stays; only
    // the file texts follow the display.
    if (model_->ShowsTheOpenProject()) {
        model_->StoreLayout();
        model_->RefreshFileTexts();
        return;
    }
    actions_->ForgetEntries();
    model_->Rebuild();
    expandAll();
    std::vector<ProjectFile*> files;
    for (const auto& entry : project_.Files())
        files.push_back(entry.get());
    for (ProjectFile* file : files)
        documents_.FollowNewFile(*file);
}

void CProjectTree::AddTreeFolder(const std::string& name) {
    model_->InsertFolder(model_->RootIndex(), QString::fromStdString(name));
}

void CProjectTree::AddFileToTree(ProjectFile& file) {
    if (model_->AddFile(file).isValid())
        documents_.FollowNewFile(file);
}

void CProjectTree::UpdateCaption() {
    if (host_.updateCaption)
        host_.updateCaption();
}

QString CProjectTree::FindProjectFileByName(const QString& name) const {
    for (const auto& entry : project_.Files())
        if (QFileInfo(QString::fromStdString(entry->Path)).fileName() == name)
            return QString::fromStdString(entry->Path);
    return QString();
}

// ---- selection ------------------------------------------------------------

CProjectTree::Selection CProjectTree::SelectedKind() const {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !selectionModel()->isSelected(current))
        return Selection::None;
    switch (model_->KindOf(current)) {
    case CProjectItemModel::Kind::Root:
        return Selection::Root;
    case CProjectItemModel::Kind::Folder:
        return Selection::Folder;
    case CProjectItemModel::Kind::File:
        return Selection::File;
    case CProjectItemModel::Kind::None:
        break;
    }
    return Selection::None;
}

QList<QPersistentModelIndex> CProjectTree::SelectedNonRootIndexes() const {
    QList<QPersistentModelIndex> indexes;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        if (index != model_->RootIndex())
            indexes << index;
    return indexes;
}

bool CProjectTree::MoveItem(const QModelIndex& item, const QModelIndex& target) {
    const QPersistentModelIndex moving = item;
    const QPersistentModelIndex folder = model_->FolderOf(target);
    if (!model_->Move(item, target))
        return false;
    expand(folder);
    clearSelection();
    setCurrentIndex(moving);
    return true;
}

// ---- commands -------------------------------------------------------------

void CProjectTree::OnNewProject() {
    actions_->OnNewProject();
}
void CProjectTree::OnProjectSetting() {
    actions_->OnProjectSetting();
}
void CProjectTree::OnAddFiles() {
    actions_->OnAddFiles();
}
void CProjectTree::AddFilePaths(const QStringList& paths) {
    actions_->AddFilePaths(paths);
}
void CProjectTree::OnOpenFile() {
    actions_->OnOpenFile();
}
void CProjectTree::OnRemoveFile(bool ask) {
    actions_->OnRemoveFile(ask);
}
void CProjectTree::OnSetActive() {
    actions_->OnSetActive();
}
void CProjectTree::OnFileProperty() {
    actions_->OnFileProperty();
}
void CProjectTree::OnShellOpen() {
    actions_->OnShellOpen();
}
void CProjectTree::OnBrowseProject() {
    actions_->OnBrowseProject();
}
QModelIndex CProjectTree::OnAddFolder(bool edit) {
    return actions_->OnAddFolder(edit);
}
void CProjectTree::OnRemoveFolder(bool ask) {
    actions_->OnRemoveFolder(ask);
}
void CProjectTree::OnRenameFolder() {
    actions_->OnRenameFolder();
}
CFileProperties* CProjectTree::PropertiesWindow() const {
    return actions_->PropertiesWindow();
}

// ---- drag and drop --------------------------------------------------------

QModelIndex CProjectTree::DropTargetAt(const QPoint& pos) const {
    if (pos.x() < kNoTargetMargin)
        return QModelIndex();
    return indexAt(pos);
}

void CProjectTree::startDrag(Qt::DropActions supportedActions) {
    if (currentIndex() == model_->RootIndex())
        return;
    QTreeView::startDrag(supportedActions);
}

void CProjectTree::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() == this || (event->mimeData()->hasUrls() && project_.IsOpen())) {
        QAbstractItemView::dragEnterEvent(event);
        event->acceptProposedAction();
        return;
    }
    event->ignore();
}

void CProjectTree::dragMoveEvent(QDragMoveEvent* event) {
    QAbstractItemView::dragMoveEvent(event); // auto-scroll at the edges and hover-expand
    if (event->source() == this && !DropTargetAt(event->position().toPoint()).isValid()) {
        event->ignore();
        return;
    }
    event->setDropAction(event->source() == this ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void CProjectTree::dropEvent(QDropEvent* event) {
    if (event->source() != this) {
        QStringList paths;
        for (const QUrl& url : event->mimeData()->urls())
            if (url.isLocalFile())
                paths << url.toLocalFile();
        AddFilePaths(paths);
        event->acceptProposedAction();
        return;
    }
    const QModelIndex target = DropTargetAt(event->position().toPoint());
    const QModelIndex dragged = currentIndex();
    // The move is done here, so the view must not remove the source rows itself.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (target.isValid() && dragged.isValid())
        MoveItem(dragged, target);
}

// ---- keyboard and mouse ---------------------------------------------------

void CProjectTree::mouseDoubleClickEvent(QMouseEvent* event) {
    if (model_->KindOf(indexAt(event->position().toPoint())) == CProjectItemModel::Kind::File) {
        OnOpenFile();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

// Delete removes the selected files or folder, Enter opens the selected files.
void CProjectTree::keyPressEvent(QKeyEvent* event) {
    const Selection selection = SelectedKind();
    if (event->key() == Qt::Key_Delete && selection == Selection::File) {
        OnRemoveFile();
        return;
    }
    if (event->key() == Qt::Key_Delete && selection == Selection::Folder) {
        OnRemoveFolder();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        selection == Selection::File) {
        OnOpenFile();
        return;
    }
    QTreeView::keyPressEvent(event);
}

} // namespace zelt
