<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>zelt::CStopwatchModel</name>
    <message>
        <source>%1 cycles, %2</source>
        <translation>%1 个周期，%2</translation>
    </message>
    <message>
        <source>The target cannot tell its cycles</source>
        <translation>目标无法给出周期数</translation>
    </message>
    <message>
        <source>Not stopped twice yet</source>
        <translation>尚未停止两次</translation>
    </message>
    <message>
        <source>Stopwatch: no cycle count</source>
        <translation>秒表：无周期数</translation>
    </message>
    <message>
        <source>Stopwatch: -</source>
        <translation>秒表：-</translation>
    </message>
    <message>
        <source>Stopwatch: %1 cy %2</source>
        <translation>秒表：%1 周期 %2</translation>
    </message>
</context>
<context>
    <name>zelt::CStopwatchPane</name>
    <message>
        <source>Stopwatch</source>
        <translation>秒表</translation>
    </message>
    <message>
        <source>Since the last stop:</source>
        <translation>自上次停止：</translation>
    </message>
    <message>
        <source>Total since reset:</source>
        <translation>清零以来合计：</translation>
    </message>
    <message>
        <source>&amp;Oscillator:</source>
        <translation>振荡器(&amp;O)：</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>清零(&amp;R)</translation>
    </message>
    <message>
        <source>Cycles since the last stop</source>
        <translation>自上次停止的周期数</translation>
    </message>
    <message>
        <source>Cycles since reset</source>
        <translation>清零以来的周期数</translation>
    </message>
    <message>
        <source>Oscillator frequency</source>
        <translation>振荡器频率</translation>
    </message>
    <message>
        <source>Reset the stopwatch total</source>
        <translation>秒表合计清零</translation>
    </message>
</context>
</TS>
