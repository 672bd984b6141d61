<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CADCPanebar</name>
    <message>
        <source>ADC wave</source>
        <translation>ADC波形</translation>
    </message>
    <message>
        <source>ADC2 WAVE</source>
        <translation>ADC2波形</translation>
    </message>
</context>
<context>
    <name>zelt::CADCPanebar</name>
    <message>
        <source>AdcPane View</source>
        <translation>ADC窗口菜单</translation>
    </message>
    <message>
        <source>Display All(&amp;D)</source>
        <translation>显示全部(&amp;D)</translation>
    </message>
    <message>
        <source>Clear Wave(&amp;C)</source>
        <translation>清除波形(&amp;C)</translation>
    </message>
    <message>
        <source>Analysis(&amp;A)</source>
        <translation>分析(&amp;A)</translation>
    </message>
    <message>
        <source>Save Data(&amp;V)</source>
        <translation>保存数据(&amp;V)</translation>
    </message>
    <message>
        <source>Set(&amp;S)</source>
        <translation>设置(&amp;S)</translation>
    </message>
    <message>
        <source>ADC settings</source>
        <translation>ADC设置信息</translation>
    </message>
    <message>
        <source>ADC Setting</source>
        <translation>ADC设置</translation>
    </message>
    <message>
        <source>Save Data</source>
        <translation>保存数据</translation>
    </message>
</context>
<context>
    <name>zelt::CAdcSetDlg</name>
    <message>
        <source>ADC Setting</source>
        <translation>ADC设置</translation>
    </message>
    <message>
        <source>Vref:</source>
        <translation>基准电压:</translation>
    </message>
    <message>
        <source>Unit mV,Integer between 200~4000</source>
        <translation>单位mV,200~4000之间的整数</translation>
    </message>
    <message>
        <source>Gain:</source>
        <translation>增益:</translation>
    </message>
    <message>
        <source>Integer between 1~255</source>
        <translation>1~255之间的整数</translation>
    </message>
    <message>
        <source>Attenuation coefficient :</source>
        <translation>衰减系数 :</translation>
    </message>
    <message>
        <source>Decimal between 0.001~1.000</source>
        <translation>0.001~1.000之间的小数</translation>
    </message>
    <message>
        <source>ADC bits</source>
        <translation>ADC位数</translation>
    </message>
    <message>
        <source>Integer between 8~24</source>
        <translation>8~24之间的整数</translation>
    </message>
    <message>
        <source>Y axis maximum:</source>
        <translation>Y轴最大值:</translation>
    </message>
    <message>
        <source>Integer between -4000~4000</source>
        <translation>-4000~4000之间的整数</translation>
    </message>
    <message>
        <source>Y axis minimum:</source>
        <translation>Y轴最小值:</translation>
    </message>
    <message>
        <source>Y axis unit:</source>
        <translation>Y轴单位:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Please enter an integer between %1 and %2.</source>
        <translation>请输入%1到%2之间的整数。</translation>
    </message>
    <message>
        <source>Please enter a number between %1 and %2.</source>
        <translation>请输入%1到%2之间的数。</translation>
    </message>
</context>
</TS>
