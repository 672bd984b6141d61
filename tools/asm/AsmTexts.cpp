/*
 * Looks up the assembler front end's fixed messages by TextId and returns the English or the
 * Simplified Chinese version, whichever CurrentLanguage() reports at the moment of each call. The
 * texts sit in one constant table of id and text pairs, and callers fill the returned printf-style
 * format with their own arguments. The same arguments are passed whatever the language, so each
 * Chinese format keeps the English one's conversions in the same order and of the same type. For
 * example, CodeBeyondFamily takes an address, a family name and a size in both languages. An id
 * without a row gives an empty string, never a null pointer.
 */
#include "tools/asm/AsmTexts.h"

#include "common/StringTable.h"

#include <array>

namespace zelt::asmfe {
namespace {

// One row of the table: the id it answers and its two translations. Both are string literals with
// static lifetime, which is why Text can hand out the pointers directly.
struct Entry {
    TextId id;
    const char* english;
    const char* chinese;
};

// The element count is deduced from the initializers: 23, one for each TextId. Lookup searches by
// id, so the order of rows does not matter, but an id added to the enum without a row here yields
// "".
constexpr std::array kEntries{
    Entry{TextId::Usage,
          "Usage: ZELTM16Asm <main file> [-a inhx32] [-i] [-m] [-w0|1|2] [-I\"folder\"]... "
          "[-D symbol[=value]]... [-o name] [-p<family>]",
          "用法: ZELTM16Asm <主文件> [-a inhx32] [-i] [-m] [-w0|1|2] [-I\"目录\"]... "
          "[-D 符号[=值]]... [-o 名称] [-p<系列>]"},
    Entry{TextId::Help,
          "Assembles the main file of a project with gpasm (Debian package gputils) for\n"
          "one of the two processor families and writes the code file and the debug\n"
          "information file into the current folder.\n"
          "\n"
          "Options:\n"
          "  -a inhx32       the code file format; INHX32 is the only one written\n"
          "  -i              symbols and labels compare without regard to case\n"
          "  -m              the listing file gets a memory dump\n"
          "  -w0|1|2         message level: 0 errors, warnings and messages, 1 errors and\n"
          "                  warnings, 2 errors only\n"
          "  -I\"folder\"      a folder searched for include files; may be given several times\n"
          "  -D symbol[=value]\n"
          "                  defines a symbol for the source; may be given several times\n"
          "  -o name         base name of the output files (default: the main file's name)\n"
          "  -p<family>      ZELTMicro16C (the full instruction set, the default) or\n"
          "                  ZELTMicro16 (without the extended-only instructions, which are\n"
          "                  then errors at their source lines)\n"
          "  -h, --help      this text\n"
          "  -v, --version   the version\n"
          "\n"
          "Files written: <name>.hex (INHX32), <name>.cod (debug information with full\n"
          "source paths) and <name>.lst; outputs of an earlier run are removed first, so\n"
          "a failed run leaves no code file. Include files are searched in the current\n"
          "folder, the main file's folder, then the -I folders.\n"
          "\n"
          "Messages: \"file:line:error text\" and \"file:line:warning text\", as the IDE's\n"
          "output pane navigates them; the last line sums up.\n"
          "\n"
          "Environment: ZELTM16ASM_GPASM names another gpasm program. Texts follow the\n"
          "locale: zh_CN gives Simplified Chinese.\n"
          "\n"
          "Exit status: 0 written, 1 errors in the source or files that could not be\n"
          "written, 2 a command line that cannot be used, 3 no gpasm.",
          "用 gpasm (Debian 软件包 gputils) 按两个处理器系列之一汇编项目的主文件,\n"
          "并把代码文件和调试信息文件写入当前目录。\n"
          "\n"
          "选项:\n"
          "  -a inhx32       代码文件格式; 只输出 INHX32\n"
          "  -i              符号和标号不区分大小写\n"
          "  -m              列表文件附带内存转储\n"
          "  -w0|1|2         消息级别: 0 错误、警告和消息, 1 错误和警告, 2 只有错误\n"
          "  -I\"目录\"        查找包含文件的目录; 可多次给出\n"
          "  -D 符号[=值]    为源程序定义一个符号; 可多次给出\n"
          "  -o 名称         输出文件的基本名 (默认: 主文件名)\n"
          "  -p<系列>        ZELTMicro16C (完整指令集, 默认) 或 ZELTMicro16 (不含扩展指令,\n"
          "                  扩展指令在其源程序行报错)\n"
          "  -h, --help      本说明\n"
          "  -v, --version   版本\n"
          "\n"
          "输出文件: <名称>.hex (INHX32)、<名称>.cod (带完整源文件路径的调试信息) 和\n"
          "<名称>.lst; 先删除上次的输出, 因此失败的汇编不留下代码文件。包含文件依次在\n"
          "当前目录、主文件所在目录和 -I 目录中查找。\n"
          "\n"
          "消息: \"文件:行:error 文本\" 和 \"文件:行:warning 文本\", 供 IDE 的输出窗格定位;\n"
          "最后一行是汇总。\n"
          "\n"
          "环境变量: ZELTM16ASM_GPASM 指定另一个 gpasm 程序。文字语言随区域设置:\n"
          "zh_CN 为简体中文。\n"
          "\n"
          "退出状态: 0 已输出, 1 源程序有错误或文件无法写入, 2 命令行无法使用, 3 找不到 gpasm。"},
    Entry{TextId::MissingValue, "option %s needs a value", "选项 %s 缺少参数"},
    Entry{TextId::UnknownOption, "unknown option %s", "未知选项 %s"},
    Entry{TextId::SecondMainFile, "more than one main file: \"%s\" and \"%s\"",
          "主文件多于一个: \"%s\" 和 \"%s\""},
    Entry{TextId::NoMainFile, "no main file given", "没有指定主文件"},
    Entry{TextId::BadMessageLevel, "message level \"%s\" is not 0, 1 or 2",
          "消息级别 \"%s\" 不是 0、1 或 2"},
    Entry{TextId::BadHexFormat, "hex format \"%s\" is not supported; only inhx32 is written",
          "不支持 hex 格式 \"%s\"; 只输出 inhx32"},
    Entry{TextId::UnknownFamily, "unknown processor family \"%s\" (known: %s)",
          "未知的处理器系列 \"%s\" (已知: %s)"},
    Entry{TextId::MainFileMissing, "cannot open the main file \"%s\"", "无法打开主文件 \"%s\""},
    Entry{TextId::EngineMissing,
          "the assembler engine gpasm was not found (install the Debian package gputils)",
          "找不到汇编引擎 gpasm (请安装 Debian 软件包 gputils)"},
    Entry{TextId::EngineFailedToStart, "cannot start the assembler engine %s: %s",
          "无法启动汇编引擎 %s: %s"},
    Entry{TextId::Stopped, "stopped; no code written", "已停止; 未生成代码"},
    Entry{TextId::WorkFolderFailed, "cannot create a work folder: %s", "无法创建工作目录: %s"},
    Entry{TextId::IncludeFolderMissing, "include folder \"%s\" does not exist",
          "包含目录 \"%s\" 不存在"},
    Entry{TextId::ExtendedInstruction,
          "%s is not an instruction of family %s (only %s has the extended instructions)",
          "%s 不是 %s 系列的指令 (只有 %s 有扩展指令)"},
    Entry{TextId::DebugFileUnreadable, "cannot read the debug file written by the engine: %s",
          "无法读取汇编引擎生成的调试文件: %s"},
    Entry{TextId::OutputNotWritten, "cannot write %s: %s", "无法写入 %s: %s"},
    Entry{TextId::CodeBeyondFamily,
          "code at 0x%04X lies beyond the program memory of every %s chip (0x%04X bytes)",
          "0x%04X 处的代码超出了 %s 系列所有芯片的程序存储器 (0x%04X 字节)"},
    Entry{TextId::Succeeded, "%s and %s written", "已生成 %s 和 %s"},
    Entry{TextId::SucceededWithWarnings, "%s and %s written, %d warning(s)",
          "已生成 %s 和 %s, %d 个警告"},
    Entry{TextId::NameTooLong,
          "the path of %s is longer than %d bytes; the debugger cannot find its lines",
          "%s 的路径超过 %d 字节; 调试器找不到它的行"},
    Entry{TextId::Failed, "no code written: %d error(s), %d warning(s)",
          "未生成代码: %d 个错误, %d 个警告"},
};

} // namespace

// Scans the rows on every call and asks CurrentLanguage() again each time, so the result follows
// whatever language it reports at that moment. Every language other than Chinese gets the English
// text.
const char* Text(TextId id) {
    const bool chinese = CurrentLanguage() == Language::Chinese;
    for (const Entry& entry : kEntries) {
        if (entry.id == id) {
            return chinese ? entry.chinese : entry.english;
        }
    }
    // Reached only for an id that has no row. An empty string keeps a printf-style caller from
    // receiving a null format.
    return "";
}

} // namespace zelt::asmfe
