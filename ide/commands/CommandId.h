// Identifiers of the IDE's commands. Every menu item, toolbar button and
// accelerator of the frame is one QAction keyed by one of these. The numbers
// are stored (the user's toolbars in the profile), so new commands go before
// Count and none is reordered.
#pragma once

namespace zelt {

enum class CommandId {
    // File
    New,
    Open,
    Close,
    Save,
    SaveAs,
    SaveAll,
    Print,
    PrintPreview,
    PrintSetup,
    Exit,
    // Edit
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    SelectAll,
    WordWrap,
    SetLineComment,
    UncheckLineComment,
    // Search
    Find,
    FindNext,
    Replace,
    GlobalSearch,
    FunctionJump,
    // Bookmarks
    ToggleBookmark,
    NextBookmark,
    PreviousBookmark,
    ClearBookmarks,
    // View
    StatusBar,
    RelativePath,
    OnlyFileName,
    FullPath,
    LineNumber,
    CharsetGbk,
    CharsetUtf8,
    // Project
    NewProject,
    OpenProject,
    ProjectSetting,
    SaveProject,
    CloseProject,
    AddFiles,
    OpenFile,
    RemoveFile,
    SetActive,
    FileProperty,
    ShellOpen,
    BrowseProject,
    AddFolder,
    RemoveFolder,
    RenameFolder,
    // Build
    Build,
    StopBuild,
    BuildSetting,
    GotoErrorLine,
    // Debug
    StartDebug,
    StopDebug,
    DebugSetting,
    DownloadSetting,
    Reset,
    Step,
    ContinueStep,
    Run,
    RunToCursor,
    JumpToCursor,
    StopRunning,
    DownloadCode,
    MemoryReadWrite,
    UpdateAllWindows,
    BreakpointList,
    ToggleBreakpoint,
    WatchWindow,
    RamWindow,
    AdcWindow,
    Adc2Window,
    LcdWindow,
    // Tool
    Options,
    FontSetting,
    Customize,
    Calendar,
    // Window
    CloseAll,
    WindowList,
    NextPane,
    PreviousPane,
    // Help
    About,
    IdeHelp,
    BoardHelp,
    KeyboardMap,
    Count
};

} // namespace zelt
