<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CLcdPane</name>
    <message>
        <source>LCD/LED simu</source>
        <translation>LCD/LED仿真</translation>
    </message>
</context>
<context>
    <name>zelt::CLCDGraph</name>
    <message>
        <source>Symbol name</source>
        <translation>符号名称</translation>
    </message>
</context>
<context>
    <name>zelt::CLcdPane</name>
    <message>
        <source>Display drawing</source>
        <translation>显示图形</translation>
    </message>
    <message>
        <source>Lcd/LedPane View</source>
        <translation>LCD/LED窗口菜单</translation>
    </message>
    <message>
        <source>Set(&amp;S)</source>
        <translation>设置(&amp;S)</translation>
    </message>
</context>
<context>
    <name>zelt::CLCDTable</name>
    <message>
        <source>Browse for a display file</source>
        <translation>选择显示配置文件</translation>
    </message>
    <message>
        <source>Display file</source>
        <translation>显示配置文件</translation>
    </message>
    <message>
        <source>Truth table</source>
        <translation>真值表</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
</context>
<context>
    <name>zelt::CLcdSetDlg</name>
    <message>
        <source>LCD/LED Setting</source>
        <translation>LCD/LED仿真设置</translation>
    </message>
    <message>
        <source>choice</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>LCD1 display settings</source>
        <translation>LCD1显示设置</translation>
    </message>
    <message>
        <source>LCD2 display settings</source>
        <translation>LCD2显示设置</translation>
    </message>
    <message>
        <source>Is first line displayed:</source>
        <translation>第一行是否显示:</translation>
    </message>
    <message>
        <source>Is second line displayed:</source>
        <translation>第二行是否显示:</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>No Display</source>
        <translation>不显示</translation>
    </message>
    <message>
        <source>Digital tube :</source>
        <translation>数码管 :</translation>
    </message>
    <message>
        <source>Symbol :</source>
        <translation>符号 :</translation>
    </message>
    <message>
        <source>Mapping Settings</source>
        <translation>映射设置</translation>
    </message>
    <message>
        <source>COM:</source>
        <translation>COM:</translation>
    </message>
    <message>
        <source>SEG:</source>
        <translation>SEG:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
</TS>
