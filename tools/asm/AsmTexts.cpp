#include "tools/asm/AsmTexts.h"

#include "common/StringTable.h"

#include <array>

namespace zelt::asmfe {
namespace {

struct Entry {
    TextId id;
    const char* english;
    const char* chinese;
};

constexpr std::array kEntries{
    Entry{TextId::Usage,
          "usage: ZELTM16Asm <main file> [-a inhx32] [-i] [-m] [-w0|1|2] [-I\"folder\"]... "
          "[-D symbol[=value]]... [-o name] [-p<family>]",
          "用法: ZELTM16Asm <主文件> [-a inhx32] [-i] [-m] [-w0|1|2] [-I\"目录\"]... "
          "[-D 符号[=值]]... [-o 名称] [-p<系列>]"},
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

const char* Text(TextId id) {
    const bool chinese = CurrentLanguage() == Language::Chinese;
    for (const Entry& entry : kEntries) {
        if (entry.id == id) {
            return chinese ? entry.chinese : entry.english;
        }
    }
    return "";
}

} // namespace zelt::asmfe
