// The Debian package as a user gets it: written by CPack from this build into
// a private folder, then read with dpkg-deb, unpacked into a scratch root
// whose programs are run from there, and installed into and purged from a
// scratch root with dpkg's own database.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <unistd.h>

namespace {

constexpr int kDeadlineMs =
    600000; // CPack strips and compresses everything: minutes on a busy machine
// Paths in this file are written as the package lists them, relative to the root and without a
// leading slash. That is the form Contents() keys by and the form QTemporaryDir::filePath joins
// under a scratch root.
const QString kFolder = QStringLiteral("opt/zeltmicro");

// The result of one program run. An exitCode of -1 means the program did not start, ran past the
// deadline or ended by a signal.
struct ProgramRun {
    int exitCode = -1;
    // With nothing read on failure, this holds RunProgram's own message instead.
    QString output; // standard output and error together
};

// Runs a program to its end and keeps its merged output. It uses the given working folder only
// when one is passed, and the environment defaults to the test's own. Each failure is returned as
// exitCode -1 with a message, so callers can put the output into their expectation text without
// checking which failure it was.
ProgramRun
RunProgram(const QString& program, const QStringList& arguments, const QString& folder = QString(),
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    ProgramRun run;
    // A missing or non-executable program fails here within 30 seconds rather than waiting for the
    // long deadline.
    if (!process.waitForStarted(30000)) {
        run.output = program + QStringLiteral(": ") + process.errorString();
        return run;
    }
    if (!process.waitForFinished(kDeadlineMs)) {
        // The process is killed and then waited for briefly, so it is reaped before the QProcess
        // is destroyed.
        process.kill();
        process.waitForFinished(5000);
        run.output = program + QStringLiteral(" did not end within the deadline");
        return run;
    }
    run.output = QString::fromUtf8(process.readAll());
    // After a crash exitCode() carries no meaning, so -1 keeps a signal from passing as success.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

// Compares the first four bytes with the ELF magic. The literal is split so the hex escape ends at
// 7f: in one string, the E that follows would be read as a further hex digit. A file that cannot
// be opened, or is shorter than four bytes, is not ELF.
bool IsElf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("\x7f"
                                                                        "ELF",
                                                                        4);
}

// A file that cannot be read gives the same empty bytes as an empty file, so comparisons of two
// unreadable files pass.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lists regular files, hidden files and special files below the folder, recursively, as sorted
// relative paths so failure messages are stable. Folders themselves are not listed, so an empty
// folder left behind does not show up here.
QStringList FilesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The package, written once for all tests of this file.
class PackageTest : public ::testing::Test {
protected:
    // Builds the package once for the whole suite. deb_ is set only when CPack exits 0 and the
    // folder holds exactly one .deb. Otherwise it stays null, and SetUp fails each test with
    // CPack's output.
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir;
        const ProgramRun cpack =
            RunProgram(QStringLiteral(ZELT_CPACK),
                       {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                        QStringLiteral(ZELT_BINARY_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                        folder_->path()});
        // Kept even on success, because SetUp needs it for the message whenever deb_ is null.
        cpackOutput_ = new QString(cpack.output);
        const QStringList debs =
            QDir(folder_->path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
        if (cpack.exitCode == 0 && debs.size() == 1)
            deb_ = new QString(folder_->filePath(debs.front()));
    }

    // Deleting the QTemporaryDir removes the folder and the package in it. Only deb_ is reset,
    // since it is the pointer SetUp tests.
    static void TearDownTestSuite() {
        delete deb_;
        delete cpackOutput_;
        delete folder_;
        deb_ = nullptr;
    }

    // A failed assertion here skips the test body, so no test dereferences a null deb_.
    void SetUp() override {
        ASSERT_NE(deb_, nullptr) << "CPack wrote no package:\n" << cpackOutput_->toStdString();
    }

    // dpkg-deb prints the field's value with a line end, which trimmed() removes. If the call
    // fails, the error text is returned and the caller's comparison shows it.
    static QString Field(const QString& name) {
        return RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), *deb_, name})
            .output.trimmed();
    }

    // Path in the package (without "./") to the link target, or "" for a file or folder.
    static std::map<QString, QString> Contents() {
        // Keyed by path, so a duplicate line would overwrite the entry and `has` counts at most
        // one.
        std::map<QString, QString> contents;
        const ProgramRun listing =
            RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), *deb_});
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_EQ(listing.exitCode, 0) << listing.output.toStdString();
        // Matches the permission, owner/group, size, date and time columns, then "./path" and an
        // optional " -> target". The lazy path capture leaves the link part to group 2. For
        // example, "./usr/bin/pemsim-run -> ../../opt/zeltmicro/IDE/pemsim-run" gives the key
        // usr/bin/pemsim-run with that target. Folders keep their trailing slash, as in "opt/".
        static const QRegularExpression line(
            QStringLiteral(R"(^\S+\s+\S+\s+\d+\s+\S+\s+\S+\s+\./(.*?)(?: -> (.*))?$)"));
        for (const QString& text : listing.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch match = line.match(text);
            // The root entry "./" captures an empty path and is dropped.
            if (match.hasMatch() && !match.captured(1).isEmpty())
                contents[match.captured(1)] = match.captured(2);
        }
        return contents;
    }

    // The package unpacked into a new scratch root, as dpkg would lay it out.
    static std::unique_ptr<QTemporaryDir> Unpacked() {
        // Each call unpacks into a new scratch root that is removed when the returned pointer goes
        // away. Tests therefore do not see each other's writes.
        auto root = std::make_unique<QTemporaryDir>();
        const ProgramRun unpack =
            RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), *deb_, root->path()});
        EXPECT_EQ(unpack.exitCode, 0) << unpack.output.toStdString();
        return root;
    }

    // Shared by every test of the suite, owned from SetUpTestSuite to TearDownTestSuite.
    static QTemporaryDir* folder_;
    static QString* deb_;
    static QString* cpackOutput_;
};

QTemporaryDir* PackageTest::folder_ = nullptr;
QString* PackageTest::deb_ = nullptr;
QString* PackageTest::cpackOutput_ = nullptr;

TEST_F(PackageTest, ControlNamesWhatTheProgramsNeed) {
    EXPECT_EQ(Field(QStringLiteral("Package")), QStringLiteral("zeltmicro-ide"));
    EXPECT_EQ(Field(QStringLiteral("Version")), QStringLiteral(ZELT_VERSION));
    // The package must be built for the architecture of the machine's own dpkg.
    EXPECT_EQ(Field(QStringLiteral("Architecture")),
              RunProgram(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")})
                  .output.trimmed());
    // Anchoring each name at the start of the field or after ", " keeps "libc6" from matching
    // inside a longer name. A suffix such as an ABI version is still allowed to follow.
    const QString depends = Field(QStringLiteral("Depends"));
    // From what the binaries link (dpkg-shlibdeps), and the assembler engine by name. Library
    // packages may carry their ABI version in the name (libqscintilla2-qt6-15).
    for (const char* package :
         {"gputils", "libc6", "libqt6widgets6", "libqscintilla2-qt6", "libstdc++6"})
        EXPECT_TRUE(depends.contains(QRegularExpression(
            QStringLiteral("(^|, )") + QRegularExpression::escape(QLatin1String(package)))))
            << package << " missing in: " << depends.toStdString();
}

TEST_F(PackageTest, HoldsTheInstallationFolderTheLinksAndTheDesktopFiles) {
    const std::map<QString, QString> contents = Contents();
    // Directory entries carry a trailing slash, so file paths are looked up without one.
    auto has = [&contents](const QString& path) { return contents.count(path) == 1; };

    // Every program and library the build put into the installation folder.
    const QString ide = QStringLiteral(ZELT_DIST_DIR "/IDE");
    // Only ELF files are required by this loop, so scripts and data in the build folder are not
    // checked here. The list that follows names the data files explicitly.
    for (const QString& name : QDir(ide).entryList(QDir::Files)) {
        if (IsElf(ide + QLatin1Char('/') + name)) {
            EXPECT_TRUE(has(kFolder + QStringLiteral("/IDE/") + name)) << name.toStdString();
        }
    }
    for (const char* file :
         {"IDE/ZELTM16", "IDE/libPemsim.so", "IDE/Global.ini", "IDE/ZELTMicro.cfg",
          "INC/IC/QX107.inc", "INC/LCD/QX101.lcd", "Cfg/Register/QX101.sc", "Cfg/chips.tsv"})
        EXPECT_TRUE(has(kFolder + QLatin1Char('/') + QLatin1String(file))) << file;

    // The IDE through its launcher script, the other programs through links.
    ASSERT_TRUE(has(QStringLiteral("usr/bin/ZELTM16")));
    // An empty target means a real file, the launcher script, not a link.
    EXPECT_TRUE(contents.at(QStringLiteral("usr/bin/ZELTM16")).isEmpty());
    QStringList programs{QStringLiteral("ZELTM16Asm"), QStringLiteral("pemsim-run")};
    // vboard is expected only when this build produced it.
    if (QFile::exists(QStringLiteral(ZELT_DIST_DIR "/IDE/vboard")))
        programs << QStringLiteral("vboard");
    for (const QString& program : programs) {
        const QString link = QStringLiteral("usr/bin/") + program;
        ASSERT_TRUE(has(link)) << program.toStdString();
        // The target is relative: from usr/bin, two levels up reach the root. This keeps the link
        // valid under any --root or unpack folder.
        EXPECT_EQ(contents.at(link), QStringLiteral("../../opt/zeltmicro/IDE/") + program);
    }
#ifdef ZELT_HAVE_MAN_PAGES
    for (const QString& program : programs + QStringList{QStringLiteral("ZELTM16")}) {
        EXPECT_TRUE(has(QStringLiteral("usr/share/man/man1/%1.1.gz").arg(program)))
            << program.toStdString();
    }
#endif
    for (const char* file :
         {"usr/share/applications/zeltm16.desktop", "usr/share/mime/packages/zeltm16.xml",
          "usr/share/icons/hicolor/48x48/apps/zeltm16.png",
          "usr/share/icons/hicolor/256x256/apps/zeltm16.png",
          "usr/share/icons/hicolor/48x48/mimetypes/application-x-zeltm16-project.png",
          "usr/share/doc/zeltmicro-ide/examples/Timer/Timer.zpj"})
        EXPECT_TRUE(has(QLatin1String(file))) << file;
    // When the documentation was built, both the English and Chinese trees must be packaged.
    if (QFile::exists(QStringLiteral(ZELT_DIST_DIR "/Doc/IDE/en/index.html"))) {
        EXPECT_TRUE(has(kFolder + QStringLiteral("/Doc/IDE/en/index.html")));
        EXPECT_TRUE(has(kFolder + QStringLiteral("/Doc/IDE/zh_CN/index.html")));
    }

    // Nothing lands anywhere else on the user's system.
    static const QRegularExpression allowed(
        QStringLiteral("^(opt|opt/zeltmicro(/.*)?|usr|usr/bin(/.*)?|usr/share|usr/share/"
                       "(applications|mime|icons|man|doc/zeltmicro-ide)(/.*)?|usr/share/doc)/?$"));
    for (const auto& [path, target] : contents)
        EXPECT_TRUE(allowed.match(path).hasMatch()) << path.toStdString();
}

TEST_F(PackageTest, ProgramsRunFromTheUnpackedTree) {
    const auto root = Unpacked();
    // Ends with "/" so program names can be appended directly.
    const QString bin = root->filePath(QStringLiteral("usr/bin/"));
    // The IDE's launcher makes a program folder in the user's home: a home of the test's own.
    QTemporaryDir home;
    // Display variables are removed so --version and --help must work without a display.
    // XDG_DATA_HOME is removed so the machine's value cannot move the user folder out of the
    // scratch home.
    QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME"})
        noDisplay.remove(QLatin1String(name));
    noDisplay.insert(QStringLiteral("HOME"), home.path());

    const ProgramRun version =
        RunProgram(bin + QStringLiteral("ZELTM16"), {QStringLiteral("--version")}, {}, noDisplay);
    EXPECT_EQ(version.exitCode, 0) << version.output.toStdString();
    // Compared exactly, line end included, so any extra output from the launcher fails the check.
    EXPECT_EQ(version.output, QStringLiteral("ZELTM16 " ZELT_VERSION "\n"));
    // The usage line must follow LANG/LC_ALL, so the packaged translations are found from the
    // unpacked tree.
    for (const auto& [locale, usage] : {std::pair{"C.UTF-8", "Usage: ZELTM16 [FILE]"},
                                        std::pair{"zh_CN.UTF-8", "用法: ZELTM16 [文件]"}}) {
        QProcessEnvironment environment = noDisplay;
        environment.insert(QStringLiteral("LANG"), QLatin1String(locale));
        environment.insert(QStringLiteral("LC_ALL"), QLatin1String(locale));
        const ProgramRun help = RunProgram(bin + QStringLiteral("ZELTM16"),
                                           {QStringLiteral("--help")}, {}, environment);
        EXPECT_EQ(help.exitCode, 0) << help.output.toStdString();
        EXPECT_TRUE(help.output.startsWith(QString::fromUtf8(usage))) << help.output.toStdString();
    }

    // pemsim-run runs from the source tree's bench hex file, limited to 1000 steps.
    const ProgramRun runner =
        RunProgram(bin + QStringLiteral("pemsim-run"),
                   {QStringLiteral("--steps"), QStringLiteral("1000"),
                    QStringLiteral(ZELT_SOURCE_DIR "/bench/programs/tight_loop.hex")});
    EXPECT_EQ(runner.exitCode, 0) << runner.output.toStdString();

    // The installed assembler builds the example with the gpasm the package depends on.
    QTemporaryDir project;
    // The example is copied so the assembler's outputs go into a scratch folder, not into the
    // source tree.
    for (const QString& name :
         QDir(QStringLiteral(ZELT_SOURCE_DIR "/examples/Timer")).entryList(QDir::Files))
        QFile::copy(QStringLiteral(ZELT_SOURCE_DIR "/examples/Timer/") + name,
                    project.filePath(name));
    // The project folder is the working folder, so "-o Timer" writes Timer.hex there, where the
    // next check looks.
    const ProgramRun assembler =
        RunProgram(bin + QStringLiteral("ZELTM16Asm"),
                   {project.filePath(QStringLiteral("Timer.asm")), QStringLiteral("-o"),
                    QStringLiteral("Timer"), QStringLiteral("-pZELTMicro16")},
                   project.path());
    EXPECT_EQ(assembler.exitCode, 0) << assembler.output.toStdString();
    EXPECT_TRUE(QFile::exists(project.filePath(QStringLiteral("Timer.hex"))));

    // The IDE starts on the installed settings and processor list, shows its
    // window and closes again.
    QProcessEnvironment offscreen = noDisplay;
    // The offscreen platform lets the window be created with no display. The probe variable makes
    // the IDE print the line checked below.
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    offscreen.insert(QStringLiteral("ZELTM16_STARTUP_PROBE"), QStringLiteral("1"));
    offscreen.insert(QStringLiteral("ZELTM16_NO_UPDATE_CHECK"), QStringLiteral("1"));
    offscreen.insert(QStringLiteral("HOME"), home.path());
    offscreen.remove(QStringLiteral("XDG_DATA_HOME"));
    // Settings are kept under the scratch home, not in the real user's configuration.
    offscreen.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    const ProgramRun ide =
        RunProgram(bin + QStringLiteral("ZELTM16"), {project.filePath(QStringLiteral("Timer.zpj"))},
                   {}, offscreen);
    EXPECT_EQ(ide.exitCode, 0) << ide.output.toStdString();
    EXPECT_TRUE(ide.output.contains(QStringLiteral("start-up to window shown")))
        << ide.output.toStdString();
}

// A user cannot write the installation folder, yet the IDE keeps its settings
// in its program folder: the launcher gives each user a program folder of
// their own, where the settings outlive the run and an upgrade.
TEST_F(PackageTest, EachUserKeepsTheSettingsInAProgramFolderOfTheirOwn) {
    const auto root = Unpacked();
    const QString installed = root->filePath(kFolder + QStringLiteral("/IDE/"));
    // Snapshot of the installed settings, compared after the run to show the IDE wrote only the
    // user's copy.
    const QByteArray installedSettings = ReadAll(installed + QStringLiteral("Global.ini"));
    QTemporaryDir home;
    // The user's program folder under the scratch home. XDG_DATA_HOME is removed below, so this
    // path follows from HOME alone.
    const QString user = home.filePath(QStringLiteral(".local/share/zeltmicro/"));
    QTemporaryDir project;
    for (const QString& name :
         QDir(QStringLiteral(ZELT_SOURCE_DIR "/examples/Timer")).entryList(QDir::Files))
        QFile::copy(QStringLiteral(ZELT_SOURCE_DIR "/examples/Timer/") + name,
                    project.filePath(name));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ZELTM16_STARTUP_PROBE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("ZELTM16_NO_UPDATE_CHECK"), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    const QString launcher = root->filePath(QStringLiteral("usr/bin/ZELTM16"));
    const ProgramRun first =
        RunProgram(launcher, {project.filePath(QStringLiteral("Timer.zpj"))}, {}, environment);
    // ASSERT, because every later check reads the folder this first run must have made.
    ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();

    // The run's settings (the project it opened) are the user's; the installation is untouched.
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("IDE/ZELTM16")).isExecutable());
    EXPECT_FALSE(QFileInfo(user + QStringLiteral("IDE/ZELTM16")).isSymLink());
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("INC")).isSymLink());
    const QByteArray saved = ReadAll(user + QStringLiteral("IDE/Global.ini"));
    // The opened project's path in the user's Global.ini shows the run's settings landed there.
    EXPECT_TRUE(saved.contains(project.filePath(QStringLiteral("Timer.zpj")).toUtf8()))
        << saved.toStdString();
    EXPECT_EQ(ReadAll(installed + QStringLiteral("Global.ini")), installedSettings);

    // An upgrade brings new programs; the next start copies them and keeps the settings.
    QFile stale(user + QStringLiteral("IDE/ZELTM16Asm"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly | QIODevice::Truncate));
    stale.write("an older program");
    stale.close();
    const ProgramRun second = RunProgram(launcher, {QStringLiteral("--version")}, {}, environment);
    EXPECT_EQ(second.output, QStringLiteral("ZELTM16 " ZELT_VERSION "\n"));
    // The stale program must be replaced by the installed one, byte for byte.
    EXPECT_EQ(ReadAll(user + QStringLiteral("IDE/ZELTM16Asm")),
              ReadAll(installed + QStringLiteral("ZELTM16Asm")));
    // The upgrade copy must leave the saved settings as they were.
    EXPECT_EQ(ReadAll(user + QStringLiteral("IDE/Global.ini")), saved);

    // Without a home to write, the IDE still runs, from the installation.
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/proc/no-such-home"));
    const ProgramRun homeless =
        RunProgram(launcher, {QStringLiteral("--version")}, {}, environment);
    EXPECT_EQ(homeless.exitCode, 0) << homeless.output.toStdString();
    EXPECT_EQ(homeless.output, QStringLiteral("ZELTM16 " ZELT_VERSION "\n"));
}

TEST_F(PackageTest, CarriesNoPathOfTheBuildMachine) {
    const auto root = Unpacked();
    // No file may hold the build folder's path, ELF files included.
    const QByteArray build = QByteArrayLiteral(ZELT_BINARY_DIR);
    const QByteArray source = QByteArrayLiteral(ZELT_SOURCE_DIR);
    for (const QString& relative : FilesBelow(root->path())) {
        QFile file(root->filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(bytes.contains(build)) << relative.toStdString();
        // Programs may name their own source files in messages; text files name nothing of this
        // machine.
        if (!IsElf(file.fileName())) {
            EXPECT_FALSE(bytes.contains(source)) << relative.toStdString();
        }
    }
}

TEST_F(PackageTest, DesktopEntryAndFileTypesAreAccepted) {
    const auto root = Unpacked();
    const QString desktop =
        root->filePath(QStringLiteral("usr/share/applications/zeltm16.desktop"));
    QFile entry(desktop);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The Exec line must end in %f, so a file opened from the desktop is passed as an argument.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=ZELTM16 %f\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nName[zh_CN]=")));
    EXPECT_TRUE(text.contains(QStringLiteral("application/x-zeltm16-project;")));
    // The validator is used only where installed. Empty output means it raised no warnings as well
    // as no errors.
    if (!QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
        const ProgramRun validate = RunProgram(QStringLiteral("desktop-file-validate"), {desktop});
        EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();
        EXPECT_TRUE(validate.output.trimmed().isEmpty()) << validate.output.toStdString();
    }

    // shared-mime-info compiles the types into its database as the package's trigger would.
    const QString mime = root->filePath(QStringLiteral("usr/share/mime"));
    // Skipping here still keeps the results of the desktop-entry checks above.
    if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        GTEST_SKIP() << "update-mime-database (shared-mime-info) is not installed";
    // Only the unpacked tree's mime folder is compiled, so the machine's database is untouched.
    const ProgramRun update = RunProgram(QStringLiteral("update-mime-database"), {mime});
    ASSERT_EQ(update.exitCode, 0) << update.output.toStdString();
    EXPECT_TRUE(QFile::exists(mime + QStringLiteral("/application/x-zeltm16-project.xml")));
    QFile globs(mime + QStringLiteral("/globs2"));
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
    const QString globText = QString::fromUtf8(globs.readAll());
    // globs2 lines read weight:type:pattern. The package must register .zpj as its own type and
    // also map .asm.
    EXPECT_TRUE(globText.contains(QStringLiteral(":application/x-zeltm16-project:*.zpj")));
    EXPECT_TRUE(globText.contains(QStringLiteral(":text/x-asm:*.asm")));
}

// dpkg itself, on a scratch root with a database of its own: the package
// installs without a maintainer script failing, and purging it removes its
// files and what the programs wrote into their folder.
TEST_F(PackageTest, InstallAndPurgeLeaveNothingBehind) {
    QTemporaryDir root;
    // The folders and empty status file give dpkg a database of its own with nothing installed.
    for (const char* folder :
         {"var/lib/dpkg/info", "var/lib/dpkg/updates", "var/lib/dpkg/triggers", "var/log"})
        ASSERT_TRUE(QDir(root.path()).mkpath(QLatin1String(folder)));
    QFile status(root.filePath(QStringLiteral("var/lib/dpkg/status")));
    ASSERT_TRUE(status.open(QIODevice::WriteOnly));
    status.close();
    // --force-not-root lets a normal user run dpkg. --force-script-chrootless runs maintainer
    // scripts without chroot. --force-depends accepts dependencies the empty database does not
    // hold.
    const QStringList dpkg{
        QStringLiteral("--root=") + root.path(), QStringLiteral("--force-not-root"),
        QStringLiteral("--force-script-chrootless"), QStringLiteral("--force-depends")};
    // dpkg looks for ldconfig and start-stop-daemon, which live in sbin.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"),
                       environment.value(QStringLiteral("PATH")) +
                           QStringLiteral(":/usr/local/sbin:/usr/sbin:/sbin"));

    const ProgramRun install =
        RunProgram(QStringLiteral("dpkg"), dpkg + QStringList{QStringLiteral("--install"), *deb_},
                   {}, environment);
    // Every later step needs the installed tree, so a failed install ends the test.
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    const QString program = root.filePath(kFolder + QStringLiteral("/IDE/ZELTM16"));
    ASSERT_TRUE(QFile::exists(program));
    // What the IDE writes into its folder as it runs: the update check's reply.
    QFile written(root.filePath(kFolder + QStringLiteral("/IDE/update.txt")));
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write("1.0.1\n");
    written.close();

    const ProgramRun purge =
        RunProgram(QStringLiteral("dpkg"),
                   dpkg + QStringList{QStringLiteral("--purge"), QStringLiteral("zeltmicro-ide")},
                   {}, environment);
    ASSERT_EQ(purge.exitCode, 0) << purge.output.toStdString();
    QStringList left;
    // var/ holds dpkg's own database and log, which stay after a purge.
    for (const QString& file : FilesBelow(root.path()))
        if (!file.startsWith(QLatin1String("var/")))
            left << file;
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
    // The installation folder itself must go, not only the files in it.
    EXPECT_FALSE(QDir(root.filePath(kFolder)).exists());
}

} // namespace
