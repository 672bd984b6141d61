<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CFrm</name>
    <message>
        <source>Start Debug(&amp;T)</source>
        <translation>开始调试(&amp;T)</translation>
    </message>
    <message>
        <source>Stop Debug(&amp;C)</source>
        <translation>停止调试(&amp;C)</translation>
    </message>
    <message>
        <source>Debug Setting(&amp;D)...</source>
        <translation>调试设置(&amp;D)...</translation>
    </message>
    <message>
        <source>Download Setting</source>
        <translation>下载设置</translation>
    </message>
    <message>
        <source>Reset(&amp;R)</source>
        <translation>复位(&amp;R)</translation>
    </message>
    <message>
        <source>Step(&amp;S)</source>
        <translation>单步(&amp;S)</translation>
    </message>
    <message>
        <source>Continue Step(&amp;N)</source>
        <translation>连续单步(&amp;N)</translation>
    </message>
    <message>
        <source>Run(&amp;R)</source>
        <translation>全速运行(&amp;R)</translation>
    </message>
    <message>
        <source>Run To Cursor(&amp;O)</source>
        <translation>运行到光标处(&amp;O)</translation>
    </message>
    <message>
        <source>Jump To Cursor(&amp;G)</source>
        <translation>跳到光标处(&amp;G)</translation>
    </message>
    <message>
        <source>Stop Running(P)</source>
        <translation>停止运行(P)</translation>
    </message>
    <message>
        <source>DownLoad Code(&amp;W)...</source>
        <translation>下载代码(&amp;W)...</translation>
    </message>
    <message>
        <source>Memory Read And Write(&amp;M)...</source>
        <translation>内存读写(&amp;M)...</translation>
    </message>
    <message>
        <source>Update All Windows(&amp;Z)</source>
        <translation>刷新所有窗口(&amp;Z)</translation>
    </message>
    <message>
        <source>BreakPoint List(&amp;B)...</source>
        <translation>断点列表(&amp;B)...</translation>
    </message>
    <message>
        <source>Watch Window</source>
        <translation>观察窗口</translation>
    </message>
    <message>
        <source>RAM Window</source>
        <translation>RAM 窗口</translation>
    </message>
    <message>
        <source>ADC Window</source>
        <translation>ADC 窗口</translation>
    </message>
    <message>
        <source>ADC2 Window</source>
        <translation>ADC2 窗口</translation>
    </message>
    <message>
        <source>LCD Window</source>
        <translation>LCD 窗口</translation>
    </message>
</context>
<context>
    <name>zelt::CBreakpointsDialog</name>
    <message>
        <source>Breakpoints</source>
        <translation>断点列表</translation>
    </message>
    <message>
        <source>Breakpoint list</source>
        <translation>断点列表框</translation>
    </message>
    <message>
        <source>&amp;Go To(&amp;G)</source>
        <translation>转到(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;Enable(&amp;E)</source>
        <translation>启用(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Disable(&amp;D)</source>
        <translation>禁用(&amp;D)</translation>
    </message>
    <message>
        <source>Delete(&amp;R)</source>
        <translation>删除(&amp;R)</translation>
    </message>
    <message>
        <source>E&amp;nable All(&amp;N)</source>
        <translation>全部启用(&amp;N)</translation>
    </message>
    <message>
        <source>Di&amp;sable All(&amp;S)</source>
        <translation>全部禁用(&amp;S)</translation>
    </message>
    <message>
        <source>Remove &amp;All(&amp;A)</source>
        <translation>全部删除(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Close(&amp;C)</source>
        <translation>关闭(&amp;C)</translation>
    </message>
    <message>
        <source>Hit Count:</source>
        <translation>断点次数:</translation>
    </message>
    <message>
        <source>Hit Count</source>
        <translation>断点次数</translation>
    </message>
    <message>
        <source>Please enter an integer between %1 and %2.</source>
        <translation>请输入 %1 到 %2 之间的整数.</translation>
    </message>
</context>
<context>
    <name>zelt::CMemImportExport</name>
    <message>
        <source>Begin address:</source>
        <translation>起始地址:</translation>
    </message>
    <message>
        <source>End address:</source>
        <translation>结束地址:</translation>
    </message>
    <message>
        <source>&amp;Cancel(&amp;X)</source>
        <translation>取消(&amp;X)</translation>
    </message>
    <message>
        <source>Memory input/output</source>
        <translation>MEM导入/导出</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Begin address</source>
        <translation>起始地址</translation>
    </message>
    <message>
        <source>End address</source>
        <translation>结束地址</translation>
    </message>
    <message>
        <source>File path</source>
        <translation>文件路径</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>执行</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Choose file</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>Operation:</source>
        <translation>操作:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>类型:</translation>
    </message>
    <message>
        <source>ASC File (*.asc)</source>
        <translation>ASC 文件 (*.asc)</translation>
    </message>
    <message>
        <source>Save ASC file...</source>
        <translation>保存ASC文件...</translation>
    </message>
    <message>
        <source>Select ASC file...</source>
        <translation>选择ASC文件...</translation>
    </message>
</context>
<context>
    <name>zelt::CMemoryPane</name>
    <message>
        <source>Start address</source>
        <translation>起始地址</translation>
    </message>
    <message>
        <source>Memory grid</source>
        <translation>存储器表格</translation>
    </message>
    <message>
        <source>RAM Window</source>
        <translation>RAM 窗口</translation>
    </message>
    <message>
        <source>Update(&amp;U)</source>
        <translation>更新(&amp;U)</translation>
    </message>
    <message>
        <source>Auto Update(&amp;A)</source>
        <translation>自动更新(&amp;A)</translation>
    </message>
    <message>
        <source>Show Total(&amp;T)</source>
        <translation>显示总数(&amp;T)</translation>
    </message>
    <message>
        <source>%1 Bytes</source>
        <translation>%1 字节</translation>
    </message>
    <message>
        <source>Show Columns(&amp;C)</source>
        <translation>显示列数(&amp;C)</translation>
    </message>
    <message>
        <source>Show as %1 Columns</source>
        <translation>显示为 %1 列</translation>
    </message>
    <message>
        <source>View Format(&amp;V)</source>
        <translation>显示格式(&amp;V)</translation>
    </message>
    <message>
        <source>Binary(&amp;B)</source>
        <translation>2进制(&amp;B)</translation>
    </message>
    <message>
        <source>Dec(&amp;D)</source>
        <translation>10进制(&amp;D)</translation>
    </message>
    <message>
        <source>Hex(&amp;H)</source>
        <translation>16进制(&amp;H)</translation>
    </message>
    <message>
        <source>Octal(&amp;O)</source>
        <translation>8进制(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Save memory to file(S)...</source>
        <translation>保存存储器到文件(&amp;S)...</translation>
    </message>
    <message>
        <source>Save memory to file ...</source>
        <translation>保存存储器到文件 ...</translation>
    </message>
    <message>
        <source>*.txt (*.txt);;all files (*)</source>
        <translation>*.txt (*.txt);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Memory menu</source>
        <translation>存储器菜单</translation>
    </message>
</context>
<context>
    <name>zelt::CValueDelegate</name>
    <message>
        <source>Cell editor</source>
        <translation>单元格编辑框</translation>
    </message>
</context>
<context>
    <name>zelt::CWatchPane</name>
    <message>
        <source>Watch%1</source>
        <translation>观察%1</translation>
    </message>
    <message>
        <source>Watch tabs</source>
        <translation>观察标签</translation>
    </message>
    <message>
        <source>Watch grid</source>
        <translation>观察表格</translation>
    </message>
    <message>
        <source>Watch Window</source>
        <translation>观察窗口</translation>
    </message>
    <message>
        <source>Update(&amp;U)</source>
        <translation>更新(&amp;U)</translation>
    </message>
    <message>
        <source>Auto Update(&amp;A)</source>
        <translation>自动更新(&amp;A)</translation>
    </message>
    <message>
        <source>Binary(&amp;B)</source>
        <translation>2进制(&amp;B)</translation>
    </message>
    <message>
        <source>Dec(&amp;D)</source>
        <translation>10进制(&amp;D)</translation>
    </message>
    <message>
        <source>Hex(&amp;H)</source>
        <translation>16进制(&amp;H)</translation>
    </message>
    <message>
        <source>Octal(&amp;O)</source>
        <translation>8进制(&amp;O)</translation>
    </message>
    <message>
        <source>Watch menu</source>
        <translation>观察菜单</translation>
    </message>
</context>
</TS>
