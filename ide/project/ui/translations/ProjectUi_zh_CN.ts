<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>zelt::CProjectActions</name>
    <message>
        <source>No application is registered for this file.</source>
        <translation>没有与该文件关联的应用程序。</translation>
    </message>
    <message>
        <source>The system cannot find the file specified.</source>
        <translation>系统找不到指定的文件。</translation>
    </message>
    <message>
        <source>Shell Open</source>
        <translation>外部打开</translation>
    </message>
</context>
<context>
    <name>zelt::CProjectTree</name>
    <message>
        <source>Project files</source>
        <translation>项目文件</translation>
    </message>
</context>
</TS>
