<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="zh_CN">
<context>
    <name>CFrm</name>
    <message>
        <source>New(&amp;N)</source>
        <translation>新建(&amp;N)</translation>
    </message>
    <message>
        <source>Open(&amp;O)...</source>
        <translation>打开(&amp;O)...</translation>
    </message>
    <message>
        <source>Close(&amp;C)</source>
        <translation>关闭(&amp;C)</translation>
    </message>
    <message>
        <source>Save(&amp;S)</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save As(&amp;A)...</source>
        <translation>另存为(&amp;A)...</translation>
    </message>
    <message>
        <source>Save All(&amp;L)</source>
        <translation>全部保存(&amp;L)</translation>
    </message>
    <message>
        <source>Print(&amp;P)...</source>
        <translation>打印(&amp;P)...</translation>
    </message>
    <message>
        <source>Print Preview(&amp;V)...</source>
        <translation>打印预览(&amp;V)...</translation>
    </message>
    <message>
        <source>Print Setup(&amp;R)...</source>
        <translation>打印设置(&amp;R)...</translation>
    </message>
    <message>
        <source>Exit(&amp;X)</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>Undo(&amp;U)</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>Redo(&amp;R)</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>Cut(&amp;T)</source>
        <translation>剪切(&amp;T)</translation>
    </message>
    <message>
        <source>Copy(&amp;C)</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>Paste(&amp;P)</source>
        <translation>粘贴(&amp;P)</translation>
    </message>
    <message>
        <source>Select All(&amp;A)</source>
        <translation>全选(&amp;A)</translation>
    </message>
    <message>
        <source>Word Wrap(&amp;W)</source>
        <translation>自动换行(&amp;W)</translation>
    </message>
    <message>
        <source>Set line comments</source>
        <translation>设置行注释</translation>
    </message>
    <message>
        <source>Uncheck line comments</source>
        <translation>取消行注释</translation>
    </message>
    <message>
        <source>Find(&amp;F)...</source>
        <translation>查找(&amp;F)...</translation>
    </message>
    <message>
        <source>Find Next(&amp;N)</source>
        <translation>查找下一个(&amp;N)</translation>
    </message>
    <message>
        <source>Replace(&amp;R)...</source>
        <translation>替换(&amp;R)...</translation>
    </message>
    <message>
        <source>Global Search(&amp;G)...</source>
        <translation>全局搜索(&amp;G)...</translation>
    </message>
    <message>
        <source>Function Jump(&amp;J)...</source>
        <translation>函数跳转(&amp;J)...</translation>
    </message>
    <message>
        <source>Toggle Bookmark</source>
        <translation>切换书签</translation>
    </message>
    <message>
        <source>Next Bookmark</source>
        <translation>下一个书签</translation>
    </message>
    <message>
        <source>Previous Bookmark</source>
        <translation>上一个书签</translation>
    </message>
    <message>
        <source>Delete All Bookmarks</source>
        <translation>删除所有书签</translation>
    </message>
    <message>
        <source>Status Bar(&amp;S)</source>
        <translation>状态栏(&amp;S)</translation>
    </message>
    <message>
        <source>Relative Path(&amp;R)</source>
        <translation>相对路径(&amp;R)</translation>
    </message>
    <message>
        <source>Only FileName(&amp;F)</source>
        <translation>仅文件名(&amp;F)</translation>
    </message>
    <message>
        <source>Full Path(&amp;F)</source>
        <translation>完整路径(&amp;F)</translation>
    </message>
    <message>
        <source>Line Number(&amp;L)</source>
        <translation>行号(&amp;L)</translation>
    </message>
    <message>
        <source>GBK(Simplified Chinese)</source>
        <translation>GBK(简体中文)</translation>
    </message>
    <message>
        <source>UTF8(Standard characters)</source>
        <translation>UTF8(标准字符)</translation>
    </message>
    <message>
        <source>New Project(&amp;N)...</source>
        <translation>新建项目(&amp;N)...</translation>
    </message>
    <message>
        <source>Open Project(&amp;P)...</source>
        <translation>打开项目(&amp;P)...</translation>
    </message>
    <message>
        <source>Project Setting(&amp;T)...</source>
        <translation>项目设置(&amp;T)...</translation>
    </message>
    <message>
        <source>Save Project(&amp;S)</source>
        <translation>保存项目(&amp;S)</translation>
    </message>
    <message>
        <source>Close Project(&amp;C)</source>
        <translation>关闭项目(&amp;C)</translation>
    </message>
    <message>
        <source>Add Files(&amp;A)...</source>
        <translation>添加文件(&amp;A)...</translation>
    </message>
    <message>
        <source>Open File(&amp;O)...</source>
        <translation>打开文件(&amp;O)...</translation>
    </message>
    <message>
        <source>Remove File(&amp;R)</source>
        <translation>移除文件(&amp;R)</translation>
    </message>
    <message>
        <source>Set Active(&amp;M)</source>
        <translation>设为主文件(&amp;M)</translation>
    </message>
    <message>
        <source>File Property(&amp;I)...</source>
        <translation>文件属性(&amp;I)...</translation>
    </message>
    <message>
        <source>Shell Open(&amp;H)</source>
        <translation>外部打开(&amp;H)</translation>
    </message>
    <message>
        <source>Browse Project(&amp;W)</source>
        <translation>浏览项目(&amp;W)</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>添加文件夹</translation>
    </message>
    <message>
        <source>Remove Folder</source>
        <translation>移除文件夹</translation>
    </message>
    <message>
        <source>Folder Rename</source>
        <translation>文件夹重命名</translation>
    </message>
    <message>
        <source>Build(&amp;B)</source>
        <translation>编译(&amp;B)</translation>
    </message>
    <message>
        <source>Stop Build(&amp;C)</source>
        <translation>停止编译(&amp;C)</translation>
    </message>
    <message>
        <source>Build Setting(&amp;S)...</source>
        <translation>汇编设置(&amp;S)...</translation>
    </message>
    <message>
        <source>Goto Error Line(&amp;E)</source>
        <translation>转到错误行(&amp;E)</translation>
    </message>
    <message>
        <source>Toggle Breakpoint</source>
        <translation>切换断点</translation>
    </message>
    <message>
        <source>Options(&amp;O)...</source>
        <translation>选项(&amp;O)...</translation>
    </message>
    <message>
        <source>Font Seting</source>
        <translation>字体设置</translation>
    </message>
    <message>
        <source>Customize(&amp;C)...</source>
        <translation>自定义(&amp;C)...</translation>
    </message>
    <message>
        <source>Calendar(&amp;A)...</source>
        <translation>日历(&amp;A)...</translation>
    </message>
    <message>
        <source>Close ALL(&amp;A)</source>
        <translation>全部关闭(&amp;A)</translation>
    </message>
    <message>
        <source>Window(&amp;W)...</source>
        <translation>窗口(&amp;W)...</translation>
    </message>
    <message>
        <source>Next Pane</source>
        <translation>下一个窗格</translation>
    </message>
    <message>
        <source>Previous Pane</source>
        <translation>上一个窗格</translation>
    </message>
    <message>
        <source>About ZELT IDE(&amp;A)...</source>
        <translation>关于 ZELT IDE(&amp;A)...</translation>
    </message>
    <message>
        <source>IDE Help</source>
        <translation>IDE 帮助</translation>
    </message>
    <message>
        <source>Board Help</source>
        <translation>开发板帮助</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts Map(&amp;K)...</source>
        <translation>快捷键列表(&amp;K)...</translation>
    </message>
</context>
<context>
    <name>zelt::CAboutDialog</name>
    <message>
        <source>About ZELT IDE</source>
        <translation>关于 ZELT IDE</translation>
    </message>
    <message>
        <source>&lt;h3&gt;%1&lt;/h3&gt;&lt;p&gt;Version %2&lt;/p&gt;&lt;p&gt;Integrated development environment for the ZELTMicro 8-bit microcontrollers: projects, assembler builds, source editing and debugging on the simulator, the emulator board or the OTP writer.&lt;/p&gt;&lt;p&gt;Built with Qt %3 and QScintilla.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;%1&lt;/h3&gt;&lt;p&gt;版本 %2&lt;/p&gt;&lt;p&gt;ZELTMicro 8 位单片机集成开发环境：项目管理、汇编编译、源代码编辑，以及在模拟器、仿真板或 OTP 烧录器上调试。&lt;/p&gt;&lt;p&gt;基于 Qt %3 与 QScintilla 构建。&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>zelt::CBuildSettings</name>
    <message>
        <source>&amp;Memory Dump</source>
        <translation>内存转储(&amp;M)</translation>
    </message>
    <message>
        <source>Assembly Setting</source>
        <translation>汇编设置</translation>
    </message>
    <message>
        <source>Select Path(&amp;S)...</source>
        <translation>选择目录(&amp;S)...</translation>
    </message>
    <message>
        <source>Include Path(Multiple paths between intervals with a semicolon):</source>
        <translation>Include目录(多个目录之间用分号间隔):</translation>
    </message>
    <message>
        <source>Macro(Multiple Macro between intervals with a semicolon):</source>
        <translation>预定义宏(多个宏定义之间用分号间隔):</translation>
    </message>
    <message>
        <source>Output File Name(If not specify,default ):</source>
        <translation>输出目标文件名(如果不指定则为默认):</translation>
    </message>
    <message>
        <source>Assembly message level:</source>
        <translation>汇编消息级别:</translation>
    </message>
    <message>
        <source>OK(&amp;O)</source>
        <translation>确定(&amp;O)</translation>
    </message>
    <message>
        <source>Cancel(&amp;C)</source>
        <translation>取消(&amp;C)</translation>
    </message>
</context>
<context>
    <name>zelt::CCalendarDialog</name>
    <message>
        <source>Calendar</source>
        <translation>日历</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>今天</translation>
    </message>
</context>
<context>
    <name>zelt::CChildFrame</name>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Assembly file (*.asm *.inc);;All Files (*)</source>
        <translation>汇编文件 (*.asm *.inc);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>zelt::CCustomizeDialog</name>
    <message>
        <source>Customize</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>新建(&amp;N)...</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>删除(&amp;D)</translation>
    </message>
    <message>
        <source>Add &gt;&gt;</source>
        <translation>添加 &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt; Remove</source>
        <translation>&lt;&lt; 移除</translation>
    </message>
    <message>
        <source>Toolbars:</source>
        <translation>工具栏:</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>命令:</translation>
    </message>
    <message>
        <source>Buttons of the toolbar:</source>
        <translation>工具栏按钮:</translation>
    </message>
    <message>
        <source>At most %1 user-defined toolbars.</source>
        <translation>最多只能有 %1 个自定义工具栏。</translation>
    </message>
    <message>
        <source>New Toolbar</source>
        <translation>新建工具栏</translation>
    </message>
    <message>
        <source>Toolbar name:</source>
        <translation>工具栏名称:</translation>
    </message>
    <message>
        <source>Custom %1</source>
        <translation>自定义 %1</translation>
    </message>
    <message>
        <source>Toolbars</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>添加(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>移除(&amp;R)</translation>
    </message>
    <message>
        <source>New Tool</source>
        <translation>新工具</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称:</translation>
    </message>
    <message>
        <source>Program:</source>
        <translation>程序:</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>参数:</translation>
    </message>
</context>
<context>
    <name>zelt::CFileProperties</name>
    <message>
        <source>Set Active(&amp;M)</source>
        <translation>设置为主文件(&amp;M)</translation>
    </message>
    <message>
        <source>File Property</source>
        <translation>文件属性</translation>
    </message>
    <message>
        <source>&amp;Close(&amp;C)</source>
        <translation>关闭(&amp;C)</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>文件名:</translation>
    </message>
    <message>
        <source>File Type:</source>
        <translation>文件类型:</translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation>文件大小:</translation>
    </message>
    <message>
        <source>Last Modified:</source>
        <translation>修改时间:</translation>
    </message>
</context>
<context>
    <name>zelt::CFilesPane</name>
    <message>
        <source>Files </source>
        <translation>文件 </translation>
    </message>
</context>
<context>
    <name>zelt::CFontSettingDialog</name>
    <message>
        <source>Font Preview</source>
        <translation>字体预览</translation>
    </message>
    <message>
        <source>Font setting</source>
        <translation>字体设置</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>字体:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>大小:</translation>
    </message>
</context>
<context>
    <name>zelt::CFrm</name>
    <message>
        <source>Are you sure you want to exit debugging?</source>
        <translation>确定要退出调试吗?</translation>
    </message>
    <message>
        <source>Choose File...</source>
        <translation>选择文件...</translation>
    </message>
    <message>
        <source>Assembly file (*.asm *.inc);;All Files (*)</source>
        <translation>汇编文件 (*.asm *.inc);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(空)</translation>
    </message>
    <message>
        <source>Cannot start %1.</source>
        <translation>无法启动 %1。</translation>
    </message>
    <message>
        <source>File(&amp;F)</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>Recent Project</source>
        <translation>最近的项目</translation>
    </message>
    <message>
        <source>Recent File</source>
        <translation>最近的文件</translation>
    </message>
    <message>
        <source>Edit(&amp;E)</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>Search(&amp;S)</source>
        <translation>搜索(&amp;S)</translation>
    </message>
    <message>
        <source>View(&amp;V)</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <source>Display Window(&amp;T)</source>
        <translation>显示窗口(&amp;T)</translation>
    </message>
    <message>
        <source>Project(&amp;P)</source>
        <translation>项目(&amp;P)</translation>
    </message>
    <message>
        <source>Build(&amp;B)</source>
        <translation>编译(&amp;B)</translation>
    </message>
    <message>
        <source>Debug(&amp;D)</source>
        <translation>调试(&amp;D)</translation>
    </message>
    <message>
        <source>User Commond(&amp;U)</source>
        <translation>用户命令(&amp;U)</translation>
    </message>
    <message>
        <source>Tool(&amp;T)</source>
        <translation>工具(&amp;T)</translation>
    </message>
    <message>
        <source>User-defined tools</source>
        <translation>自定义工具</translation>
    </message>
    <message>
        <source>Window(&amp;W)</source>
        <translation>窗口(&amp;W)</translation>
    </message>
    <message>
        <source>Help(&amp;H)</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>Bookmark Toolbar</source>
        <translation>书签工具栏</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>标准</translation>
    </message>
    <message>
        <source>Debug Toolbar</source>
        <translation>调试工具栏</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
</context>
<context>
    <name>zelt::CKeyboardMapDialog</name>
    <message>
        <source>Keyboard Shortcuts Map</source>
        <translation>快捷键列表</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>命令</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>按键</translation>
    </message>
</context>
<context>
    <name>zelt::CNewProject</name>
    <message>
        <source>New Project</source>
        <translation>新建项目</translation>
    </message>
    <message>
        <source>Project property </source>
        <translation>项目属性 </translation>
    </message>
    <message>
        <source>Project Path...</source>
        <translation>项目路径...</translation>
    </message>
    <message>
        <source>Project Name:</source>
        <translation>项目名称:</translation>
    </message>
    <message>
        <source>Project Path:</source>
        <translation>项目路径:</translation>
    </message>
    <message>
        <source>Project Setting:</source>
        <translation>项目设置:</translation>
    </message>
</context>
<context>
    <name>zelt::COptionsDialog</name>
    <message>
        <source>Display Line Number(&amp;L)</source>
        <translation>显示行号(&amp;L)</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Tab:</source>
        <translation>Tab:</translation>
    </message>
</context>
<context>
    <name>zelt::COutputBar</name>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>&amp;Goto Error(G)	F4</source>
        <translation>转到错误行(&amp;G)	F4</translation>
    </message>
    <message>
        <source>&amp;Copy(C)</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste(P)</source>
        <translation>粘贴(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Undo(U)</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo(R)</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Select All(S)</source>
        <translation>全选(&amp;S)</translation>
    </message>
    <message>
        <source>Clear &amp;All(A)</source>
        <translation>全部清除(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Word Wrap(W)</source>
        <translation>回绕(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>全选(&amp;S)</translation>
    </message>
    <message>
        <source>Clear &amp;All</source>
        <translation>全部清除(&amp;A)</translation>
    </message>
    <message>
        <source>Jump &amp;Reference</source>
        <translation>转到引用(&amp;F)</translation>
    </message>
</context>
<context>
    <name>zelt::CReferencePane</name>
    <message>
        <source>Reference</source>
        <translation>参考资料</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Open file error</source>
        <translation>打开文件错误</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>打开(&amp;O)</translation>
    </message>
</context>
<context>
    <name>zelt::CStatusPanes</name>
    <message>
        <source>Running...</source>
        <translation>运行中...</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>已连接</translation>
    </message>
    <message>
        <source>Sleeping...</source>
        <translation>睡眠中...</translation>
    </message>
</context>
<context>
    <name>zelt::CUpdateCheck</name>
    <message>
        <source>For an updated version%1
Whether you need to upgrade?

Update the content:

</source>
        <translation>有新版本%1
是否需要升级?

更新内容:

</translation>
    </message>
    <message>
        <source>Version update tip</source>
        <translation>版本更新提示</translation>
    </message>
    <message>
        <source>Update error</source>
        <translation>更新错误</translation>
    </message>
    <message>
        <source>Update error!
Please check the network setting!</source>
        <translation>更新错误!
请检查网络设置!</translation>
    </message>
</context>
<context>
    <name>zelt::CWindowListDialog</name>
    <message>
        <source>Window List</source>
        <translation>窗口列表</translation>
    </message>
    <message>
        <source>&amp;Activate</source>
        <translation>激活(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Close Window</source>
        <translation>关闭窗口(&amp;C)</translation>
    </message>
</context>
</TS>