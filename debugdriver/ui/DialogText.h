// The texts of the driver's dialogs in both languages, chosen by the
// process's interface language (the locale: zh_CN gives Chinese).
#pragma once

#include "common/StringTable.h"

#include <QString>

// A text of the shared string table, in the process's language.
inline QString TableText(int id) {
    return QString::fromUtf8(zelt::LoadText(id));
}

struct DialogText {
    const char* english;
    const char* chinese;

    QString Text() const {
        return QString::fromUtf8(zelt::CurrentLanguage() == zelt::Language::Chinese ? chinese
                                                                                    : english);
    }
};

namespace dialog_text {

constexpr DialogText kSettingsCaption{"ZELTMicro debug driver", "ZELTMicro调试驱动"};
constexpr DialogText kPortLabel{"&Port:", "端口(&P):"};
constexpr DialogText kComLabel{"C&OM port:", "串口(&O):"};

constexpr DialogText kDownloadCaption{"Download Setting", "下载设置"};
constexpr DialogText kSelectFile{"Download select code file(&S)", "下载选择的代码文件(&S)"};
constexpr DialogText kVerify{"Verify after download(&V)", "下载完成后进行验证(&V)"};
constexpr DialogText kOnlyVerify{"Only Verify", "只校验"};
constexpr DialogText kOnlyBlank{"Only blank check", "只查空"};
constexpr DialogText kSaveFailed{"The debug settings could not be saved:\n%1",
                                 "无法保存调试设置:\n%1"};

constexpr DialogText kProgressCaption{"Download ...", "正在下载 ..."};
constexpr DialogText kCancel{"Cancel", "取消"};
constexpr DialogText kBytesDone{"%1 of %2 bytes", "%1 / %2 字节"};

constexpr DialogText kUserCommandTitle{"ZELTMicro debug driver", "ZELTMicro调试驱动"};
constexpr DialogText kUserCommandText{"This is a sample command of the debug driver.",
                                      "这是调试驱动的自定义命令示例。"};

} // namespace dialog_text
