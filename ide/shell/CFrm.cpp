/*
 * Builds and runs the IDE's main window. The constructor creates the caption bar, status panes,
 * hosted panes and debug session, docks the panes, adds the commands, menus and toolbars, wires
 * the components together and restores the layout; a 100 ms timer then drives OnIdle, which
 * refreshes the caption, window title, command states, target state and keyboard indicators.
 * Documents are CChildFrame windows in mdiArea_. OpenDocumentFile sends project files to the
 * project tree and other files to an open or new child. The debug session and build controller
 * reach back into the frame only through the callbacks handed to them here. closeEvent runs the
 * cancellable questions first, then tears down.
 */
#include "ide/shell/CFrm.h"

#include "common/Paths.h"
#include "common/StringTable.h"
#include "ide/editor/NativePath.h"
#include "ide/debugger/CDebugSession.h"
#include "ide/debugger/CDebuggerData.h"
#include "ide/editor/CChildFrame.h"
#include "ide/editor/CDoc.h"
#include "ide/editor/CEditorOptions.h"
#include "ide/editor/CSView.h"
#include "ide/editor/EditorHost.h"
#include "ide/editor/ViewHints.h"
#include "ide/project/model/CProcessor.h"
#include "ide/project/model/CProcessorCfg.h"
#include "ide/project/ui/CBuildController.h"
#include "ide/project/ui/CFilesPane.h"
#include "ide/project/ui/CMessageBox.h"
#include "ide/output/COutputBar.h"
#include "ide/project/ui/CProjectTree.h"
#include "ide/shell/CApp.h"
#include "ide/shell/CCaptionBar.h"
#include "ide/shell/ShellIcons.h"
#include "ide/shell/CKeyboardLocks.h"
#include "ide/shell/CRecentFiles.h"
#include "ide/shell/dialogs/CAboutDialog.h"
#include "ide/shell/dialogs/CCalendarDialog.h"
#include "ide/shell/dialogs/CCustomizeDialog.h"
#include "ide/shell/dialogs/CFontSettingDialog.h"
#include "ide/shell/dialogs/CKeyboardMapDialog.h"
#include "ide/shell/dialogs/COptionsDialog.h"
#include "ide/shell/dialogs/CWindowListDialog.h"
#include "ide/settings/CGlobalSettings.h"

#include <Qsci/qsciprinter.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace zelt {
namespace {

// A numbered text with one "%s" filled in with `path` as the system shows paths.
QString PathText(int id, const QString& path) {
    // The numbered text is the format; the path goes in as UTF-8 bytes, which asprintf's "%s"
    // expects, so non-ASCII folder names survive.
    return QString::asprintf(LoadText(id), QDir::toNativeSeparators(path).toUtf8().constData());
}

// OnIdle runs up to ten times a second, so command states and indicators lag user actions by at
// most 100 ms.
constexpr int kIdleIntervalMs = 100;
// Caps the recent-project menu even when the settings allow more entries.
constexpr int kRecentProjectLimit = 12;

QString Native(const std::string& text) {
    return QString::fromStdString(text);
}

QString LocalText(int id) {
    return QString::fromUtf8(LoadText(id));
}

// One printer for Print, Print Preview and Print Setup, so that the page
// set up once is used by the next print.
QsciPrinter& Printer() {
    // A function-local static, built on first use and kept until the program ends, so page
    // settings outlive each dialog.
    static QsciPrinter printer;
    return printer;
}

// Posted to the frame after its first frame to place the panes that wait for it.
QEvent::Type LatePanesEvent() {
    // Registered once; the same type is posted and recognised in event().
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Case-insensitive, so "Demo.ZPJ" is treated as a project too.
bool IsProjectPath(const QString& path) {
    return path.endsWith(QLatin1String(".zpj"), Qt::CaseInsensitive);
}

} // namespace

CFrm::CFrm(CApp* app, QWidget* parent) : QMainWindow(parent), app_(app) {
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(CApp::ApplicationTitle());
    // Drawn when the window system first asks for it.
    setWindowIcon(DeferredIcon([] { return QIcon(Logo(64)); }));
    setAcceptDrops(true);
    recentFiles_ = new CRecentFiles(this);
    // The components come first: the frame hosts the commands they declare.
    CreateCaptionBar();
    CreateStatusBar();
    HostPanes(ShellPanes());
    // CreateDebugSession and ConnectComponents dereference ProjectTree() and OutputBar(), so both
    // run only after the panes are hosted.
    CreateDebugSession();
    HostDebugPanes();
    // Placed before the menus and toolbars exist: each tab group lays the
    // window out again, and the fewer it holds, the cheaper that is.
    DockPanes();
    CreateActions();
    CreateMenus();
    CreateToolBars();
    ConnectComponents();
    RestoreLayout();
    // The debugging panes and toolbar appear only during a debug session.
    SettlePanesAtStart();
    // Needs debugBar_, which CreateDebugSession created.
    ShowDebugToolbar(false);

    idleTimer_ = new QTimer(this);
    idleTimer_->setInterval(kIdleIntervalMs);
    // Every timeout calls OnIdle.
    connect(idleTimer_, &QTimer::timeout, this, &CFrm::OnIdle);
    idleTimer_->start();
    // Installed on the application, not the frame, so eventFilter sees key presses aimed at any
    // widget and can track the lock keys.
    qApp->installEventFilter(this);
    // Run once now so the first frame shows correct states instead of waiting for the first
    // timeout.
    OnIdle();
}

CFrm::~CFrm() {
    // Removed first so no key event reaches a frame that is being destroyed.
    qApp->removeEventFilter(this);
    // The session ends before the panes and the output bar it writes to go.
    delete debugSession_;
    debugSession_ = nullptr;
    // Replaces the process-wide host installed by ConnectComponents with an empty one, so no
    // editor calls back into this frame afterwards.
    EditorHost::Current() = EditorHost();
}

void CFrm::CreateDebugSession() {
    const std::string programFolder = app_->Settings().Directory();
    // The name is appended with no separator, so Directory() must end in one: "/opt/zelt/" gives
    // "/opt/zelt/Setting.ini".
    debuggerData_ = new CDebuggerData(programFolder + "Setting.ini", InstallationFolder(), this);
    // Tells the user when Setting.ini was unreadable and moved aside.
    ShowSettingFileProblem(debuggerData_->SettingFile().LoadProblem());
    DebugHost host;
    host.window = this;
    host.project = &ProjectTree()->Project();
    host.outputBar = OutputBar();
    host.paneShown = [this](int paneId) { return IsPaneVisible(paneId); };
    host.showPane = [this](int paneId, bool show) { ShowPane(paneId, show); };
    // The menu and toolbar the session fills and shows; CreateMenus and
    // CreateToolBars place them.
    debugBar_ = new QToolBar(tr("Debug Toolbar"), this);
    userCommandMenu_ = new QMenu(tr("User Commond(&U)"), this);
    host.debugToolBar = debugBar_;
    host.userCommandMenu = userCommandMenu_;
    host.updateAllDocuments = [this](int hint) { UpdateAllDocuments(hint); };
    host.openDocument = [this](const QString& path) { return OpenDocumentFile(path); };
    host.findDocument = [this](const QString& path) {
        CChildFrame* child = FindChildFrame(path);
        return child ? child->Document() : nullptr;
    };
    host.activeView = [this] { return ActiveSourceView(); };
    host.setPcText = [this](const QString& text) { SetPcText(text); };
    host.setAdcCode = [this](int channel, unsigned code) { SetAdcCode(channel, code); };
    // The lambdas below hold a raw pointer, so they rely on debuggerData_, a child of the frame,
    // keeping the model alive.
    CLcdModel* display = debuggerData_->LcdModel().get();
    host.prepareDisplayPanes = [display](const QString& processor,
                                         const QString& projectDirectory) {
        display->SetProject(processor, projectDirectory);
    };
    host.displayRamAddresses = [display] { return display->DisplayRamAddresses(); };
    host.extendedFamily = [this] { return ProjectIsExtendedFamily(); };
    // Created only once the host is complete, since the session takes the host at construction.
    debugSession_ = new CDebugSession(host, app_->Settings(), programFolder, this);
    // Attaching needs the session to exist, hence after its creation.
    debuggerData_->Attach(*debugSession_);
    // The null test matters because the destructor deletes the session and clears debugSession_.
    SetDebugSessionQuery([this] { return debugSession_ && debugSession_->SessionExists(); });
    SetTargetStateSource([this] {
        // A missing session and NoSession both give NotConnected.
        switch (debugSession_ ? debugSession_->CurrentState() : CDebugSession::State::NoSession) {
        case CDebugSession::State::Stopped:
            return TargetState::Stopped;
        case CDebugSession::State::Running:
            return TargetState::Running;
        case CDebugSession::State::Sleeping:
            return TargetState::Sleeping;
        case CDebugSession::State::NoSession:
            break;
        }
        return TargetState::NotConnected;
    });
}

const CProcessor* CFrm::ProjectProcessor() const {
    // Null when the project's processor is not in the processor list.
    return app_->Processors().Find(ProjectTree()->Project().ProcessorDesc());
}

bool CFrm::ProjectIsExtendedFamily() const {
    const CProcessor* processor = ProjectProcessor();
    // A project whose processor is unknown counts as not extended.
    return processor && processor->IsFamily16C();
}

CProjectTree* CFrm::ProjectTree() const {
    CFilesPane* files = FilesPane();
    // Null while no files pane is hosted.
    return files ? files->Tree() : nullptr;
}

bool CFrm::EndDebugging() {
    // Asks only while a session is active; Cancel returns false and leaves the session running.
    // Otherwise Stop is called whenever the session object exists.
    if (DebugSessionActive() &&
        CMessageBox::Show(this, tr("Are you sure you want to exit debugging?"), QString(),
                          QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return false;
    if (debugSession_)
        debugSession_->Stop();
    return true;
}

// The frame's wiring of the components to each other and to itself.
void CFrm::ConnectComponents() {
    CProjectTree* tree = ProjectTree();
    InstallEditorHost();
    // The signal passes null when focus leaves the documents; activeChild_ keeps the last real
    // child for ActiveChild, and OnIdle refreshes the title and commands at once.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (window)
            activeChild_ = window;
        OnIdle();
    });
    connect(tree, &CProjectTree::ContextMenuRequested, this, [this](const QPoint& pos) {
        // Refreshed before the menu is built so its items show current enabled states, not ones up
        // to 100 ms old.
        UpdateCommandStates();
        QMenu menu(this);
        for (CommandId id :
             {CommandId::AddFolder, CommandId::RemoveFolder, CommandId::RenameFolder})
            menu.addAction(Action(id));
        menu.addSeparator();
        for (CommandId id : {CommandId::AddFiles, CommandId::OpenFile, CommandId::RemoveFile,
                             CommandId::SetActive, CommandId::FileProperty, CommandId::ShellOpen})
            menu.addAction(Action(id));
        menu.addSeparator();
        for (CommandId id : {CommandId::ProjectSetting, CommandId::BrowseProject})
            menu.addAction(Action(id));
        menu.addSeparator();
        for (CommandId id : {CommandId::RelativePath, CommandId::OnlyFileName, CommandId::FullPath})
            menu.addAction(Action(id));
        menu.exec(pos);
    });
    // The tree's host: open a file, find an open document, close a document's windows, update all
    // views, and refresh the caption.
    tree->SetHost({[this](const QString& path) { return OpenDocumentFile(path); },
                   [this](const QString& path) {
                       CChildFrame* child = FindChildFrame(path);
                       return child ? child->Document() : nullptr;
                   },
                   [this](CDoc* document) {
                       for (CChildFrame* child : ChildFrames())
                           if (child->Document() == document && child->SaveModified()) {
                               // Cleared only after SaveModified has dealt with the changes, so
                               // the close that follows finds nothing left to ask about.
                               child->View()->setModified(false);
                               child->close();
                           }
                   },
                   [this](int hint) { UpdateAllDocuments(hint); }, [this] { UpdateCaptionBar(); }});
    // The build controller saves all documents before building, refreshes views, brings up the
    // output pane, and reports checksum and code size in the status bar.
    app_->Builder().Attach(&tree->Project(), OutputBar(),
                           {[this] { return SaveAllDocuments(); },
                            [this](int hint) { UpdateAllDocuments(hint); },
                            [this] { ShowPane(kOutputPaneId, true); },
                            [this](const QString& checksum, const QString& code) {
                                SetChecksumText(checksum);
                                SetCodeText(code);
                            }});
    OutputBar()->SetHost(
        {[this](const QString& path) { return OpenDocumentFile(path); },
         [this](const QString& name) { return ProjectTree()->FindProjectFileByName(name); }});
}

// ---- documents ----------------------------------------------------------

CDoc* CFrm::OpenDocumentFile(const QString& path, bool* projectResult) {
    // Projects never yield a document: the return is null and the outcome reaches the caller only
    // through projectResult.
    if (IsProjectPath(path)) {
        const bool opened =
            ProjectTree()->Lifecycle().OpenProject(PathBytes(QFileInfo(path).absoluteFilePath()));
        if (projectResult)
            *projectResult = opened;
        return nullptr;
    }
    // An already open file is activated and re-attached, not reloaded, and not added to the recent
    // files again.
    if (CChildFrame* open = FindChildFrame(path)) {
        mdiArea_->setActiveSubWindow(open);
        activeChild_ = open;
        ProjectTree()->AttachDocument(open->Document());
        return open->Document();
    }
    // The child is created before loading so the document can load into it; on failure it is
    // deleted before it was ever added.
    auto* child = new CChildFrame(mdiArea_);
    QString error;
    if (!child->Document()->Load(path, &error)) {
        delete child;
        // Only a missing file is said not to exist; any other failure gives its reason.
        if (!QFileInfo::exists(path))
            CMessageBox::Show(this,
                              LocalText(text::FileMissing)
                                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .replace(QStringLiteral("%s"), QDir::toNativeSeparators(path)));
        else
            CMessageBox::Show(this, CDoc::OpenFailureMessage(path, error));
        return nullptr;
    }
    ShowEncodingNote(child->Document());
    ProjectTree()->AttachDocument(child->Document());
    mdiArea_->addSubWindow(child);
    child->showMaximized();
    mdiArea_->setActiveSubWindow(child);
    activeChild_ = child;
    // PathName is what FindChildFrame compares, so the recent entry matches the open window.
    AddRecentFile(child->Document()->PathName());
    return child->Document();
}

// An untitled document is never found by FindChildFrame and never added to the recent files.
CDoc* CFrm::NewDocument() {
    auto* child = new CChildFrame(mdiArea_);
    mdiArea_->addSubWindow(child);
    child->showMaximized();
    mdiArea_->setActiveSubWindow(child);
    activeChild_ = child;
    return child->Document();
}

CChildFrame* CFrm::FindChildFrame(const QString& path) const {
    // Both sides are absolute paths compared as plain strings: with the current folder
    // "/home/u/p", "src/main.asm" matches "/home/u/p/src/main.asm". Symbolic links and case are
    // not folded.
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (CChildFrame* child : ChildFrames()) {
        if (!child->Document()->IsUntitled() && child->Document()->PathName() == wanted)
            return child;
    }
    return nullptr;
}

QList<CChildFrame*> CFrm::ChildFrames() const {
    QList<CChildFrame*> frames;
    // Sub-windows that are not CChildFrame are skipped.
    for (QMdiSubWindow* window : mdiArea_->subWindowList())
        if (auto* child = qobject_cast<CChildFrame*>(window))
            frames << child;
    return frames;
}

QMdiSubWindow* CFrm::ActiveChild() const {
    // Order: the current sub-window, then the remembered child if still present, then the most
    // recently activated one.
    if (QMdiSubWindow* current = mdiArea_->currentSubWindow())
        return current;
    // The focus is in a pane: the document that was active last still is.
    if (activeChild_ && mdiArea_->subWindowList().contains(activeChild_.data()))
        return activeChild_;
    // In activation-history order the last entry is the most recent.
    const QList<QMdiSubWindow*> history = mdiArea_->subWindowList(QMdiArea::ActivationHistoryOrder);
    return history.isEmpty() ? nullptr : history.last();
}

CSView* CFrm::ActiveSourceView() const {
    auto* child = qobject_cast<CChildFrame*>(ActiveChild());
    return child ? child->View() : nullptr;
}

void CFrm::UpdateAllDocuments(int hint) {
    for (CChildFrame* child : ChildFrames())
        child->Document()->UpdateAllViews(hint);
}

bool CFrm::SaveAllDocuments() {
    // A failed save does not stop the others; the result is false if any failed.
    bool allSaved = true;
    for (CChildFrame* child : ChildFrames())
        if (child->Document()->IsModified() && !child->SaveDocument())
            allSaved = false;
    return allSaved;
}

bool CFrm::CloseAllDocuments() {
    // Two passes: every child is asked first, so a Cancel returns false with nothing closed.
    for (CChildFrame* child : ChildFrames())
        if (!child->SaveModified())
            return false;
    for (CChildFrame* child : ChildFrames()) {
        child->Document()->View()->setModified(false);
        child->close();
    }
    return true;
}

void CFrm::AddRecentFile(const QString& path) {
    // Projects are kept in the settings' recent-project list, not here.
    if (!IsProjectPath(path))
        recentFiles_->Add(path);
}

void CFrm::ShowDebugToolbar(bool show) {
    debugBar_->setVisible(show);
}

// ---- status and caption -------------------------------------------------

void CFrm::SetChecksumText(const QString& text) {
    statusPanes_->SetChecksumText(text);
}
void CFrm::SetCodeText(const QString& text) {
    statusPanes_->SetCodeText(text);
}
void CFrm::SetPcText(const QString& text) {
    statusPanes_->SetPcText(text);
}
void CFrm::SetAdcCode(int channel, unsigned code) {
    statusPanes_->SetAdcCode(channel, code);
}
void CFrm::SetCaption(const QString& text, Qt::Alignment alignment) {
    captionBar_->SetText(text, alignment);
}

void CFrm::UpdateCaptionBar() {
    // No project gives the centred title and version; an open project shows its caption text as a
    // native path, left-aligned. SetText skips unchanged text, which keeps this idle call cheap.
    const std::string project = ProjectTree()->Lifecycle().CaptionText();
    if (project.empty())
        SetCaption(QStringLiteral("%1 %2").arg(CApp::ApplicationTitle(), CApp::VersionText()),
                   Qt::AlignHCenter);
    else
        SetCaption(QDir::toNativeSeparators(Native(project)), Qt::AlignLeft);
}

void CFrm::OnIdle() {
    UpdateCaptionBar();
    const CSView* view = ActiveSourceView();
    // The window system adds the application's name to a document's title.
    const QString title = view ? view->GetDocument()->Title() : CApp::ApplicationTitle();
    if (windowTitle() != title)
        setWindowTitle(title);
    UpdateCommandStates();
    statusPanes_->SetTargetState(targetStateSource_ ? targetStateSource_()
                                                    : TargetState::NotConnected);
    // The keyboard's own state where it can be read; else the lock keys seen since start-up.
    CKeyboardLocks::Read(&capsLock_, &numLock_, &scrollLock_);
    statusPanes_->SetIndicators(capsLock_, numLock_, scrollLock_, overwrite_);
}

void CFrm::UpdateEditorMenus(bool editorActive) {
    // The menus are shown or hidden only when the editor state changes.
    if (editorActive == editorMenusShown_)
        return;
    editorMenusShown_ = editorActive;
    for (QMenu* menu : {editMenu_, searchMenu_, windowMenu_})
        menu->menuAction()->setVisible(editorActive);
}

// Every command's enabled and checked state, by the rules its component declared.
void CFrm::UpdateCommandStates() {
    UpdateEditorMenus(ActiveSourceView() != nullptr);
    // A command without an enabled or checked rule keeps that state as it is.
    for (const CommandRules& command : rules_) {
        if (command.enabled)
            command.action->setEnabled(command.enabled());
        if (command.checked)
            command.action->setChecked(command.checked());
    }
}

// ---- command handlers ---------------------------------------------------

void CFrm::OnFileOpen() {
    // Several files may be chosen; Cancel gives an empty list and opens nothing.
    const QStringList paths =
        QFileDialog::getOpenFileNames(this, tr("Choose File..."), QDir::currentPath(),
                                      tr("Assembly file (*.asm *.inc);;All Files (*)"));
    for (const QString& path : paths)
        OpenDocumentFile(path);
}

void CFrm::OnFileClose() {
    if (QMdiSubWindow* window = ActiveChild())
        window->close();
}

void CFrm::OnFileSave() {
    if (auto* child = qobject_cast<CChildFrame*>(ActiveChild()))
        child->SaveDocument();
}

void CFrm::OnFileSaveAs() {
    if (auto* child = qobject_cast<CChildFrame*>(ActiveChild()))
        child->SaveDocumentAs();
}

void CFrm::OnPrint() {
    CSView* view = ActiveSourceView();
    if (!view)
        return;
    // The shared printer keeps the page set up by Print Setup.
    QPrintDialog dialog(&Printer(), this);
    if (dialog.exec() == QDialog::Accepted)
        Printer().printRange(view);
}

void CFrm::OnPrintPreview() {
    CSView* view = ActiveSourceView();
    if (!view)
        return;
    QPrintPreviewDialog dialog(&Printer(), this);
    // The view is the connection's context, so the connection ends if the view is destroyed during
    // the preview.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, view,
            [view] { Printer().printRange(view); });
    dialog.exec();
}

void CFrm::OnPrintSetup() {
    QPageSetupDialog dialog(&Printer(), this);
    dialog.exec();
}

void CFrm::OnViewDisplayMode(int mode) {
    app_->Settings().ShowFullPathname = mode;
    // Rebuilt so the tree shows its names in the new display mode.
    ProjectTree()->Rebuild();
}

void CFrm::OnViewLineNumber() {
    CGlobalSettings& settings = app_->Settings();
    // Any nonzero value counts as on, so the toggle always stores 0 or 1.
    settings.ViewLineNumber = settings.ViewLineNumber ? 0 : 1;
    CApp::ApplyEditorOptions(settings);
    UpdateAllDocuments(ViewHint::kLineNumbers);
}

void CFrm::OnViewCharacterSet(int characterSet) {
    app_->Settings().EditorCharaCterSet = characterSet;
    CApp::ApplyEditorOptions(app_->Settings());
    UpdateAllDocuments(ViewHint::kFontChanged);
}

void CFrm::OnToolOptions() {
    CGlobalSettings& settings = app_->Settings();
    COptionsDialog dialog(settings.ViewLineNumber != 0, settings.EditorTabSize, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    settings.ViewLineNumber = dialog.LineNumbers() ? 1 : 0;
    settings.EditorTabSize = dialog.TabSize();
    CApp::ApplyEditorOptions(settings);
    UpdateAllDocuments(ViewHint::kOptionsChanged);
}

void CFrm::OnToolFontSetting() {
    CGlobalSettings& settings = app_->Settings();
    // Only the Chinese face is edited here; ApplyEditorOptions uses it when the interface is
    // Chinese or no English face is set.
    CFontSettingDialog dialog(Native(settings.EditorCHFontStyle), settings.EditorFontSize, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    settings.EditorCHFontStyle = dialog.FontFace().toStdString();
    settings.EditorFontSize = dialog.FontSize();
    CApp::ApplyEditorOptions(settings);
    UpdateAllDocuments(ViewHint::kFontChanged);
}

void CFrm::OnToolCustomize() {
    CCustomizeDialog dialog(this);
    dialog.exec();
}

void CFrm::OnToolCalendar() {
    CCalendarDialog dialog(this);
    dialog.exec();
}

void CFrm::OnWindowList() {
    CWindowListDialog dialog(this);
    dialog.exec();
}

void CFrm::OnHelpAbout() {
    CAboutDialog dialog(this);
    dialog.exec();
}

void CFrm::OnKeyboardMap() {
    CKeyboardMapDialog dialog(AllCommandActions(), this);
    dialog.exec();
}

void CFrm::OnHelpDocument(const QString& relativePath) {
    OnHelpDocument(QStringList{relativePath});
}

// The first of `relativePaths` that is installed; the message names the
// document the user looked for when none is, or the one no program opened.
void CFrm::OnHelpDocument(const QStringList& relativePaths) {
    // The program folder the application was started with.
    const QDir program(Native(app_->Settings().Directory()));
    for (const QString& relativePath : relativePaths) {
        // cleanPath resolves "../" parts against the program folder.
        const QString path = QDir::cleanPath(program.filePath(relativePath));
        if (!QFileInfo::exists(path))
            continue;
        // A document that exists but has no opener ends the search; later candidates are not
        // tried.
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            return;
        CMessageBox::Show(this, PathText(text::HelpDocumentNoOpener, path), tr("Error"));
        return;
    }
    // With no candidate installed the message names the first one; an empty list gives an empty
    // path.
    const QString wanted =
        relativePaths.isEmpty() ? QString() : QDir::cleanPath(program.filePath(relativePaths[0]));
    CMessageBox::Show(this, PathText(text::HelpDocumentMissing, wanted), tr("Error"));
}

void CFrm::OnNextPane(bool forward) {
    // Cycle order: the active document's widget first, then each visible pane in hosting order.
    QList<QWidget*> panes;
    if (QMdiSubWindow* window = ActiveChild())
        panes << window->widget();
    for (const HostedPane& pane : panes_) {
        QWidget* content = pane.dock->isVisible() ? pane.dock->widget() : nullptr;
        // A content that is a dock itself takes the focus in its own content.
        if (auto* inner = qobject_cast<QDockWidget*>(content))
            content = inner->widget();
        if (content)
            panes << content;
    }
    if (panes.isEmpty())
        return;
    int current = -1;
    // When several entries contain the focus, the last one found wins.
    for (int i = 0; i < panes.size(); ++i)
        if (panes[i]->isAncestorOf(QApplication::focusWidget()) ||
            panes[i] == QApplication::focusWidget())
            current = i;
    // With 4 entries: forward from 3 gives 0, backward from 0 gives 3; with no focused entry (-1),
    // forward gives 0 and backward gives 2.
    const int next = (current + (forward ? 1 : panes.size() - 1)) % panes.size();
    QWidget* target = panes[next < 0 ? 0 : next];
    // Raises the dock holding the target so a tabbed pane comes to the front before it takes
    // focus.
    for (const HostedPane& pane : panes_)
        if (pane.dock->isAncestorOf(target))
            pane.dock->raise();
    target->setFocus(Qt::ShortcutFocusReason);
}

// ---- menus built when they open -----------------------------------------

void CFrm::FillRecentProjectMenu() {
    recentProjectMenu_->clear();
    const CGlobalSettings& settings = app_->Settings();
    // The smallest of three limits: with LastProjectNum 20 and 15 stored projects, 12 are listed.
    const int limit = std::min<int>({settings.LastProjectNum, kRecentProjectLimit,
                                     static_cast<int>(settings.LastProjects.size())});
    // The trailing slash stops "/home/u/p" from being stripped off "/home/u/p2/x.zpj".
    const QString current = QDir::currentPath() + QLatin1Char('/');
    for (int i = 0; i < limit; ++i) {
        const QString path = Native(settings.LastProjects[i].Path);
        QString shown = path.startsWith(current) ? path.mid(current.size()) : path;
        // A single "&" would be taken as a mnemonic marker, so it is doubled.
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        recentProjectMenu_->addAction(
            QStringLiteral("%1.  %2").arg(i + 1).arg(QDir::toNativeSeparators(shown)), this,
            [this, path] { OpenDocumentFile(path); });
    }
    if (recentProjectMenu_->isEmpty())
        recentProjectMenu_->addAction(tr("(empty)"))->setEnabled(false);
}

void CFrm::FillRecentFileMenu() {
    recentFileMenu_->clear();
    const QStringList& files = recentFiles_->Files();
    // No more than CRecentFiles::kCount entries are listed, whatever the list holds.
    for (int i = 0; i < files.size() && i < CRecentFiles::kCount; ++i) {
        QString shown = QDir::toNativeSeparators(files[i]);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const QString path = files[i];
        recentFileMenu_->addAction(QStringLiteral("%1 %2").arg(i + 1).arg(shown), this,
                                   [this, path] { OpenDocumentFile(path); });
    }
    if (recentFileMenu_->isEmpty())
        recentFileMenu_->addAction(tr("(empty)"))->setEnabled(false);
}

void CFrm::FillDisplayWindowMenu() {
    displayWindowMenu_->clear();
    // Every toolbar of the frame is listed, the debug toolbar included.
    for (QToolBar* bar : findChildren<QToolBar*>())
        displayWindowMenu_->addAction(bar->toggleViewAction());
    displayWindowMenu_->addSeparator();
    for (const HostedPane& pane : panes_)
        displayWindowMenu_->addAction(pane.dock->toggleViewAction());
}

void CFrm::FillUserToolsMenu() {
    userToolsMenu_->clear();
    // Read from the profile each time the menu opens, so edits to the tools appear at once; an
    // empty list is refilled with the defaults.
    for (const CApp::UserTool& tool : CApp::UserTools()) {
        userToolsMenu_->addAction(tool.name, this, [this, tool] {
            // The tool runs on its own; a warning comes only when it cannot be started at all.
            if (!QProcess::startDetached(tool.program, tool.arguments))
                QMessageBox::warning(this, CApp::ApplicationTitle(),
                                     tr("Cannot start %1.").arg(tool.program));
        });
    }
}

// ---- events -------------------------------------------------------------

bool CFrm::eventFilter(QObject* watched, QEvent* event) {
    // Each press of a lock key flips the tracked state; OnIdle uses these when the keyboard state
    // cannot be read.
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_CapsLock:
            capsLock_ = !capsLock_;
            break;
        case Qt::Key_NumLock:
            numLock_ = !numLock_;
            break;
        case Qt::Key_ScrollLock:
            scrollLock_ = !scrollLock_;
            break;
        case Qt::Key_Insert:
            // Only a bare Insert toggles overwrite, so Shift+Insert and Ctrl+Insert leave it
            // alone.
            if (static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier)
                overwrite_ = !overwrite_;
            break;
        default:
            break;
        }
    }
    // The event is never consumed; it still reaches its target.
    return QMainWindow::eventFilter(watched, event);
}

bool CFrm::event(QEvent* event) {
    // On the first paint only, the late-panes event is posted at low priority so it runs after the
    // painting already queued.
    if (event->type() == QEvent::Paint && !firstFramePainted_) {
        firstFramePainted_ = true;
        // What the first frame does not show waits until it is on the screen,
        // behind whatever its painting queued.
        QCoreApplication::postEvent(this, new QEvent(LatePanesEvent()), Qt::LowEventPriority);
    }
    if (event->type() == LatePanesEvent()) {
        PlaceLatePanes();
        // The custom event is handled here and not passed to the base class.
        return true;
    }
    return QMainWindow::event(event);
}

void CFrm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QMainWindow::changeEvent(event);
}

void CFrm::RetranslateUi() {
    statusPanes_->Retranslate();
}

void CFrm::dragEnterEvent(QDragEnterEvent* event) {
    // Any URL drag is accepted; the drop opens only the local files among them.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CFrm::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            OpenDocumentFile(url.toLocalFile());
    // Accepted even when no URL was a local file.
    event->acceptProposedAction();
}

void CFrm::closeEvent(QCloseEvent* event) {
    // Every question that can be cancelled comes first: on Cancel the
    // project, the documents and the window stay as they were.
    if (!AskToSaveAllDocuments()) {
        event->ignore();
        return;
    }
    // Close Project first: a debug session is ended only after confirmation,
    // and on Cancel the project stays unsaved, but closing goes on either way.
    CProjectTree* tree = ProjectTree();
    // The debugging question is asked only when a project is open.
    if (tree->Project().IsOpen()) {
        const bool stopDebugging =
            !DebugSessionActive() ||
            CMessageBox::Show(this, tr("Are you sure you want to exit debugging?"), QString(),
                              QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
        if (stopDebugging) {
            if (debugSession_)
                debugSession_->Stop();
            // Closed only once debugging has stopped.
            tree->Lifecycle().CloseProject();
        }
    }
    // A Cancel here keeps the window open, though a project closed above stays closed.
    if (!CloseAllDocuments()) {
        event->ignore();
        return;
    }
    // Any running build is stopped before the window goes.
    app_->Builder().StopBuild();
    // Closing goes on after Cancel too: the driver is freed with the window.
    if (debugSession_)
        debugSession_->Stop();
    SaveLayout();
    recentFiles_->Flush();
    // Stopped so OnIdle does not run while the frame is being torn down.
    idleTimer_->stop();
    event->accept();
}

} // namespace zelt
