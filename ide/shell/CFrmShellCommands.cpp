// The frame's own commands: File, View, Tool, Window and Help. The other
// components declare theirs in their own folders; CreateActions collects them.
#include "ide/shell/CFrm.h"

#include "common/Paths.h"
#include "ide/project/ui/CProjectTree.h"
#include "ide/shell/CApp.h"
#include "ide/settings/CGlobalSettings.h"

#include <QApplication>
#include <QStatusBar>
#include <QStyle>

namespace zelt {
namespace {

// The user manual in the interface language, then in the other one: the PDF
// where the build could write it, else the HTML page. The Chinese PDF keeps the
// name under which the IDE has always looked for its manual.
QStringList ManualDocuments(Language language) {
    // Both lists are relative to the program folder and put the PDF before the HTML page.
    const QStringList chinese{QStringLiteral("../Doc/IDE/ZELT集成开发环境使用手册.pdf"),
                              QStringLiteral("../Doc/IDE/zh_CN/index.html")};
    const QStringList english{QStringLiteral("../Doc/IDE/ZELT IDE User Manual.pdf"),
                              QStringLiteral("../Doc/IDE/en/index.html")};
    // For example, with a Chinese interface the order is Chinese PDF, Chinese HTML, English PDF,
    // English HTML. Any other language puts the two English paths first.
    return language == Language::Chinese ? chinese + english : english + chinese;
}

} // namespace

// Each entry ties a CommandId to its text, shortcuts, icon and handler, plus optional enabled and
// checked predicates. The predicates are lambdas evaluated whenever command states are refreshed,
// so they read live settings and the live active view. The texts are only marked by
// QT_TRANSLATE_NOOP, so they are translated later under the CFrm context. Entries without an
// enabled predicate, such as New, Open, Save All and Exit, have no condition attached here.
CommandTable CFrm::ShellCommands() {
    // Shared by Close, Save, Save As and the print commands, so these apply only while a source
    // view is active.
    const auto editor = [this] { return ActiveSourceView() != nullptr; };
    // Builds one checked predicate per display mode, capturing the mode by value. Mode 0 is
    // relative path, 1 is file name only and 2 is full path, matching the values the handlers pass
    // to OnViewDisplayMode. Only the entry equal to ShowFullPathname is checked, so the three
    // behave like a radio group.
    const auto pathMode = [this](int mode) {
        return [this, mode] { return app_->Settings().ShowFullPathname == mode; };
    };
    // Same pattern for the editor character set: 0 is GBK and 1 is UTF-8, compared against
    // EditorCharaCterSet.
    const auto charset = [this](int set) {
        return [this, set] { return app_->Settings().EditorCharaCterSet == set; };
    };
    // The style lookup is wrapped in DeferredIcon, so the standard help icon is fetched only when
    // needed rather than when this table is built. IDE Help and Board Help share this one icon.
    const QIcon help = DeferredIcon(
        [] { return QApplication::style()->standardIcon(QStyle::SP_DialogHelpButton); });
    // Any predicate left out of an entry is simply absent from it; the three Window commands and
    // the two pane-cycling commands only carry handlers.
    return {
        {.id = CommandId::New,
         .text = QT_TRANSLATE_NOOP("CFrm", "New(&N)"),
         .shortcuts = "Ctrl+N",
         .icon = CommandIcon("new"),
         .handler = [this] { NewDocument(); }},
        {.id = CommandId::Open,
         .text = QT_TRANSLATE_NOOP("CFrm", "Open(&O)..."),
         .shortcuts = "Ctrl+O",
         .icon = CommandIcon("open"),
         .handler = [this] { OnFileOpen(); }},
        {.id = CommandId::Close,
         .text = QT_TRANSLATE_NOOP("CFrm", "Close(&C)"),
         .handler = [this] { OnFileClose(); },
         .enabled = editor},
        {.id = CommandId::Save,
         .text = QT_TRANSLATE_NOOP("CFrm", "Save(&S)"),
         .shortcuts = "Ctrl+S",
         .icon = CommandIcon("save"),
         .handler = [this] { OnFileSave(); },
         .enabled = editor},
        {.id = CommandId::SaveAs,
         .text = QT_TRANSLATE_NOOP("CFrm", "Save As(&A)..."),
         .handler = [this] { OnFileSaveAs(); },
         .enabled = editor},
        {.id = CommandId::SaveAll,
         .text = QT_TRANSLATE_NOOP("CFrm", "Save All(&L)"),
         .icon = CommandIcon("save-all"),
         .handler = [this] { SaveAllDocuments(); }},
        {.id = CommandId::Print,
         .text = QT_TRANSLATE_NOOP("CFrm", "Print(&P)..."),
         .shortcuts = "Ctrl+P",
         .icon = CommandIcon("print"),
         .handler = [this] { OnPrint(); },
         .enabled = editor},
        {.id = CommandId::PrintPreview,
         .text = QT_TRANSLATE_NOOP("CFrm", "Print Preview(&V)..."),
         .handler = [this] { OnPrintPreview(); },
         .enabled = editor},
        {.id = CommandId::PrintSetup,
         .text = QT_TRANSLATE_NOOP("CFrm", "Print Setup(&R)..."),
         .handler = [this] { OnPrintSetup(); },
         .enabled = editor},
        {.id = CommandId::Exit,
         .text = QT_TRANSLATE_NOOP("CFrm", "Exit(&X)"),
         .handler = [this] { close(); }},
        {.id = CommandId::StatusBar,
         .text = QT_TRANSLATE_NOOP("CFrm", "Status Bar(&S)"),
         .handler = [this] { statusBar()->setVisible(!statusBar()->isVisible()); },
         .checked = [this] { return statusBar()->isVisible(); }},
        {.id = CommandId::RelativePath,
         .text = QT_TRANSLATE_NOOP("CFrm", "Relative Path(&R)"),
         .handler = [this] { OnViewDisplayMode(0); },
         .checked = pathMode(0)},
        {.id = CommandId::OnlyFileName,
         .text = QT_TRANSLATE_NOOP("CFrm", "Only FileName(&F)"),
         .handler = [this] { OnViewDisplayMode(1); },
         .checked = pathMode(1)},
        {.id = CommandId::FullPath,
         .text = QT_TRANSLATE_NOOP("CFrm", "Full Path(&F)"),
         .handler = [this] { OnViewDisplayMode(2); },
         .checked = pathMode(2)},
        {.id = CommandId::LineNumber,
         .text = QT_TRANSLATE_NOOP("CFrm", "Line Number(&L)"),
         .handler = [this] { OnViewLineNumber(); },
         .checked = [this] { return app_->Settings().ViewLineNumber != 0; }},
        {.id = CommandId::CharsetGbk,
         .text = QT_TRANSLATE_NOOP("CFrm", "GBK(Simplified Chinese)"),
         .handler = [this] { OnViewCharacterSet(0); },
         .checked = charset(0)},
        {.id = CommandId::CharsetUtf8,
         .text = QT_TRANSLATE_NOOP("CFrm", "UTF8(Standard characters)"),
         .handler = [this] { OnViewCharacterSet(1); },
         .checked = charset(1)},
        {.id = CommandId::Options,
         .text = QT_TRANSLATE_NOOP("CFrm", "Options(&O)..."),
         .icon = DeferredIcon(
             [] { return QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView); }),
         .handler = [this] { OnToolOptions(); }},
        {.id = CommandId::FontSetting,
         .text = QT_TRANSLATE_NOOP("CFrm", "Font Seting"),
         .handler = [this] { OnToolFontSetting(); }},
        {.id = CommandId::Customize,
         .text = QT_TRANSLATE_NOOP("CFrm", "Customize(&C)..."),
         .icon = CommandIcon("customize"),
         .handler = [this] { OnToolCustomize(); }},
        {.id = CommandId::Calendar,
         .text = QT_TRANSLATE_NOOP("CFrm", "Calendar(&A)..."),
         .icon = CommandIcon("calendar"),
         .handler = [this] { OnToolCalendar(); }},
        {.id = CommandId::CloseAll,
         .text = QT_TRANSLATE_NOOP("CFrm", "Close ALL(&A)"),
         .handler = [this] { CloseAllDocuments(); }},
        {.id = CommandId::WindowList,
         .text = QT_TRANSLATE_NOOP("CFrm", "Window(&W)..."),
         .handler = [this] { OnWindowList(); }},
        {.id = CommandId::NextPane,
         .text = QT_TRANSLATE_NOOP("CFrm", "Next Pane"),
         .shortcuts = "F6",
         .handler = [this] { OnNextPane(true); }},
        {.id = CommandId::PreviousPane,
         .text = QT_TRANSLATE_NOOP("CFrm", "Previous Pane"),
         .shortcuts = "Shift+F6",
         .handler = [this] { OnNextPane(false); }},
        {.id = CommandId::About,
         .text = QT_TRANSLATE_NOOP("CFrm", "About ZELT IDE(&A)..."),
         .icon = CommandIcon("about"),
         .handler = [this] { OnHelpAbout(); }},
        {.id = CommandId::IdeHelp,
         .text = QT_TRANSLATE_NOOP("CFrm", "IDE Help"),
         .icon = help,
         .handler = [this] { OnHelpDocument(ManualDocuments(CurrentLanguage())); }},
        {.id = CommandId::BoardHelp,
         .text = QT_TRANSLATE_NOOP("CFrm", "Board Help"),
         .icon = help,
         .handler =
             [this] {
                 // The path is built when the command runs, from the project open at that time.
                 // For example, a processor description "X" gives ../Doc/DevBoard/X followed by
                 // the fixed suffix. An empty description leaves only the suffix after the folder.
                 OnHelpDocument(QStringLiteral("../Doc/DevBoard/") +
                                QString::fromStdString(ProjectTree()->Project().ProcessorDesc()) +
                                QStringLiteral("开发板使用说明.pdf"));
             }},
        {.id = CommandId::KeyboardMap,
         .text = QT_TRANSLATE_NOOP("CFrm", "Keyboard Shortcuts Map(&K)..."),
         .handler = [this] { OnKeyboardMap(); }},
    };
}

} // namespace zelt
