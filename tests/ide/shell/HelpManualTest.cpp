// Help > IDE Help with the real frame offscreen: which manual it opens in each
// interface language, with the PDF or only the HTML page installed, with the
// real manual the build wrote, and the message when there is none.
#include "ide/shell/CApp.h"
#include "ide/shell/CFrm.h"
#include "tests/ide/project/ui/UiTestSupport.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace zelt {

// Stands in for the desktop's opener: keeps the files the IDE asks it to open.
class CUrlRecorder : public QObject {
    Q_OBJECT
public:
    // The local path of each file the IDE asked to open, in order. Each test clears it before the
    // trigger and expects exactly one entry, or none when a message is shown instead.
    QStringList opened;
public slots:
    // QDesktopServices calls this by the name "Open" given in SetUp, so it must stay a slot.
    // toLocalFile turns the file: URL back into a path that can be compared with Installed().
    void Open(const QUrl& url) { opened << url.toLocalFile(); }
};

namespace {

// Relative to the temporary folder dir_, which also holds the program folder IDE, so the manuals
// sit in Doc/IDE beside the program folder.
const QString kChinesePdf = QStringLiteral("Doc/IDE/ZELT集成开发环境使用手册.pdf");
const QString kEnglishPdf = QStringLiteral("Doc/IDE/ZELT IDE User Manual.pdf");
const QString kChineseHtml = QStringLiteral("Doc/IDE/zh_CN/index.html");
const QString kEnglishHtml = QStringLiteral("Doc/IDE/en/index.html");

class HelpManualTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::Application();
        qputenv("ZELTM16_NO_UPDATE_CHECK", "1");
        // From here on each file: URL the IDE opens goes to recorder_ instead of the desktop.
        // TearDown removes the handler again.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder_, "Open");
    }

    void TearDown() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // InstallLanguage is static, so the language outlives the test; going back to English
        // keeps the next test from starting in Chinese.
        CApp::InstallLanguage(Language::English);
    }

    // Installs `documents` (relative to the installation folder), starts the
    // IDE in `language` and chooses Help > IDE Help.
    void ChooseIdeHelp(Language language, const QStringList& documents) {
        // The content does not matter here; each file only has to exist before the IDE starts.
        for (const QString& document : documents)
            test::WriteText(dir_.filePath(document), "manual");
        CApp::InstallLanguage(language);
        // The two flags ask for a Global.ini and a processor list, as in ShellTest's Start, so
        // that InitInstance can succeed.
        test::MakeProgramFolder(dir_.filePath(QStringLiteral("IDE")), true, true);
        CApp app(dir_.filePath(QStringLiteral("IDE")).toStdString() + "/");
        ASSERT_TRUE(app.InitInstance({}));
        app.Frame()->Action(CommandId::IdeHelp)->trigger();
        // The frame is closed before the CApp is destroyed at the end of this call, so each case
        // runs an IDE of its own.
        app.Frame()->close();
    }

    QString Installed(const QString& document) const {
        // The recorded paths are compared with this cleaned form, so both sides name a file the
        // same way.
        return QDir::cleanPath(dir_.filePath(document));
    }

    QTemporaryDir dir_;
    CUrlRecorder recorder_;
};

TEST_F(HelpManualTest, OpensTheManualOfTheInterfaceLanguage) {
    struct Case {
        const char* name;
        Language language;
        QStringList installed;
        QString expected;
    };
    const QStringList everything{kChinesePdf, kEnglishPdf, kChineseHtml, kEnglishHtml};
    const std::vector<Case> cases{
        {"Chinese, everything installed: the Chinese PDF", Language::Chinese, everything,
         kChinesePdf},
        {"English, everything installed: the English PDF", Language::English, everything,
         kEnglishPdf},
        {"Chinese, HTML only", Language::Chinese, {kChineseHtml, kEnglishHtml}, kChineseHtml},
        {"English, HTML only", Language::English, {kChineseHtml, kEnglishHtml}, kEnglishHtml},
        {"English without an English manual: the Chinese one",
         Language::English,
         {kChinesePdf},
         kChinesePdf},
    };
    for (const Case& c : cases) {
        // remove() deletes the whole temporary folder, so mkpath has to recreate it; each case
        // then sees only its own manuals and a fresh program folder.
        dir_.remove();
        ASSERT_TRUE(QDir().mkpath(dir_.path()));
        recorder_.opened.clear();
        ChooseIdeHelp(c.language, c.installed);
        // One file per case: the PDF wins over the HTML page, and English falls back to the
        // Chinese PDF when no English manual is there.
        EXPECT_EQ(recorder_.opened, QStringList{Installed(c.expected)}) << c.name;
    }
}

TEST_F(HelpManualTest, WithoutAManualSaysWhichFileIsMissing) {
    QString text;
    // The answer is arranged before the trigger that raises the box, and the box's text comes back
    // in text.
    test::AnswerNextMessageBox(QMessageBox::Ok, &text);
    ChooseIdeHelp(Language::English, {});
    EXPECT_TRUE(recorder_.opened.isEmpty());
    EXPECT_EQ(text,
              QStringLiteral("Open file error: %1 is not installed.").arg(Installed(kEnglishPdf)));
}

// Help > Board Help names the board's document it looked for.
TEST_F(HelpManualTest, BoardHelpSaysWhichDocumentIsMissing) {
    QString text;
    test::AnswerNextMessageBox(QMessageBox::Ok, &text);
    test::MakeProgramFolder(dir_.filePath(QStringLiteral("IDE")), true, true);
    CApp app(dir_.filePath(QStringLiteral("IDE")).toStdString() + "/");
    ASSERT_TRUE(app.InitInstance({}));
    app.Frame()->Action(CommandId::BoardHelp)->trigger();
    app.Frame()->close();
    EXPECT_TRUE(recorder_.opened.isEmpty());
    // Only the two ends of the message are checked; the board's own file name between
    // Doc/DevBoard/ and .pdf is not.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Open file error: ") +
                                Installed(QStringLiteral("Doc/DevBoard/"))))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(".pdf is not installed."))) << text.toStdString();
}

// The manual the build wrote into the installation folder, when the build
// could write it, is the one the IDE opens.
TEST_F(HelpManualTest, TheBuiltManualIsFound) {
    const QString built = QStringLiteral(ZELT_DIST_DIR "/Doc/IDE/");
    // Only the English HTML page is probed; without it the test is skipped rather than failed.
    if (!QFile::exists(built + QStringLiteral("en/index.html")))
        GTEST_SKIP() << "the build wrote no manual (python3-markdown is not installed)";
    for (Language language : {Language::English, Language::Chinese}) {
        recorder_.opened.clear();
        CApp::InstallLanguage(language);
        CApp app(ZELT_DIST_DIR "/IDE/");
        ASSERT_TRUE(app.InitInstance({}));
        app.Frame()->Action(CommandId::IdeHelp)->trigger();
        app.Frame()->close();
        ASSERT_EQ(recorder_.opened.size(), 1);
        EXPECT_TRUE(recorder_.opened.front().startsWith(QDir::cleanPath(built)))
            << recorder_.opened.front().toStdString();
        QFile page(recorder_.opened.front());
        // A PDF is checked only by its folder; an HTML page is also read and must carry the
        // manual's title in the chosen language.
        if (recorder_.opened.front().endsWith(QLatin1String(".html"))) {
            ASSERT_TRUE(page.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(page.readAll());
            EXPECT_TRUE(html.contains(language == Language::Chinese
                                          ? QStringLiteral("ZELT 集成开发环境使用手册")
                                          : QStringLiteral("ZELT IDE User Manual")));
        }
    }
}

} // namespace
} // namespace zelt

#include "HelpManualTest.moc"
