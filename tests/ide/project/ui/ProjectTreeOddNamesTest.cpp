// The project tree with names the project file cannot carry, names that are
// not UTF-8, and a change of the path display in the middle of unsaved
// arranging: nothing the user did is lost, and what cannot be kept is
// refused at once with the reason.
#include "ide/project/model/CProcessorCfg.h"
#include "ide/project/ui/CBuildSettings.h"
#include "ide/project/ui/CFileProperties.h"
#include "ide/project/ui/CProjectTree.h"
#include "ide/project/ui/NativeNames.h"
#include "ide/settings/CGlobalSettings.h"
#include "tests/ide/project/ui/UiTestSupport.h"

#include <QAbstractItemModelTester>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zelt {
namespace {

using test::Child;
using test::EditText;
using Index = QPersistentModelIndex;

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class OddNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::Application();
        processors_.LoadFromText(
            "[QX107]\r\nProcessor = ZELTMicro16\r\nRomRange = 0x0000-0x0FFF\r\n");
        tree_ = std::make_unique<CProjectTree>(processors_, settings_);
        tester_ = std::make_unique<QAbstractItemModelTester>(
            &tree_->Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        CProjectTree::Host host;
        host.openDocument = [this](const QString& path) {
            opened_ << path;
            return nullptr;
        };
        tree_->SetHost(host);
    }

    void OpenTimer() {
        projectPath_ = test::CopyTimerExample(dir_.path());
        ASSERT_TRUE(tree_->Lifecycle().OpenProject(projectPath_.toStdString()));
    }

    std::string Folder() const { return dir_.path().toStdString() + "/"; }

    // Opening a project makes its folder current; the folder goes with the test.
    test::WorkingFolderKeeper workingFolder_;
    QTemporaryDir dir_;
    CProcessorCfg processors_;
    CGlobalSettings settings_{QDir::tempPath().toStdString()};
    QString projectPath_;
    std::unique_ptr<CProjectTree> tree_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
    QStringList opened_;
};

// Add Files and drops refuse a name the project file would cut or split,
// saying why, and take the others.
TEST_F(OddNamesTest, NamesTheFileCannotCarryAreRefusedWhenAdded) {
    OpenTimer();
    const QString folder = QFileInfo(projectPath_).absolutePath() + QLatin1Char('/');
    const struct {
        QString name;
        QString reason;
    } refused[] = {
        {QStringLiteral("a;b.asm"), QStringLiteral("\";\"")},
        {QStringLiteral("back\\slash.asm"), QStringLiteral("folder separator")},
        {QStringLiteral("trailing.asm "), QStringLiteral("blank")},
    };
    QStringList paths;
    for (const auto& r : refused) {
        test::WriteText(folder + r.name, "nop\n");
        paths << folder + r.name;
    }
    test::WriteText(folder + QStringLiteral("fine (1).asm"), "nop\n");
    paths << folder + QStringLiteral("fine (1).asm");

    QString message;
    test::AnswerNextMessageBox(QMessageBox::Ok, &message);
    tree_->AddFilePaths(paths);
    for (const auto& r : refused) {
        EXPECT_TRUE(message.contains(r.name)) << message.toStdString();
        EXPECT_TRUE(message.contains(r.reason)) << message.toStdString();
    }
    EXPECT_EQ(tree_->Project().Files().size(), 3u);
    EXPECT_TRUE(Child(tree_->RootIndex(), QStringLiteral("fine (1).asm")).isValid());

    // Dropped files go the same way; so does a name that names no file.
    test::WriteText(folder + QStringLiteral("c;d.asm"), "nop\n");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(folder + QStringLiteral("c;d.asm")),
                  QUrl::fromLocalFile(folder + QStringLiteral("not-there.asm"))});
    tree_->resize(300, 300);
    const QPoint middle = tree_->viewport()->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree_->viewport(), &enter);
    QDropEvent drop(middle, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    test::AnswerNextMessageBox(QMessageBox::Ok, &message);
    QApplication::sendEvent(tree_->viewport(), &drop);
    EXPECT_TRUE(message.contains(QStringLiteral("c;d.asm"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("not-there.asm"))) << message.toStdString();
    EXPECT_EQ(tree_->Project().Files().size(), 3u);

    ASSERT_TRUE(tree_->Lifecycle().CloseProject());
    ASSERT_TRUE(tree_->Lifecycle().OpenProject(projectPath_.toStdString()));
    EXPECT_EQ(tree_->Project().Files().size(), 3u);
    ASSERT_NE(tree_->Project().MainFile(), nullptr);
    EXPECT_TRUE(tree_->Project().MainFile()->Path.ends_with("Timer.asm"));
}

// A folder renamed to a name with ";" or "\" keeps its old name, with a
// message; a plain new name is stored.
TEST_F(OddNamesTest, FolderNamesTheFileCannotCarryAreRefusedOnRename) {
    OpenTimer();
    const Index source = Child(tree_->RootIndex(), QStringLiteral("Source File"));
    ASSERT_TRUE(source.isValid());
    for (const QString& name : {QStringLiteral("Lib;old"), QStringLiteral("Lib\\old")}) {
        SCOPED_TRACE(name.toStdString());
        tree_->setCurrentIndex(source);
        tree_->OnRenameFolder();
        QString message;
        test::AnswerNextMessageBox(QMessageBox::Ok, &message);
        EditText(source, name); // what finishing the edit does
        EXPECT_EQ(source.data().toString(), QStringLiteral("Source File"));
        EXPECT_TRUE(message.contains(name)) << message.toStdString();
    }
    EditText(source, QStringLiteral("Code"));
    ASSERT_TRUE(tree_->Lifecycle().SaveProject());
    EXPECT_NE(ReadBytes(projectPath_.toStdString()).find("FileSequence=.\\Code\r\n"),
              std::string::npos);
}

// A project from an older Chinese system: folder and file names in GBK. The
// tree shows them decoded, opening the file does not claim it is missing,
// the properties show its size, and saving keeps every byte.
TEST_F(OddNamesTest, NamesThatAreNotUtf8ShowDecodedAndKeepTheirBytes) {
    const std::string gbkFolder = "\xD4\xB4\xCE\xC4\xBC\xFE"; // 源文件
    const std::string gbkFile = "\xB6\xA8\xCA\xB1.asm";       // 定时.asm
    const std::string project = Folder() + "G/";
    std::filesystem::create_directories(project);
    std::ofstream(project + gbkFile, std::ios::binary) << "\tnop\n";
    const std::string text =
        "; ZELTM16 Project File\r\n\r\n[Settings]\r\nProcessorDesc=QX107\r\nOutputName=\r\n"
        "MessageLevel=0\r\nMemDump=0\r\nHighVoltage=0\r\n\r\n\r\n\r\n\r\n"
        "[.\\" +
        gbkFile + "]\r\nFileSequence=.\\" + gbkFolder +
        "\r\nOpened=0\r\nScrollLine=0\r\nIsMainEntrance=1\r\n\r\n";
    std::ofstream(project + "G.zpj", std::ios::binary) << text;
    ASSERT_TRUE(tree_->Lifecycle().OpenProject(project + "G.zpj"));

    const QModelIndex folder = Child(tree_->RootIndex(), QStringLiteral("源文件"));
    ASSERT_TRUE(folder.isValid());
    const QModelIndex file = Child(folder, QStringLiteral("定时.asm"));
    ASSERT_TRUE(file.isValid());

    tree_->setCurrentIndex(file);
    tree_->OnOpenFile(); // no "File does not exist" box: the open goes to the editor
    EXPECT_EQ(opened_.size(), 1);
    tree_->OnFileProperty();
    ASSERT_NE(tree_->PropertiesWindow(), nullptr);
    EXPECT_TRUE(tree_->PropertiesWindow()->FileNameText().endsWith(QStringLiteral("定时.asm")));
    EXPECT_TRUE(tree_->PropertiesWindow()->FileSizeText().startsWith(QStringLiteral("5 ")));
    tree_->PropertiesWindow()->close();

    // A new folder next to it, so that the layout is stored and the file written.
    tree_->setCurrentIndex(tree_->RootIndex());
    EditText(tree_->OnAddFolder(false), QStringLiteral("Extra"));
    ASSERT_TRUE(tree_->Lifecycle().SaveProject());
    const std::string saved = ReadBytes(project + "G.zpj");
    EXPECT_NE(saved.find("[.\\" + gbkFile + "]\r\nFileSequence=.\\" + gbkFolder + "\r\n"),
              std::string::npos)
        << saved;
    EXPECT_EQ(saved.find("\xEF\xBF\xBD"), std::string::npos); // no replacement characters

    // The temporary folder cannot remove what a QString cannot name.
    ASSERT_TRUE(tree_->Lifecycle().CloseProject());
    std::filesystem::remove_all(project);
}

// Changing the path display while files were dragged and new folders made,
// none of it saved yet, changes only the texts.
TEST_F(OddNamesTest, ChangingThePathDisplayKeepsUnsavedArranging) {
    OpenTimer();
    QModelIndex root = tree_->RootIndex();
    const QModelIndex timer =
        Child(Child(root, QStringLiteral("Source File")), QStringLiteral("Timer.asm"));
    ASSERT_TRUE(timer.isValid());
    tree_->setCurrentIndex(root);
    const Index moved = tree_->OnAddFolder(false);
    EditText(moved, QStringLiteral("Moved"));
    tree_->setCurrentIndex(root);
    EditText(tree_->OnAddFolder(false), QStringLiteral("Empty"));
    ASSERT_TRUE(tree_->MoveItem(timer, moved));

    for (int mode : {2, 1, 0}) {
        SCOPED_TRACE(mode);
        settings_.ShowFullPathname = mode;
        tree_->Rebuild();
        root = tree_->RootIndex();
        ASSERT_TRUE(Child(root, QStringLiteral("Empty")).isValid());
        const QModelIndex folder = Child(root, QStringLiteral("Moved"));
        ASSERT_TRUE(folder.isValid());
        ASSERT_EQ(tree_->model()->rowCount(folder), 1);
        const QString shown = tree_->model()->index(0, 0, folder).data().toString();
        EXPECT_TRUE(mode == 2 ? shown.startsWith(QLatin1Char('/')) &&
                                    shown.endsWith(QStringLiteral("/Timer.asm"))
                              : shown == QStringLiteral("Timer.asm"))
            << shown.toStdString();
    }
    const QModelIndex shownTimer =
        tree_->model()->index(0, 0, Child(root, QStringLiteral("Moved")));
    ASSERT_NE(tree_->FileAt(shownTimer), nullptr);
    EXPECT_EQ(tree_->FileAt(shownTimer)->FileSequence, ".\\Moved");

    // Another project still gets a tree of its own.
    ASSERT_TRUE(tree_->Lifecycle().CloseProject());
    EXPECT_FALSE(tree_->RootIndex().isValid());
    ASSERT_TRUE(tree_->Lifecycle().OpenProject(projectPath_.toStdString()));
    EXPECT_FALSE(Child(tree_->RootIndex(), QStringLiteral("Empty")).isValid()); // never stored
    EXPECT_TRUE(
        Child(Child(tree_->RootIndex(), QStringLiteral("Moved")), QStringLiteral("Timer.asm"))
            .isValid());
}

TEST(BuildSettingsOddValues, TextsTheFileCannotCarryAreRefused) {
    test::Application();
    CProjectMan project;
    project.SetOutputName("keep");
    CBuildSettings dialog(project);
    dialog.OutputEdit()->setText(QStringLiteral("a;b"));
    QString message;
    test::AnswerNextMessageBox(QMessageBox::Ok, &message);
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(project.OutputName(), "keep");
    EXPECT_TRUE(message.contains(QStringLiteral("a;b"))) << message.toStdString();

    test::AnswerNextMessageBox(QMessageBox::Ok, &message);
    dialog.AppendIncludeFolder(QStringLiteral("/inc;lude"));
    EXPECT_FALSE(dialog.IncludeEdit()->text().contains(QStringLiteral("lude")));
    EXPECT_TRUE(message.contains(QStringLiteral("/inc;lude"))) << message.toStdString();

    dialog.OutputEdit()->setText(QStringLiteral(" out "));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(project.OutputName(), "out");
}

TEST(NativeNames, DecodesUtf8AndGbkAndNamesTheExactBytes) {
    test::Application();
    EXPECT_EQ(DecodedName("plain.asm"), QStringLiteral("plain.asm"));
    EXPECT_EQ(DecodedName("\xE6\xBA\x90.asm"), QStringLiteral("源.asm"));
    EXPECT_EQ(DecodedName("\xD4\xB4\xCE\xC4\xBC\xFE"), QStringLiteral("源文件"));
    EXPECT_TRUE(IsUtf8("\xD4\xB4")); // these two bytes happen to be UTF-8 as well
    EXPECT_FALSE(IsUtf8("\xD4\xB4\xCE\xC4"));
    const QUrl url = LocalFileUrl("/p/\xD4\xB4 x;.asm");
    EXPECT_TRUE(url.isValid());
    EXPECT_EQ(url.toEncoded(), QByteArray("file:///p/%D4%B4%20x%3B.asm"));
}

} // namespace
} // namespace zelt
