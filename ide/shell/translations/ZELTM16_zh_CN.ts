<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CAboutDialog</name>
    <message>
        <source>About ZELT IDE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;h3&gt;%1&lt;/h3&gt;&lt;p&gt;Version %2&lt;/p&gt;&lt;p&gt;Integrated development environment for the ZELTMicro 8-bit microcontrollers: projects, assembler builds, source editing and debugging on the simulator, the emulator board or the OTP writer.&lt;/p&gt;&lt;p&gt;Built with Qt %3 and QScintilla.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CBuildSettings</name>
    <message>
        <source>&amp;Memory Dump</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assembly Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Path(&amp;S)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include Path(Multiple paths between intervals with a semicolon):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Macro(Multiple Macro between intervals with a semicolon):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output File Name(If not specify,default ):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assembly message level:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK(&amp;O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCalendarDialog</name>
    <message>
        <source>Calendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CChildFrame</name>
    <message>
        <source>Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assembly file (*.asm *.inc);;All Files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot save %1:
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCustomizeDialog</name>
    <message>
        <source>Customize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add &gt;&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;&lt; Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toolbars:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buttons of the toolbar:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At most %1 user-defined toolbars.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toolbar name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDoc</name>
    <message>
        <source>The file is too large to edit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The document has no file name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled-%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CFileProperties</name>
    <message>
        <source>Set Active(&amp;M)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Property</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Modified:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CFilesPane</name>
    <message>
        <source>Files </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CFontSettingDialog</name>
    <message>
        <source>Font Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CFrm</name>
    <message>
        <source>Are you sure you want to exit debugging?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose File...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assembly file (*.asm *.inc);;All Files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open file error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The breakpoint list comes with the debugger.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot start %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New(&amp;N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open(&amp;O)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save(&amp;S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As(&amp;A)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save All(&amp;L)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print(&amp;P)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Preview(&amp;V)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Setup(&amp;R)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit(&amp;X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo(&amp;U)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo(&amp;R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut(&amp;T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste(&amp;P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All(&amp;A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word Wrap(&amp;W)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set line comments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uncheck line comments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find(&amp;F)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Next(&amp;N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace(&amp;R)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Global Search(&amp;G)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Function Jump(&amp;J)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle Bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous Bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete All Bookmarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status Bar(&amp;S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relative Path(&amp;R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only FileName(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Path(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line Number(&amp;L)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GBK(Simplified Chinese)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UTF8(Standard characters)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Project(&amp;N)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Project(&amp;P)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project Setting(&amp;T)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Project(&amp;S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Project(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Files(&amp;A)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open File(&amp;O)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove File(&amp;R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Active(&amp;M)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Property(&amp;I)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shell Open(&amp;H)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse Project(&amp;W)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Build(&amp;B)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Build(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Build Setting(&amp;S)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Goto Error Line(&amp;E)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Debug(&amp;T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Debug(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Debug Setting(&amp;D)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset(&amp;R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Step(&amp;S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue Step(&amp;N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run(&amp;R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run To Cursor(&amp;O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jump To Cursor(&amp;G)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Running(P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DownLoad Code(&amp;W)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory Read And Write(&amp;M)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update All Windows(&amp;Z)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BreakPoint List(&amp;B)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle Breakpoint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watch Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAM Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ADC Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ADC2 Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LCD Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options(&amp;O)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font Seting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customize(&amp;C)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calendar(&amp;A)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close ALL(&amp;A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Window(&amp;W)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Pane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous Pane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About ZELT IDE(&amp;A)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IDE Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Board Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyboard Shortcuts Map(&amp;K)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recent Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recent File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit(&amp;E)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search(&amp;S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View(&amp;V)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display Window(&amp;T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project(&amp;P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Debug(&amp;D)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Commond(&amp;U)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool(&amp;T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User-defined tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Window(&amp;W)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help(&amp;H)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bookmark Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Debug Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CKeyboardMapDialog</name>
    <message>
        <source>Keyboard Shortcuts Map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keys</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CNewProject</name>
    <message>
        <source>New Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project property </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project Path...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project Path:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project Setting:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>COptionsDialog</name>
    <message>
        <source>Display Line Number(&amp;L)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Option</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tab:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>COutputBar</name>
    <message>
        <source>Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Goto Error(G)	F4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy(C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste(P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo(U)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo(R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Select All(S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear &amp;All(A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Word Wrap(W)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jump &amp;Reference</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPlaceholderPane</name>
    <message>
        <source>RAM Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watch Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ADC wave</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ADC2 WAVE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LCD/LED simu</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CProjectTree</name>
    <message>
        <source>No application is registered for this file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system cannot find the file specified.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shell Open</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CReferencePane</name>
    <message>
        <source>Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open file error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CStatusPanes</name>
    <message>
        <source>Running...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sleeping...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUpdateCheck</name>
    <message>
        <source>For an updated version%1
Whether you need to upgrade?

Update the content:

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version update tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update error!
Please check the network setting!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CWindowListDialog</name>
    <message>
        <source>Window List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Activate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close Window</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
