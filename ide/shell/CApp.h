// The application object of the IDE: runs the start-up steps in their order,
// owns the process-wide objects (global settings, processor list, build
// runner) and the main frame, and runs the exit step after the frame is gone.
//
// One instance, created by main() on the GUI thread after QApplication.
#pragma once

#include "common/StringTable.h"

#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

class QTranslator;

namespace zelt {

class CBuildController;
class CBuildShellCmd;
class CFrm;
class CGlobalSettings;
class CProcessorCfg;
class CUpdateCheck;

class CApp {
public:
    // `directory`: the folder of Global.ini and ZELTMicro.cfg (the program folder).
    explicit CApp(const std::string& directory);
    ~CApp();

    // Start-up, steps 6 to 17: false when the program must end.
    // `arguments` are the command-line arguments without the program name.
    bool InitInstance(const QStringList& arguments);
    // The exit step: settings saved, then reset.
    void ExitInstance();

    CGlobalSettings& Settings() { return *settings_; }
    CProcessorCfg& Processors() { return *processors_; }
    CBuildController& Builder() { return *builder_; }
    CFrm* Frame() const { return frame_; }

    // The interface language of a locale name: zh_CN gives Chinese; zh_TW,
    // zh_HK, zh_SG, zh_MO and every other locale English.
    static Language LanguageOfLocale(const QString& localeName);
    // Installs the translations of `language` into the application and makes
    // the numbered string table agree. Idempotent.
    static void InstallLanguage(Language language);

    // The framework profile ("ZELTMicro"): window layout, recent files, tools.
    static QSettings Profile();

    static QString ApplicationTitle();
    static QString VersionText();

    // Copies the editor members of the settings into the options the views apply.
    static void ApplyEditorOptions(const CGlobalSettings& settings);

    // The user-defined tools of the Tool menu, kept in the profile; three
    // defaults are created when the list is empty.
    struct UserTool {
        QString name;
        QString program;
        QStringList arguments;
    };
    static QList<UserTool> UserTools();
    static void SetUserTools(const QList<UserTool>& tools);

    // Command-line file opening (start-up step 16); false when a named file
    // could not be opened.
    bool OpenCommandLineFile(const QString& path);

private:
    void SetProgramEnvironment();

    std::unique_ptr<CGlobalSettings> settings_;
    std::unique_ptr<CProcessorCfg> processors_;
    std::unique_ptr<CBuildShellCmd> runner_;
    std::unique_ptr<CBuildController> builder_;
    std::unique_ptr<CUpdateCheck> updateCheck_;
    CFrm* frame_ = nullptr;
};

} // namespace zelt
