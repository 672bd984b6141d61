/*
 * Shows the open project in a QTreeWidget and carries out the project commands, drag and drop, and
 * the lifecycle's questions and hooks on it. Each file row stores its kind and its entry's
 * address, and the entry keeps its row in TreeItem. Rows are turned back into entries through the
 * project, and folders keep their stored name bytes under kFolderBytesRole. The rebuilding_ flag
 * is raised while the code itself builds, inserts or moves rows, so that OnItemChanged reacts to
 * folder renames by the user. StoreLayout writes each file's FileSequence and the file order from
 * the rows into the project.
 */
#include "ide/project/ui/CProjectTree.h"

#include "common/Paths.h"
#include "common/StringTable.h"
#include "ide/editor/CDoc.h"
#include "ide/editor/ViewHints.h"
#include "ide/project/ui/CFileProperties.h"
#include "ide/project/ui/CMessageBox.h"
#include "ide/project/ui/CNewProject.h"
#include "ide/project/ui/NativeNames.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QUrl>

namespace zelt {
namespace {

// Holds kRootItem, kFolderItem or kFileItem, which decides how every handler treats a row.
constexpr int kKindRole = Qt::UserRole;
constexpr int kEntryRole = Qt::UserRole + 1;
constexpr int kFolderBytesRole = Qt::UserRole + 2; // a folder's name as the project file holds it
// A drag from inside the tree that is within this many pixels of the viewport's left edge is
// ignored by dragMoveEvent and moves nothing in dropEvent.
constexpr int kNoTargetMargin = 20; // pixels at the left edge where a drop has no target
const QColor kMainFileColour(0, 0, 200);

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Loads an interface text by its id and decodes it as UTF-8.
QString LocalText(int id)
{
    return QString::fromUtf8(LoadText(id));
}

// Messages of the system use "\r\n"; a message box wants "\n".
QString MessageText(const std::string& text)
{
    return Q(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// "Description|*.ext;*.ext2|..." as a Qt filter list.
QString QtFilter(const std::string& filter)
{
    // Parts pair up as a description and its patterns, with semicolons turned into spaces.
    // "Source|*.asm;*.inc" gives "Source (*.asm *.inc)"; a last part with no pair is dropped.
    const QStringList parts = Q(filter).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return filters.join(QStringLiteral(";;"));
}

QIcon RootIcon()
{
    // Drawn once, when the tree is built, and shared by every root row made later.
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

QByteArray Bytes(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

// The reason, in the interface language, why a name cannot be stored in the
// project file.
QString ProblemText(StoredTextProblem problem)
{
    // StoredTextProblem::None gives an empty string.
    switch (problem) {
    case StoredTextProblem::Semicolon: return LocalText(text::NameHoldsSemicolon);
    case StoredTextProblem::LineBreak: return LocalText(text::NameHoldsLineBreak);
    case StoredTextProblem::Backslash: return LocalText(text::NameHoldsBackslash);
    case StoredTextProblem::EdgeBlank: return LocalText(text::NameHasEdgeBlank);
    case StoredTextProblem::Empty: return LocalText(text::NameEmpty);
    case StoredTextProblem::None: break;
    }
    return QString();
}

QString RefusedNameText(const QString& name, StoredTextProblem problem)
{
    // The first "%s" of the message takes the name and the second takes the reason.
    QString text = LocalText(text::NameNotStorable);
    text.replace(text.indexOf(QStringLiteral("%s")), 2, name);
    text.replace(text.indexOf(QStringLiteral("%s")), 2, ProblemText(problem));
    return text;
}

} // namespace

CProjectTree::CProjectTree(CProcessorCfg& processors, CGlobalSettings& settings, QWidget* parent)
    : QTreeWidget(parent),
      processors_(processors),
      settings_(settings),
      lifecycle_(project_, processors, settings, *this),
      rootIcon_(RootIcon()),
      folderIcon_(QApplication::style()->standardIcon(QStyle::SP_DirIcon))
{
    setObjectName(QStringLiteral("ProjectTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setAcceptDrops(true);
    setDragEnabled(true);
    setDropIndicatorShown(true);
    setAutoExpandDelay(800);  // hovering over a folder during a drag opens it
    setAutoScroll(true);
    setAutoScrollMargin(20);
    // Editing starts only from the edit key or from editItem, never from a click.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setIconSize(QSize(16, 16));
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    // Item changes reach OnItemChanged, where only folder renames that the code did not make
    // itself are handled.
    connect(this, &QTreeWidget::itemChanged, this, &CProjectTree::OnItemChanged);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CProjectTree::OnSelectionChanged);
    // The context menu position is sent on in global coordinates.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { emit ContextMenuRequested(viewport()->mapToGlobal(pos)); });
}

CProjectTree::~CProjectTree()
{
    // The properties window is closed before the tree goes.
    if (properties_)
        properties_->close();
}

CFileProperties* CProjectTree::PropertiesWindow() const
{
    return properties_;
}

// ---- building the tree ----------------------------------------------------

// Names are cut and compared as the file system's bytes and only then
// decoded, so a name that is not UTF-8 still shows its folder part right.
QString CProjectTree::FileItemText(const ProjectFile& file) const
{
    const std::string& path = file.Path;
    // 1 shows the file name only, 2 the full path, and any other value the path relative to the
    // project directory when the path starts with it; an empty directory shows the full path.
    switch (settings_.ShowFullPathname) {
    case 1:
        return DecodedName(FileNamePart(path));
    case 2:
        return QDir::toNativeSeparators(DecodedName(path));
    default: {
        const std::string& directory = project_.ProjectDirectory();
        if (!directory.empty() && path.compare(0, directory.size(), directory) == 0)
            return QDir::toNativeSeparators(DecodedName(std::string_view(path).substr(directory.size())));
        return QDir::toNativeSeparators(DecodedName(path));
    }
    }
}

bool CProjectTree::ShowsTheOpenProject() const
{
    if (!root_ || !project_.IsOpen() || builtFor_ != project_.ProjectFilePath())
        return false;
    // Every entry's TreeItem must be a row of this tree. An entry added without a row, or left
    // with a row from an earlier tree, makes this false.
    for (const auto& entry : project_.Files()) {
        const auto* item = static_cast<const QTreeWidgetItem*>(entry->TreeItem);
        if (!item || item->treeWidget() != this)
            return false;
    }
    return true;
}

void CProjectTree::RefreshFileTexts(QTreeWidgetItem* item)
{
    // File rows get a fresh text, and anything that is not a file row is searched further, so
    // nested folders are covered.
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        if (const ProjectFile* file = FileOfItem(child))
            child->setText(0, FileItemText(*file));
        else
            RefreshFileTexts(child);
    }
}

void CProjectTree::Rebuild()
{
    // The tree already shows this project (the path display changed): what
    // the user arranged and has not stored yet, dragged files and new empty
    // folders, stays; only the file texts follow the display.
    if (ShowsTheOpenProject()) {
        // The project first takes the arrangement the rows show now, so that it holds the rows the
        // user made.
        StoreLayout();
        // setText emits itemChanged, so the flag is raised; the old value is restored, which keeps
        // a caller's raised flag.
        const bool wasRebuilding = rebuilding_;
        rebuilding_ = true;
        RefreshFileTexts(root_);
        rebuilding_ = wasRebuilding;
        return;
    }
    rebuilding_ = true;
    builtFor_.clear();
    // clear() deletes every row. Until the loop below runs, each entry's TreeItem still points at
    // a deleted item.
    clear();
    root_ = nullptr;
    if (!project_.IsOpen()) {
        rebuilding_ = false;
        return;
    }
    root_ = new QTreeWidgetItem(this);
    root_->setText(0, QStringLiteral("%1 - %2").arg(LocalText(text::ProjectFilesRoot), Q(project_.ProjectFileName())));
    root_->setIcon(0, rootIcon_);
    root_->setData(0, kKindRole, kRootItem);
    root_->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled);
    QFont bold = font();
    bold.setBold(true);
    root_->setFont(0, bold);
    root_->setExpanded(true);
    builtFor_ = project_.ProjectFilePath();
    // TreeItem is reset before any row is made, so AddFileItem and the lookups by row never meet a
    // deleted item.
    for (const auto& entry : project_.Files())
        entry->TreeItem = nullptr;
    std::vector<ProjectFile*> files;
    for (const auto& entry : project_.Files())
        files.push_back(entry.get());
    for (ProjectFile* file : files)
        AddFileItem(*file);
    // Every folder is shown open after a full rebuild.
    expandAll();
    rebuilding_ = false;
}

int CProjectTree::LeadingFolderCount(const QTreeWidgetItem* parent) const
{
    int count = 0;
    // Counts the run of folders at the start of `parent`. Folder, Folder, File gives 2, which is
    // where a new or moved folder goes.
    while (count < parent->childCount() && parent->child(count)->data(0, kKindRole).toInt() == kFolderItem)
        ++count;
    return count;
}

QTreeWidgetItem* CProjectTree::InsertFolder(QTreeWidgetItem* parent, const QString& name)
{
    auto* folder = new QTreeWidgetItem;
    folder->setText(0, name);
    // A new folder's bytes are the UTF-8 of the name it was given.
    folder->setData(0, kFolderBytesRole, name.toUtf8());
    folder->setIcon(0, folderIcon_);
    folder->setData(0, kKindRole, kFolderItem);
    folder->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
                     Qt::ItemIsDropEnabled);
    const bool wasRebuilding = rebuilding_;
    rebuilding_ = true;
    // Placed after the leading folders, with the flag raised while the row joins the tree.
    parent->insertChild(LeadingFolderCount(parent), folder);
    rebuilding_ = wasRebuilding;
    return folder;
}

QTreeWidgetItem* CProjectTree::FolderFor(const std::string& fileSequence)
{
    // Starts at root_, so callers must have a root; AddFileItem and AddTreeFolder check for one.
    QTreeWidgetItem* folder = root_;
    // Folder names are matched and kept as the file's bytes: a name that is
    // not UTF-8 is written back exactly as it was read.
    for (const std::string& part : FileSequenceFolders(fileSequence)) {
        const QByteArray name = Bytes(part);
        QTreeWidgetItem* next = nullptr;
        // The first folder child whose stored bytes match is reused, so two folders with the same
        // bytes are never told apart.
        for (int child = 0; child < folder->childCount() && !next; ++child) {
            QTreeWidgetItem* candidate = folder->child(child);
            if (candidate->data(0, kKindRole).toInt() == kFolderItem &&
                candidate->data(0, kFolderBytesRole).toByteArray() == name)
                next = candidate;
        }
        if (!next) {
            next = new QTreeWidgetItem;
            next->setText(0, DecodedName(part));
            next->setData(0, kFolderBytesRole, name);
            next->setIcon(0, folderIcon_);
            next->setData(0, kKindRole, kFolderItem);
            next->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
                           Qt::ItemIsDropEnabled);
            // A folder made here goes after all children, so it can follow files already in its
            // parent.
            folder->addChild(next);
        }
        folder = next;
    }
    return folder;
}

QTreeWidgetItem* CProjectTree::AddFileItem(ProjectFile& file)
{
    if (!root_)
        return nullptr;
    // The flag stays raised while the row is filled in and added, and it is restored before the
    // host hooks run.
    const bool wasRebuilding = rebuilding_;
    rebuilding_ = true;
    QTreeWidgetItem* folder = FolderFor(file.FileSequence);
    auto* item = new QTreeWidgetItem;
    item->setText(0, FileItemText(file));
    item->setToolTip(0, QDir::toNativeSeparators(DecodedName(file.Path)));
    // A name that is not UTF-8 names no file as text: its icon is the plain one.
    const QFileIconProvider icons;
    const QIcon icon = IsUtf8(file.Path) ? icons.icon(QFileInfo(DecodedName(file.Path))) : QIcon();
    item->setIcon(0, icon.isNull() ? icons.icon(QFileIconProvider::File) : icon);
    item->setData(0, kKindRole, kFileItem);
    // The entry's address, stored as an integer in the row's data.
    item->setData(0, kEntryRole, QVariant::fromValue(reinterpret_cast<quintptr>(&file)));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    folder->addChild(item);
    // Links the entry to its row. FileOfItem and ShowsTheOpenProject rely on this link.
    file.TreeItem = item;
    if (project_.MainFile() == &file)
        item->setForeground(0, kMainFileColour);
    rebuilding_ = wasRebuilding;
    // A file already open in an editor belongs to the project's document from now on.
    if (CDoc* open = host_.findDocument ? host_.findDocument(Q(file.Path)) : nullptr)
        AttachDocument(open);
    if (file.Opened) {
        // Cleared before opening, so a file marked Opened reopens only once.
        file.Opened = 0;
        if (host_.openDocument)
            host_.openDocument(Q(file.Path));
    }
    return item;
}

ProjectFile* CProjectTree::FileOfItem(const QTreeWidgetItem* item) const
{
    // Null for a null row, the root or a folder; otherwise the project looks up the entry whose
    // TreeItem is this row.
    if (!item || item->data(0, kKindRole).toInt() != kFileItem)
        return nullptr;
    return project_.FindFileByTreeItem(item);
}

void CProjectTree::SetMainFile(ProjectFile* file)
{
    // The old main file's row goes back to the palette's text colour before the project takes the
    // new file; a null file leaves no main file.
    if (ProjectFile* old = project_.MainFile(); old && old->TreeItem)
        static_cast<QTreeWidgetItem*>(old->TreeItem)->setForeground(0, palette().text());
    project_.SetMainFile(file);
    if (file && file->TreeItem)
        static_cast<QTreeWidgetItem*>(file->TreeItem)->setForeground(0, kMainFileColour);
    // Showing the window's own entry again lets its main-file display follow the change.
    if (properties_)
        properties_->ShowEntry(properties_->Entry());
}

// ---- layout -------------------------------------------------------------

void CProjectTree::StoreLayoutOf(QTreeWidgetItem* item, const std::string& sequence, std::vector<ProjectFile*>& order)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        // Depth first in row order. A folder appends "\" and its bytes, or the UTF-8 of its text
        // when the bytes are empty, and a file takes its folder's sequence. A file in lib inside
        // src gets ".\src\lib".
        if (child->data(0, kKindRole).toInt() == kFolderItem) {
            const QByteArray bytes = child->data(0, kFolderBytesRole).toByteArray();
            StoreLayoutOf(child, sequence + "\\" + (bytes.isEmpty() ? child->text(0).toUtf8() : bytes).toStdString(),
                          order);
        } else if (ProjectFile* file = FileOfItem(child)) {
            file->FileSequence = sequence;
            order.push_back(file);
        }
    }
}

void CProjectTree::StoreLayout()
{
    // Does nothing without a root or an open project.
    if (!root_ || !project_.IsOpen())
        return;
    std::vector<ProjectFile*> order;
    StoreLayoutOf(root_, ".", order);
    project_.ReplaceFileOrder(order);
}

// ---- selection ----------------------------------------------------------

CProjectTree::Selection CProjectTree::SelectedKind() const
{
    const QTreeWidgetItem* item = currentItem();
    // The current row counts only while it is also selected, so keys do nothing on a focused but
    // unselected row.
    if (!item || !item->isSelected())
        return Selection::None;
    switch (item->data(0, kKindRole).toInt()) {
    case kRootItem: return Selection::Root;
    case kFolderItem: return Selection::Folder;
    case kFileItem: return Selection::File;
    default: return Selection::None;
    }
}

QList<QTreeWidgetItem*> CProjectTree::SelectedNonRootItems() const
{
    QList<QTreeWidgetItem*> items;
    for (QTreeWidgetItem* item : selectedItems())
        if (item != root_)
            items << item;
    return items;
}

void CProjectTree::OnSelectionChanged()
{
    // A folder or root row gives a null entry, so the window then shows none.
    if (properties_)
        properties_->ShowEntry(FileOfItem(currentItem()));
}

QString CProjectTree::FindProjectFileByName(const QString& name) const
{
    // The first entry whose file-name part equals `name`, compared case-sensitively; an empty
    // string when none matches.
    for (const auto& entry : project_.Files())
        if (QFileInfo(Q(entry->Path)).fileName() == name)
            return Q(entry->Path);
    return QString();
}

void CProjectTree::AttachDocument(CDoc* document)
{
    ProjectFile* file = project_.FindFile(document->PathName().toStdString());
    // A document whose path is not in the project is left alone.
    if (!file)
        return;
    // A document taken over by the project shows the marks the project keeps for it.
    const bool newlyAttached = file->Document != document;
    file->Document = document;
    if (newlyAttached)
        document->UpdateAllViews(ViewHint::kRestoreMarkers);
    const std::string path = file->Path;
    // The entry is looked up again by path when the document is destroyed, because it may have
    // left the project by then. Document is cleared only if it still points at this document.
    connect(document, &QObject::destroyed, this, [this, path, document] {
        if (ProjectFile* entry = project_.FindFile(path); entry && entry->Document == document)
            entry->Document = nullptr;
    });
}

// ---- commands -----------------------------------------------------------

void CProjectTree::OnNewProject()
{
    CNewProject dialog(processors_, CNewProject::Mode::Create, window());
    // The dialog proposes the current directory, with a trailing '/'.
    dialog.SetProjectPath(QDir::currentPath() + QLatin1Char('/'));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Stops when the lifecycle cannot make the project, or when no starter source was asked for.
    if (!lifecycle_.NewProject(dialog.ProjectPath().toStdString(), dialog.ProjectName().toStdString(),
                               dialog.ProcessorName().toStdString()) ||
        !dialog.StarterSource())
        return;
    // The starter source makes the new project build at once.
    const QString path = Q(project_.ProjectDirectory()) + QFileInfo(dialog.ProjectName()).completeBaseName() +
                         QStringLiteral(".asm");
    QString error;
    if (!CNewProject::WriteStarterSource(path, dialog.ProcessorName(), &error)) {
        // After a write failure the new project stays open, without a source file.
        CMessageBox::Show(window(), CDoc::OpenFailureMessage(path, error));
        return;
    }
    auto entry = std::make_unique<ProjectFile>();
    entry->Path = QFileInfo(path).absoluteFilePath().toStdString();
    // The source joins the project inside the folder named by kSourceFolderName, directly below
    // the root.
    entry->FileSequence = std::string(".\\") + kSourceFolderName;
    // When the project refuses the entry, no row is made and no main file is set, but the project
    // is still saved.
    if (ProjectFile* file = project_.AddFile(std::move(entry))) {
        AddFileItem(*file);
        SetMainFile(file);
    }
    lifecycle_.SaveProject();
    if (host_.openDocument)
        host_.openDocument(path);
}

void CProjectTree::OnProjectSetting()
{
    if (!project_.IsOpen())
        return;
    CNewProject dialog(processors_, CNewProject::Mode::Settings, window());
    dialog.SetProjectPath(Q(project_.ProjectDirectory()));
    dialog.SetProjectName(Q(project_.ProjectFileName()));
    // The lifecycle gives the processor to preselect; the processor is applied only when the
    // dialog is accepted.
    dialog.SelectProcessor(lifecycle_.BeginProjectSetting());
    if (dialog.exec() == QDialog::Accepted)
        lifecycle_.ApplyProcessor(dialog.ProcessorName().toStdString());
}

void CProjectTree::AddFilePaths(const QStringList& paths)
{
    // Checks run in this order for each path: a name the project file can store, an existing file,
    // not already in the project, and then the entry is added.
    if (!project_.IsOpen() || !root_)
        return;
    QString duplicates;
    QStringList refused;
    for (const QString& path : paths) {
        // Absolute, with Qt's '/' separators.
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
            // Every "%s" of the message takes the path.
            refused << LocalText(text::FileMissing).replace(QStringLiteral("%s"), QDir::toNativeSeparators(absolutePath));
            continue;
        }
        if (project_.HasFile(absolute)) {
            duplicates += QDir::toNativeSeparators(Q(absolute)) + QStringLiteral("\n");
            continue;
        }
        // An entry that the project refuses gets no row and no message.
        if (ProjectFile* entry = project_.AddFile(absolute))
            AddFileItem(*entry);
    }
    // Each refusal is its own paragraph in one warning, and all duplicates share one message, one
    // per line.
    if (!refused.isEmpty())
        CMessageBox::Show(window(), refused.join(QStringLiteral("\n\n")), QString(), QMessageBox::Ok,
                          QMessageBox::Warning);
    if (!duplicates.isEmpty())
        CMessageBox::Show(window(), LocalText(text::FilesAlreadyInProject).replace(QStringLiteral("%s"), duplicates));
    root_->setExpanded(true);
}

void CProjectTree::OnAddFiles()
{
    if (!project_.IsOpen())
        return;
    // The dialog starts in the project directory with the assembly filter; a cancel gives an empty
    // list, so nothing is added.
    const QStringList paths = QFileDialog::getOpenFileNames(window(), LocalText(text::ChooseFile), Q(project_.ProjectDirectory()),
                                                            QtFilter(LoadText(text::AssemblyFileFilter)));
    AddFilePaths(paths);
}

void CProjectTree::OnOpenFile()
{
    // Folder rows in the selection are skipped. A missing file gets its own message, and the rest
    // still open.
    for (QTreeWidgetItem* item : SelectedNonRootItems()) {
        ProjectFile* file = FileOfItem(item);
        if (!file)
            continue;
        if (!FileExists(file->Path)) {
            CMessageBox::Show(window(), LocalText(text::FileMissing).replace(QStringLiteral("%s"),
                                                                 QDir::toNativeSeparators(DecodedName(file->Path))));
            continue;
        }
        if (host_.openDocument)
            host_.openDocument(Q(file->Path));
    }
    // Focus returns to the tree after the editors have opened.
    setFocus();
}

void CProjectTree::OnRemoveFile(bool ask)
{
    const QList<QTreeWidgetItem*> items = SelectedNonRootItems();
    if (items.isEmpty())
        return;
    // One question covers the whole selection.
    if (ask && CMessageBox::Show(window(), LocalText(text::ConfirmRemoveFiles), QString(), QMessageBox::Yes | QMessageBox::No) !=
                   QMessageBox::Yes)
        return;
    for (QTreeWidgetItem* item : items) {
        if (item->data(0, kKindRole).toInt() != kFileItem)
            continue;
        // FileOfItem is asked before the entry leaves, because afterwards the row no longer leads
        // to an entry.
        if (properties_ && properties_->Entry() == FileOfItem(item))
            properties_->ShowEntry(nullptr);
        // The entry leaves the project before its row is deleted.
        project_.RemoveFileByTreeItem(item);
        delete item;
    }
}

void CProjectTree::OnSetActive()
{
    QTreeWidgetItem* item = currentItem();
    if (!project_.IsOpen() || !item || item == root_)
        return;
    // A folder row gives no entry, so the main file is cleared.
    SetMainFile(FileOfItem(item)); // a folder has no entry: no main file
}

void CProjectTree::OnFileProperty()
{
    // Made once, as a child of the tree. Its main-file changes go through SetMainFile, so the row
    // colour follows them.
    if (!properties_) {
        properties_ = new CFileProperties(this);
        properties_->SetMainFileSetter([this](ProjectFile* file) { SetMainFile(file); },
                                       [this] { return project_.MainFile(); });
    }
    properties_->ShowEntry(FileOfItem(currentItem()));
    properties_->show();
    properties_->raise();
    properties_->activateWindow();
}

void CProjectTree::OnShellOpen()
{
    // Stops at the first file that cannot be opened and shows one message for it; later files are
    // not tried.
    for (QTreeWidgetItem* item : SelectedNonRootItems()) {
        ProjectFile* file = FileOfItem(item);
        if (!file)
            continue;
        const bool exists = FileExists(file->Path);
        if (exists && QDesktopServices::openUrl(LocalFileUrl(file->Path)))
            continue;
        // The reason depends on whether the file exists at all.
        const QString reason = exists ? tr("No application is registered for this file.")
                                      : tr("The system cannot find the file specified.");
        QString text = LocalText(text::CallFailed);
        // The first "%s" takes the command name and the second takes the reason.
        text.replace(text.indexOf(QStringLiteral("%s")), 2, tr("Shell Open"));
        text.replace(text.indexOf(QStringLiteral("%s")), 2, reason);
        CMessageBox::Show(window(), text.trimmed());
        return;
    }
}

void CProjectTree::OnBrowseProject()
{
    // Opens the project directory with the desktop's handler for a folder URL.
    if (project_.IsOpen())
        QDesktopServices::openUrl(LocalFileUrl(project_.ProjectDirectory()));
}

QTreeWidgetItem* CProjectTree::OnAddFolder(bool edit)
{
    if (!project_.IsOpen() || !root_)
        return nullptr;
    // With no current row the folder goes into the root, and with a file row it goes into that
    // file's folder.
    QTreeWidgetItem* target = currentItem() ? currentItem() : root_;
    if (target->data(0, kKindRole).toInt() == kFileItem)
        target = target->parent() ? target->parent() : root_;
    int number = 1;
    // Folder and file texts directly below the target both count as taken. With NewFolder1 and
    // NewFolder3 present, the new folder is NewFolder2.
    const auto taken = [target](const QString& name) {
        for (int i = 0; i < target->childCount(); ++i)
            if (target->child(i)->text(0) == name)
                return true;
        return false;
    };
    while (taken(QStringLiteral("NewFolder%1").arg(number)))
        ++number;
    QTreeWidgetItem* folder = InsertFolder(target, QStringLiteral("NewFolder%1").arg(number));
    target->setExpanded(true);
    setCurrentItem(folder);
    if (edit) {
        // Saved so that OnItemChanged can put the name back when the typed one is empty or
        // refused.
        folderTextBeforeEdit_ = folder->text(0);
        editItem(folder);
    }
    return folder;
}

void CProjectTree::OnRemoveFolder(bool ask)
{
    QTreeWidgetItem* item = currentItem();
    if (!item || item->data(0, kKindRole).toInt() != kFolderItem)
        return;
    if (ask && CMessageBox::Show(window(), LocalText(text::ConfirmRemoveFolder), QString(), QMessageBox::Yes | QMessageBox::No) !=
                   QMessageBox::Yes)
        return;
    // The window is cleared for any folder, whether or not it showed a file inside it.
    if (properties_)
        properties_->ShowEntry(nullptr);
    // Deleting the row deletes every row inside it as well.
    delete item;
    // The files inside leave the project now, so that no entry keeps an item that is gone.
    StoreLayout();
}

void CProjectTree::OnRenameFolder()
{
    QTreeWidgetItem* item = currentItem();
    if (!item || item->data(0, kKindRole).toInt() != kFolderItem)
        return;
    // Kept so that a refused or empty new name can be put back.
    folderTextBeforeEdit_ = item->text(0);
    editItem(item);
}

void CProjectTree::OnItemChanged(QTreeWidgetItem* item, int column)
{
    // Ignores the code's own edits, other columns and any row that is not a folder.
    if (rebuilding_ || column != 0 || item->data(0, kKindRole).toInt() != kFolderItem)
        return;
    const QString trimmed = item->text(0).trimmed();
    const StoredTextProblem problem = TreeFolderNameProblem(trimmed.toStdString());
    const bool refused = !trimmed.isEmpty() && problem != StoredTextProblem::None;
    rebuilding_ = true;
    // An empty or refused name goes back to the text saved before the edit, or to "NewFolder" if
    // none was saved. A valid name loses its edge blanks.
    if (trimmed.isEmpty() || refused)
        item->setText(0, folderTextBeforeEdit_.isEmpty() ? QStringLiteral("NewFolder") : folderTextBeforeEdit_);
    else if (trimmed != item->text(0))
        item->setText(0, trimmed);
    // A name left as it was keeps its bytes (it may not be UTF-8); a new
    // one is stored as the user typed it.
    if (item->text(0) != DecodedName(item->data(0, kFolderBytesRole).toByteArray().toStdString()))
        item->setData(0, kFolderBytesRole, item->text(0).toUtf8());
    // Cleared rather than restored, because this handler only runs with the flag down.
    rebuilding_ = false;
    // The accepted name becomes the text to restore at the next edit.
    folderTextBeforeEdit_ = item->text(0);
    StoreLayout();
    // The warning comes after the old name is back and the layout is stored.
    if (refused)
        CMessageBox::Show(window(), RefusedNameText(trimmed, problem), QString(), QMessageBox::Ok,
                          QMessageBox::Warning);
}

// ---- drag and drop ------------------------------------------------------

QTreeWidgetItem* CProjectTree::DropTargetAt(const QPoint& pos) const
{
    if (pos.x() < kNoTargetMargin)
        return nullptr;
    // Left of the margin there is never a target, so the drop moves nothing.
    return itemAt(pos);
}

bool CProjectTree::MoveItem(QTreeWidgetItem* item, QTreeWidgetItem* target)
{
    // The root is the only top-level row, so any other item has a parent for removeChild.
    if (!item || !target || item == target || item == root_)
        return false;
    if (target->data(0, kKindRole).toInt() == kFileItem)
        target = target->parent() ? target->parent() : root_;
    // A folder cannot move into itself or into one of its own folders.
    for (QTreeWidgetItem* up = target; up; up = up->parent())
        if (up == item)
            return false;
    const bool wasRebuilding = rebuilding_;
    rebuilding_ = true;
    QTreeWidgetItem* parent = item->parent();
    // removeChild keeps the item and its subtree alive until insertChild places them again.
    parent->removeChild(item);
    const bool isFolder = item->data(0, kKindRole).toInt() == kFolderItem;
    // A folder goes after the target's leading folders, counted after the item has left, and a
    // file goes at the end.
    target->insertChild(isFolder ? LeadingFolderCount(target) : target->childCount(), item);
    rebuilding_ = wasRebuilding;
    target->setExpanded(true);
    // The selection is left with the moved item alone.
    clearSelection();
    setCurrentItem(item);
    return true;
}

void CProjectTree::startDrag(Qt::DropActions supportedActions)
{
    // The root row cannot be dragged.
    if (currentItem() == root_)
        return;
    QTreeWidget::startDrag(supportedActions);
}

void CProjectTree::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepts the tree's own drags, and URL drags only while a project is open; everything else is
    // ignored.
    if (event->source() == this || (event->mimeData()->hasUrls() && project_.IsOpen())) {
        QAbstractItemView::dragEnterEvent(event);
        event->acceptProposedAction();
        return;
    }
    event->ignore();
}

void CProjectTree::dragMoveEvent(QDragMoveEvent* event)
{
    QAbstractItemView::dragMoveEvent(event); // auto-scroll at the edges and hover-expand
    // An internal drag over the left margin has nowhere to go.
    if (event->source() == this && !DropTargetAt(event->position().toPoint())) {
        event->ignore();
        return;
    }
    // An internal drag shows a move; dropped files show a copy.
    event->setDropAction(event->source() == this ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void CProjectTree::dropEvent(QDropEvent* event)
{
    if (event->source() != this) {
        QStringList paths;
        // URLs that are not local files are dropped silently.
        for (const QUrl& url : event->mimeData()->urls())
            if (url.isLocalFile())
                paths << url.toLocalFile();
        AddFilePaths(paths);
        event->acceptProposedAction();
        return;
    }
    QTreeWidgetItem* target = DropTargetAt(event->position().toPoint());
    // Only the current row moves, whatever else is selected.
    QTreeWidgetItem* dragged = currentItem();
    // The move is done here, so the view must not remove the source rows itself.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (target && dragged)
        MoveItem(dragged, target);
}

void CProjectTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // A double-click on a file row opens the selected files; any other row gets the default
    // handling.
    if (item && item->data(0, kKindRole).toInt() == kFileItem) {
        OnOpenFile();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

// Delete removes the selected files or folder, Enter opens the selected files.
void CProjectTree::keyPressEvent(QKeyEvent* event)
{
    const Selection selection = SelectedKind();
    if (event->key() == Qt::Key_Delete && selection == Selection::File) {
        OnRemoveFile();
        return;
    }
    if (event->key() == Qt::Key_Delete && selection == Selection::Folder) {
        OnRemoveFolder();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && selection == Selection::File) {
        OnOpenFile();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// ---- IProjectUi ---------------------------------------------------------

bool CProjectTree::AskYesNo(const std::string& text, Icon)
{
    // The icon is ignored. Only Yes returns true, so closing the box answers no.
    return CMessageBox::Show(window(), MessageText(text), QString(), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void CProjectTree::ShowMessage(const std::string& text, const std::string& caption, Icon icon)
{
    QMessageBox box(window());
    // An empty caption falls back to the application's display name.
    box.setWindowTitle(caption.empty() ? QApplication::applicationDisplayName() : Q(caption));
    box.setText(MessageText(text));
    switch (icon) {
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Error: box.setIcon(QMessageBox::Critical); break;
    }
    box.exec();
}

std::string CProjectTree::ChooseOpenFile(const std::string& title, const std::string& filter)
{
    // The dialog starts in the process's current directory; a cancel returns an empty string.
    return QFileDialog::getOpenFileName(window(), Q(title), QDir::currentPath(), QtFilter(filter)).toStdString();
}

void CProjectTree::CollectEditorMarks()
{
    // Every open document is told to store its markers, so the project can read them.
    if (host_.updateAllDocuments)
        host_.updateAllDocuments(ViewHint::kStoreMarkers);
}

void CProjectTree::StoreTreeLayout()
{
    StoreLayout();
}

bool CProjectTree::IsShownInEditor(const ProjectFile& file)
{
    // False when the host has no document lookup.
    return host_.findDocument && host_.findDocument(Q(file.Path)) != nullptr;
}

void CProjectTree::CloseDocument(ProjectFile& file)
{
    // Uses the document that AttachDocument linked to the entry; without one, nothing is closed.
    auto* document = static_cast<CDoc*>(file.Document);
    if (document && host_.closeDocument)
        host_.closeDocument(document);
}

void CProjectTree::RebuildTree()
{
    Rebuild();
}

void CProjectTree::AddTreeFolder(const std::string& name)
{
    // Goes into the root after its leading folders; does nothing without a root.
    if (root_)
        InsertFolder(root_, Q(name));
}

void CProjectTree::AddFileToTree(ProjectFile& file)
{
    AddFileItem(file);
}

void CProjectTree::ExpandTree()
{
    expandAll();
}

void CProjectTree::UpdateCaption()
{
    if (host_.updateCaption)
        host_.updateCaption();
}

} // namespace zelt
