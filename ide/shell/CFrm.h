// The main window of the IDE: tabbed source documents, the docking panes,
// the menu bar, the Standard, Bookmark and Debug toolbars, the status bar and
// the caption bar. It hosts the commands and the panes the components
// declare: commands (CommandDecl: text, icon, shortcut, handler, rules) become
// actions laid out in menus and toolbars by id, whose rules are asked on idle
// (UpdateCommandStates); panes (PaneDecl) become docks laid out by their
// declarations, whose content is made when each is first shown (CPaneDock).
// The frame knows the panes by id only, apart from its own Files, Reference
// and Output panes.
//
// GUI thread only. The application object (CApp) owns the global settings,
// the processor list and the build runner and outlives the frame.
#pragma once

#include "ide/commands/CommandDecl.h"
#include "ide/commands/PaneDecl.h"
#include "ide/shell/CStatusPanes.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <vector>
#include <functional>
#include <memory>
#include <string>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QDockWidget;

namespace zelt {

class CApp;
class CCaptionBar;
class CChildFrame;
class CDoc;
class CFilesPane;
class COutputBar;
class CProcessor;
class CProjectTree;
class CRecentFiles;
class CSView;
class CBuildController;
class CDebugSession;
class CDebuggerData;
class CFindDialog;

class CFrm : public QMainWindow {
    Q_OBJECT
public:
    explicit CFrm(CApp* app, QWidget* parent = nullptr);
    ~CFrm() override;

    // Opens a file: ".zpj" (any case) as a project, anything else as a source
    // document (or activates its open document). Returns the document, or null
    // for a project or on failure; `projectResult` receives the project result.
    CDoc* OpenDocumentFile(const QString& path, bool* projectResult = nullptr);
    CDoc* NewDocument();
    void UpdateAllDocuments(int hint);
    CSView* ActiveSourceView() const;
    QMdiSubWindow* ActiveChild() const;
    CChildFrame* FindChildFrame(const QString& path) const;
    QList<CChildFrame*> ChildFrames() const;
    // Saves every modified document; false when one could not be saved.
    bool SaveAllDocuments();
    bool CloseAllDocuments();

    // Shows (in front of its tab group, its content made if need be) or hides a pane.
    void ShowPane(int paneId, bool show);
    bool IsPaneVisible(int paneId) const;
    // The dock of a declared pane; null for an unknown id.
    QDockWidget* Pane(int paneId) const;
    // What the pane shows; null while it has never been shown.
    QWidget* PaneContent(int paneId) const;
    void ShowDebugToolbar(bool show);

    void SetChecksumText(const QString& text);
    void SetCodeText(const QString& text);
    void SetPcText(const QString& text);
    void SetAdcCode(int channel, unsigned code);
    void SetCaption(const QString& text, Qt::Alignment alignment);

    // The debug session (a later component) tells the frame its state through this.
    void SetTargetStateSource(std::function<TargetState()> source) {
        targetStateSource_ = std::move(source);
    }
    bool DebugSessionActive() const { return debugSessionActive_ && debugSessionActive_(); }
    void SetDebugSessionQuery(std::function<bool()> query) {
        debugSessionActive_ = std::move(query);
    }

    // Runs one idle pass now: caption bar, command states, target state pane.
    void OnIdle();

    QAction* Action(CommandId id) const { return actions_[static_cast<int>(id)]; }
    COutputBar* OutputBar() const;
    CFilesPane* FilesPane() const;
    CStatusPanes* StatusPanes() const { return statusPanes_; }
    CDebugSession* DebugSession() const { return debugSession_; }
    QMenu* UserCommandMenu() const { return userCommandMenu_; }
    CCaptionBar* CaptionBar() const { return captionBar_; }
    CProjectTree* ProjectTree() const;
    // The open project's processor in the processor list; null when it is not listed.
    const CProcessor* ProjectProcessor() const;
    // Whether that processor runs the extended instruction set.
    bool ProjectIsExtendedFamily() const;
    QMdiArea* DocumentArea() const { return mdiArea_; }
    QToolBar* StandardToolBar() const { return standardBar_; }
    QToolBar* BookmarkToolBar() const { return bookmarkBar_; }
    QToolBar* DebugToolBar() const { return debugBar_; }
    QList<QToolBar*> UserToolBars() const { return userBars_; }
    QToolBar* AddUserToolBar(const QString& title);
    void RemoveUserToolBar(QToolBar* bar);
    QList<QAction*> AllCommandActions() const;
    QMenu* RecentProjectMenu() const { return recentProjectMenu_; }
    QMenu* EditMenu() const { return editMenu_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Construction, in the order of creation (CFrmCommands.cpp, CFrmPanes.cpp,
    // CFrm.cpp; the layout in CFrmLayout.cpp).
    // The components come before the commands they declare.
    void CreateCaptionBar();
    void CreateStatusBar();
    // The frame's own panes (CFrmPanes.cpp).
    PaneTable ShellPanes();
    // Makes one dock per declared pane (CFrmPanes.cpp).
    void HostPanes(const PaneTable& table);
    void CreateDebugSession();
    // Tells, once the window is up, that Setting.ini could not be read.
    void ShowSettingFileProblem(const std::string& problem);
    // The debugger's panes (DebugPanes.h) over the session and its data (CFrmPanes.cpp).
    void HostDebugPanes();
    // The first placement of the panes, by their declarations (CFrmPanes.cpp).
    void DockPanes();
    struct HostedPane;
    std::vector<int> PanesPlacedAfterFirstFrame() const;
    bool IsLate(int paneId) const;
    void PlacePane(const HostedPane& pane);
    void SettleTabGroupsAndExtents(const std::vector<const HostedPane*>& placed);
    bool IsPlaced(QDockWidget* dock) const;
    // Places the panes whose placement waits for the first frame.
    void PlaceLatePanes();
    // Collects every component's commands (CFrmCommands.cpp).
    void CreateActions();
    // Makes one action per declared command, enabled and checked by the
    // declaration's rules, triggering its handler within `owner`'s lifetime.
    void HostCommands(const CommandTable& table, QObject* owner);
    // The frame's own commands (CFrmShellCommands.cpp).
    CommandTable ShellCommands();
    // The toggles of the panes that declare one (CFrmPanes.cpp).
    CommandTable PaneCommands();
    void CreateMenus();
    void CreateToolBars();
    void ConnectComponents();
    void RestoreLayout();
    // The panes shown by a debug session only are hidden whatever the saved
    // layout says; from then on a pane shown makes its content.
    void SettlePanesAtStart();
    void SaveLayout();
    QString InstallationFolder() const;

    // Command handlers (CFrm.cpp).
    void OnFileOpen();
    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();
    void OnPrint();
    void OnPrintPreview();
    void OnPrintSetup();
    void OnViewDisplayMode(int mode);
    void OnViewLineNumber();
    void OnViewCharacterSet(int characterSet);
    void OnToolOptions();
    void OnToolFontSetting();
    void OnToolCustomize();
    void OnToolCalendar();
    void OnWindowList();
    void OnHelpAbout();
    void OnHelpDocument(const QString& relativePath);
    // Opens the first of the documents (relative to the program folder) that exists.
    void OnHelpDocument(const QStringList& relativePaths);
    void OnKeyboardMap();
    void OnNextPane(bool forward);
    void FillRecentProjectMenu();
    void FillRecentFileMenu();
    void FillDisplayWindowMenu();
    void FillUserToolsMenu();
    void AddRecentFile(const QString& path);
    void UpdateCommandStates();
    void UpdateCaptionBar();
    void UpdateEditorMenus(bool editorActive);
    void RetranslateUi();

    // The source editor's hooks into the frame, its dialogs and its context
    // menus (CFrmEditor.cpp).
    void InstallEditorHost();
    void ShowEditContextMenu(const QPoint& globalPos, bool debugSession);
    void ShowFindDialog(bool replace);
    // Before the project closes: ends a debug session after asking; false
    // when the user keeps debugging.
    bool EndDebugging();
    // Asks about every modified document before the window closes; false on
    // Cancel. Documents answered No are marked unmodified only when all answered.
    bool AskToSaveAllDocuments();
    // Tells, without stopping the user, that a file was not read in the
    // encoding the View menu selects.
    void ShowEncodingNote(const CDoc* document);

    CApp* app_;
    std::array<QAction*, static_cast<int>(CommandId::Count)> actions_{};
    struct CommandRules {
        QAction* action;
        std::function<bool()> enabled;
        std::function<bool()> checked;
    };
    std::vector<CommandRules> rules_;
    QMdiArea* mdiArea_ = nullptr;
    CCaptionBar* captionBar_ = nullptr;
    CStatusPanes* statusPanes_ = nullptr;
    struct HostedPane {
        PaneDecl decl;
        QDockWidget* dock;
    };
    // In the order of the tables: the order of first placement and of the View menu.
    std::vector<HostedPane> panes_;
    std::vector<int> latePanes_; // ids of the panes PlaceLatePanes has yet to place
    bool firstFramePainted_ = false;
    QToolBar* standardBar_ = nullptr;
    QToolBar* bookmarkBar_ = nullptr;
    QToolBar* debugBar_ = nullptr;
    QList<QToolBar*> userBars_;
    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* searchMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* projectMenu_ = nullptr;
    QMenu* buildMenu_ = nullptr;
    QMenu* debugMenu_ = nullptr;
    QMenu* toolMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QMenu* recentProjectMenu_ = nullptr;
    QMenu* recentFileMenu_ = nullptr;
    CRecentFiles* recentFiles_ = nullptr;
    QMenu* displayWindowMenu_ = nullptr;
    QMenu* userCommandMenu_ = nullptr;
    QMenu* userToolsMenu_ = nullptr;
    QTimer* idleTimer_ = nullptr;
    CDebugSession* debugSession_ = nullptr;
    CDebuggerData* debuggerData_ = nullptr;
    // The document frame stays the active one while the focus is in a pane.
    QPointer<QMdiSubWindow> activeChild_;
    std::function<TargetState()> targetStateSource_;
    std::function<bool()> debugSessionActive_;
    bool capsLock_ = false;
    bool numLock_ = false;
    bool scrollLock_ = false;
    bool overwrite_ = false;
    bool editorMenusShown_ = true;
    QPointer<CFindDialog> findDialog_;
    QPointer<CFindDialog> replaceDialog_;
};

} // namespace zelt
