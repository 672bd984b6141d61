#include "ide/shell/CApp.h"

#include "common/Paths.h"
#include "common/TextUtil.h"
#include "ide/editor/CEditorOptions.h"
#include "ide/project/buildrunner/CBuildShellCmd.h"
#include "ide/project/model/CProcessorCfg.h"
#include "ide/project/ui/CBuildController.h"
#include "ide/output/COutputBar.h"
#include "ide/project/ui/CProjectTree.h"
#include "ide/shell/CFrm.h"
#include "ide/shell/CUpdateCheck.h"
#include "ide/settings/CGlobalSettings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>
#include <vector>

namespace zelt {
namespace {

// Each component of the IDE brings its own translation file; all of them are
// embedded below :/i18n/ and installed together.
std::vector<QTranslator*> g_translators;
QString g_versionText = QStringLiteral("x.x.x");

void RemoveTranslators() {
    for (QTranslator* translator : g_translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    g_translators.clear();
}

void InstallTranslator(const QString& fileName, const QString& directory) {
    auto* translator = new QTranslator;
    if (translator->load(fileName, directory)) {
        QCoreApplication::installTranslator(translator);
        g_translators.push_back(translator);
    } else {
        delete translator;
    }
}

} // namespace

CApp::CApp(const std::string& directory)
    : settings_(std::make_unique<CGlobalSettings>(directory)),
      processors_(std::make_unique<CProcessorCfg>(directory)),
      runner_(std::make_unique<CBuildShellCmd>()),
      builder_(std::make_unique<CBuildController>(*runner_, *processors_, *settings_)) {
    // The settings read the program's version stamp once; reading the
    // program file again would cost as much.
    g_versionText = QString::fromStdString(settings_->VersionText);
}

CApp::~CApp() {
    builder_.reset();
    delete frame_;
}

Language CApp::LanguageOfLocale(const QString& localeName) {
    // Only Simplified Chinese as used in mainland China gets the Chinese
    // interface; the other Chinese locales get English.
    return localeName.startsWith(QLatin1String("zh_CN")) ? Language::Chinese : Language::English;
}

void CApp::InstallLanguage(Language language) {
    RemoveTranslators();
    SetCurrentLanguage(language);
    // The debug driver, loaded later, reads its numbered texts in this language too.
    qputenv(kLanguageVariable, language == Language::Chinese ? "zh_CN" : "en");
    // Dates and month names follow the interface language where the two differ.
    if (language == Language::Chinese)
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    else if (QLocale::system().language() == QLocale::Chinese)
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    else
        QLocale::setDefault(QLocale::system());
    if (language != Language::Chinese)
        return;
    const QDir embedded(QStringLiteral(":/i18n"));
    for (const QString& file :
         embedded.entryList({QStringLiteral("*_zh_CN.qm")}, QDir::Files, QDir::Name))
        InstallTranslator(file, embedded.path());
    InstallTranslator(QStringLiteral("qtbase_zh_CN"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QSettings CApp::Profile() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ZELTMicro"),
                     QStringLiteral("ZELTM16"));
}

QString CApp::ApplicationTitle() {
    return QStringLiteral("ZELT IDE");
}

QString CApp::VersionText() {
    return g_versionText;
}

void CApp::ApplyEditorOptions(const CGlobalSettings& settings) {
    CEditorOptions& options = CEditorOptions::Current();
    options.lineNumbers = settings.ViewLineNumber != 0;
    options.tabSize = settings.EditorTabSize;
    // The Chinese face serves a Chinese interface; elsewhere the English face,
    // unless only the Chinese one (the one Font Setting edits) is set.
    const bool chineseFace =
        CurrentLanguage() == Language::Chinese || settings.EditorENFontStyle.empty();
    options.fontFace = QString::fromStdString(chineseFace ? settings.EditorCHFontStyle
                                                          : settings.EditorENFontStyle);
    options.fontSize = settings.EditorFontSize;
    options.characterSet = settings.EditorCharaCterSet;
    options.autoReloadFile = settings.AutoReloadFile;
}

QList<CApp::UserTool> CApp::UserTools() {
    QSettings profile = Profile();
    const int count = profile.beginReadArray(QStringLiteral("UserTools"));
    QList<UserTool> tools;
    for (int i = 0; i < count; ++i) {
        profile.setArrayIndex(i);
        tools.push_back({profile.value(QStringLiteral("Name")).toString(),
                         profile.value(QStringLiteral("Program")).toString(),
                         profile.value(QStringLiteral("Arguments")).toStringList()});
    }
    profile.endArray();
    if (!tools.isEmpty())
        return tools;
    // The three tools every installation starts with, as this desktop names them.
    tools = {
        {QStringLiteral("Notepad"), QStringLiteral("gedit"), {}},
        {QStringLiteral("IExplore"), QStringLiteral("xdg-open"), {QStringLiteral("about:blank")}},
        {QStringLiteral("Calculator"), QStringLiteral("gnome-calculator"), {}}};
    SetUserTools(tools);
    return tools;
}

void CApp::SetUserTools(const QList<UserTool>& tools) {
    QSettings profile = Profile();
    profile.remove(QStringLiteral("UserTools"));
    profile.beginWriteArray(QStringLiteral("UserTools"));
    for (int i = 0; i < tools.size(); ++i) {
        profile.setArrayIndex(i);
        profile.setValue(QStringLiteral("Name"), tools[i].name);
        profile.setValue(QStringLiteral("Program"), tools[i].program);
        profile.setValue(QStringLiteral("Arguments"), tools[i].arguments);
    }
    profile.endArray();
}

void CApp::SetProgramEnvironment() {
    // For this process only; nothing is written system-wide.
    const std::string directory = ProgramDirectory();
    if (!EqualsIgnoreCase(qgetenv("ZELTM16").toStdString(), directory))
        qputenv("ZELTM16", QByteArray::fromStdString(directory));
}

bool CApp::InitInstance(const QStringList& arguments) {
    settings_->Load();
    std::string error;
    if (!processors_->Load(&error)) {
        std::fprintf(stderr,
                     "ZELTM16: the processor list cannot be read (%s); the IDE does not start.\n",
                     error.c_str());
        return false;
    }
    ApplyEditorOptions(*settings_);
    SetProgramEnvironment();
    UserTools();
    if (qEnvironmentVariableIsEmpty("ZELTM16_NO_UPDATE_CHECK")) {
        updateCheck_ = std::make_unique<CUpdateCheck>(QString::fromStdString(settings_->ServerName),
                                                      QString::fromStdString(ProgramDirectory()),
                                                      VersionText());
        updateCheck_->Start();
    }
    frame_ = new CFrm(this);
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1Char('-')))
            continue;
        // A file that cannot be opened has given its message; the IDE stays
        // open, so that the user can go on from there.
        OpenCommandLineFile(argument);
        break; // one file, as the shell passes it
    }
    frame_->show();
    if (!settings_->LoadProblem().empty()) {
        // Said once: the unusable Global.ini was moved aside, so the next
        // start reads the new one. Not modal, so nothing waits on it.
        auto* box = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(),
                                    QString::fromStdString(settings_->LoadProblem())
                                        .replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                                    QMessageBox::Ok, frame_);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setAccessibleName(QStringLiteral("Global.ini"));
        box->open();
    }
    return true;
}

bool CApp::OpenCommandLineFile(const QString& path) {
    bool projectOpened = false;
    const CDoc* document = frame_->OpenDocumentFile(path, &projectOpened);
    return document != nullptr || projectOpened;
}

void CApp::ExitInstance() {
    settings_->Save();
    settings_->Reset();
}

} // namespace zelt
