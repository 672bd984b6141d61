<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>zelt::CDoc</name>
    <message>
        <source>The file is too large to edit (%1 MB; at most %2 MB).</source>
        <translation>文件太大，无法编辑（%1 MB；最多 %2 MB）。</translation>
    </message>
    <message>
        <source>The file is neither valid GBK nor valid UTF-8. Its invalid bytes are shown as boxes and are written back unchanged; new text is written as UTF-8.</source>
        <translation>该文件既不是有效的 GBK，也不是有效的 UTF-8。其中的无效字节显示为方框，保存时原样写回；新输入的文字按 UTF-8 保存。</translation>
    </message>
    <message>
        <source>The file is not in %1: it was read as %2 and will be saved as %2.</source>
        <translation>该文件不是 %1 编码：已按 %2 读取，并将按 %2 保存。</translation>
    </message>
    <message>
        <source>The text cannot be written in %1. Choose UTF-8 in the View menu and save again.</source>
        <translation>文本无法以 %1 编码写入。请在“视图”菜单中选择 UTF-8 后重新保存。</translation>
    </message>
    <message>
        <source>The document has no file name.</source>
        <translation>文档没有文件名。</translation>
    </message>
    <message>
        <source>Untitled-%1</source>
        <translation>未命名-%1</translation>
    </message>
    <message>
        <source>Cannot read %1 again:
%2</source>
        <translation>无法重新读取 %1：
%2</translation>
    </message>
    <message>
        <source>Cannot open %1:
%2</source>
        <translation>无法打开 %1：
%2</translation>
    </message>
</context>
<context>
    <name>zelt::CFindDialog</name>
    <message>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>查找内容(&amp;N):</translation>
    </message>
    <message>
        <source>Find What:</source>
        <translation>查找内容:</translation>
    </message>
    <message>
        <source>Re&amp;place with:</source>
        <translation>替换为(&amp;P):</translation>
    </message>
    <message>
        <source>Lookup range:</source>
        <translation>查找范围:</translation>
    </message>
    <message>
        <source>Find options:</source>
        <translation>查找选项:</translation>
    </message>
    <message>
        <source>Match &amp;whole word only(&amp;W)</source>
        <translation>全字匹配(&amp;W)</translation>
    </message>
    <message>
        <source>Match &amp;case(&amp;C)</source>
        <translation>区分大小写(&amp;C)</translation>
    </message>
    <message>
        <source>Regular &amp;expression(&amp;E)</source>
        <translation>正则表达式(&amp;E)</translation>
    </message>
    <message>
        <source>Search up(&amp;U)</source>
        <translation>向上查找(&amp;U)</translation>
    </message>
    <message>
        <source>Loop lookup(&amp;D)</source>
        <translation>循环查找(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Find Next(&amp;F)</source>
        <translation>查找下一个(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Replace(&amp;R)</source>
        <translation>替换(&amp;R)</translation>
    </message>
    <message>
        <source>Replace &amp;All(&amp;A)</source>
        <translation>全部替换(&amp;A)</translation>
    </message>
    <message>
        <source>Cancel(&amp;X)</source>
        <translation>取消(&amp;X)</translation>
    </message>
    <message>
        <source>Text to find</source>
        <translation>查找的文本</translation>
    </message>
    <message>
        <source>Replacement text</source>
        <translation>替换的文本</translation>
    </message>
    <message>
        <source>Lookup range</source>
        <translation>查找范围</translation>
    </message>
    <message>
        <source>Search status</source>
        <translation>查找状态</translation>
    </message>
    <message numerus="yes">
        <source>%n occurrence(s) replaced.</source>
        <translation>
            <numerusform>已替换 %n 处。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zelt::CFrm</name>
    <message>
        <source>Edit-Debug</source>
        <translation>编辑-调试</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
</context>
<context>
    <name>zelt::CSView</name>
    <message>
        <source>Source editor</source>
        <translation>源代码编辑器</translation>
    </message>
</context>
</TS>
