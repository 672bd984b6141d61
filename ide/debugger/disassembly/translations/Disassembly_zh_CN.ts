<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>zelt::CDisassemblyModel</name>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>机器码</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>标号</translation>
    </message>
    <message>
        <source>Instruction</source>
        <translation>指令</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>源程序</translation>
    </message>
</context>
<context>
    <name>zelt::CDisassemblyPane</name>
    <message>
        <source>Disassembly</source>
        <translation>反汇编</translation>
    </message>
    <message>
        <source>Disassembly listing</source>
        <translation>反汇编列表</translation>
    </message>
    <message>
        <source>Disassembly commands</source>
        <translation>反汇编命令</translation>
    </message>
    <message>
        <source>Toggle Breakpoint Here</source>
        <translation>在此设置/清除断点</translation>
    </message>
    <message>
        <source>Run To Here</source>
        <translation>运行到此处</translation>
    </message>
    <message>
        <source>Set PC Here</source>
        <translation>将PC设到此处</translation>
    </message>
</context>
</TS>
