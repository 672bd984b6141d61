// The project tree: building from a project, folders, files, the main file,
// drag moves and the layout stored into FileSequence and the file order. The
// item model is checked by QAbstractItemModelTester throughout.
#include "ide/project/model/CProcessorCfg.h"
#include "ide/project/ui/CBuildSettings.h"
#include "ide/project/ui/CFileProperties.h"
#include "ide/project/ui/CProjectTree.h"
#include "ide/settings/CGlobalSettings.h"
#include "tests/ide/project/ui/UiTestSupport.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace zelt {
namespace {

// Every test starts from a fresh temporary folder holding the Timer example, a processor table
// that knows QX107, and that project already open in a tree whose model is under test.
class ProjectTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::Application();
        processors_.LoadFromText(
            "[QX107]\r\nProcessor = ZELTMicro16\r\nRomRange = 0x0000-0x0FFF\r\n");
        projectPath_ = test::CopyTimerExample(dir_.path());
        tree_ = std::make_unique<CProjectTree>(processors_, settings_);
        // In Fatal mode the tester aborts on the first inconsistent model signal, so each test
        // below also checks every insert, move and removal the tree makes.
        tester_ = std::make_unique<QAbstractItemModelTester>(
            &tree_->Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        ASSERT_TRUE(tree_->Lifecycle().OpenProject(projectPath_.toStdString()));
    }

    // EXPECT rather than ASSERT is used, so a failed save still returns the file text for the
    // checks that follow.
    QString SavedProject() {
        EXPECT_TRUE(tree_->Lifecycle().SaveProject());
        return QString::fromUtf8(test::ReadText(projectPath_));
    }

    // Members are built in the order written and destroyed in reverse. `dir_` therefore exists
    // before `settings_` reads its path, and `tester_` goes before the tree whose model it
    // watches.
    QTemporaryDir dir_;
    test::WorkingFolderKeeper workingFolder_;
    CProcessorCfg processors_;
    CGlobalSettings settings_{dir_.path().toStdString() + "/"}; // a private program folder
    QString projectPath_;
    std::unique_ptr<CProjectTree> tree_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

using test::Child;
using test::ChildTexts;
using test::EditText;
using Index = QPersistentModelIndex;

// This returns the brush colour. An item with no ForegroundRole gives an invalid variant, so "not
// main" is checked with isValid rather than by colour.
QColor Foreground(const QModelIndex& index) {
    return index.data(Qt::ForegroundRole).value<QBrush>().color();
}

TEST_F(ProjectTreeTest, ShowsTheProjectWithFoldersFirst) {
    const QModelIndex root = tree_->RootIndex();
    ASSERT_TRUE(root.isValid());
    EXPECT_EQ(root.data().toString(), QStringLiteral("Project Files - Timer.zpj"));
    EXPECT_TRUE(root.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(tree_->isExpanded(root));
    // The root's children here are both folders: "Source File" first, then "Header File".
    EXPECT_EQ(ChildTexts(root),
              (QStringList{QStringLiteral("Source File"), QStringLiteral("Header File")}));
    const QModelIndex timer =
        Child(Child(root, QStringLiteral("Source File")), QStringLiteral("Timer.asm"));
    ASSERT_TRUE(timer.isValid());
    // The main file is drawn in colour (0, 0, 200).
    EXPECT_EQ(Foreground(timer), QColor(0, 0, 200)); // the main file
    EXPECT_TRUE(
        Child(Child(root, QStringLiteral("Header File")), QStringLiteral("QX107.inc")).isValid());

    // Mode 2 shows full paths. Rebuild is needed for the setting to take effect, and the root
    // index is fetched again afterwards.
    settings_.ShowFullPathname = 2;
    tree_->Rebuild();
    const QString full = QFileInfo(projectPath_).absolutePath() + QStringLiteral("/Timer.asm");
    EXPECT_TRUE(Child(Child(tree_->RootIndex(), QStringLiteral("Source File")), full).isValid());
}

TEST_F(ProjectTreeTest, NewFoldersTakeTheSmallestFreeNumber) {
    // Each add goes below the current index, so the root is selected before every call.
    tree_->setCurrentIndex(tree_->RootIndex());
    const Index first = tree_->OnAddFolder(false);
    tree_->setCurrentIndex(tree_->RootIndex());
    tree_->OnAddFolder(false);
    tree_->setCurrentIndex(tree_->RootIndex());
    tree_->OnAddFolder(false);
    EXPECT_EQ(ChildTexts(tree_->RootIndex()),
              (QStringList{QStringLiteral("Source File"), QStringLiteral("Header File"),
                           QStringLiteral("NewFolder1"), QStringLiteral("NewFolder2"),
                           QStringLiteral("NewFolder3")}));
    // The name is trimmed to "Tables", which frees number 1. The next new folder therefore takes
    // NewFolder1 rather than NewFolder4.
    EditText(first, QStringLiteral("  Tables  "));
    EXPECT_EQ(first.data().toString(), QStringLiteral("Tables"));
    tree_->setCurrentIndex(tree_->RootIndex());
    EXPECT_EQ(tree_->OnAddFolder(false).data().toString(), QStringLiteral("NewFolder1"));
    // A name of blanks only is refused, and the folder keeps "Tables".
    EditText(first, QStringLiteral("   "));
    EXPECT_EQ(first.data().toString(), QStringLiteral("Tables"));
}

TEST_F(ProjectTreeTest, DraggedFileChangesFolderAndSavedOrder) {
    const QModelIndex root = tree_->RootIndex();
    // Persistent indexes follow the items through the moves below.
    const Index timer =
        Child(Child(root, QStringLiteral("Source File")), QStringLiteral("Timer.asm"));
    const Index header = Child(root, QStringLiteral("Header File"));
    QString saved = SavedProject();
    EXPECT_LT(saved.indexOf(QStringLiteral("[.\\Timer.asm]")),
              saved.indexOf(QStringLiteral("[.\\QX107.inc]")));

    tree_->setCurrentIndex(header);
    const Index inner = tree_->OnAddFolder(false);
    EditText(inner, QStringLiteral("Src"));
    // The target is a file, so Timer.asm lands in Header File, and the selection follows the moved
    // file.
    ASSERT_TRUE(tree_->MoveItem(
        timer, Child(header, QStringLiteral("QX107.inc")))); // a file target means its folder
    EXPECT_EQ(timer.parent(), header);
    EXPECT_EQ(tree_->currentIndex(), timer);
    ASSERT_TRUE(tree_->MoveItem(timer, inner));
    EXPECT_FALSE(tree_->MoveItem(header, inner)); // not into its own folder
    EXPECT_FALSE(tree_->MoveItem(root, header));  // nor the root anywhere
    saved = SavedProject();
    // A result above 0 means the section exists and does not start the file. Timer.asm still comes
    // first because its folder Src is the first child of Header File.
    EXPECT_GT(saved.indexOf(QStringLiteral("[.\\Timer.asm]")), 0);
    EXPECT_LT(saved.indexOf(QStringLiteral("[.\\Timer.asm]")),
              saved.indexOf(QStringLiteral("[.\\QX107.inc]")));
    EXPECT_TRUE(
        saved.contains(QStringLiteral("[.\\Timer.asm]\r\nFileSequence=.\\Header File\\Src\r\n")));

    // Reopening recreates the nesting.
    ASSERT_TRUE(tree_->Lifecycle().CloseProject());
    ASSERT_TRUE(tree_->Lifecycle().OpenProject(projectPath_.toStdString()));
    const QModelIndex src =
        Child(Child(tree_->RootIndex(), QStringLiteral("Header File")), QStringLiteral("Src"));
    ASSERT_TRUE(src.isValid());
    EXPECT_TRUE(Child(src, QStringLiteral("Timer.asm")).isValid());
    // Folders come before files, so Src is listed ahead of QX107.inc.
    EXPECT_EQ(ChildTexts(Child(tree_->RootIndex(), QStringLiteral("Header File"))).first(),
              QStringLiteral("Src"));
}

TEST_F(ProjectTreeTest, RemovedFolderTakesItsFilesOutOfTheProject) {
    tree_->setCurrentIndex(Child(tree_->RootIndex(), QStringLiteral("Source File")));
    // Removing a folder also removes its files: the project keeps only QX107.inc, and the save has
    // no Timer.asm section.
    tree_->OnRemoveFolder(false);
    EXPECT_EQ(ChildTexts(tree_->RootIndex()), QStringList{QStringLiteral("Header File")});
    const QString saved = SavedProject();
    EXPECT_FALSE(saved.contains(QStringLiteral("Timer.asm")));
    EXPECT_TRUE(saved.contains(QStringLiteral("[.\\QX107.inc]")));
    EXPECT_EQ(tree_->Project().Files().size(), 1u);
}

TEST_F(ProjectTreeTest, AddedFilesLandBelowTheRootAndDuplicatesAreListed) {
    const QString extra = dir_.path() + QStringLiteral("/Timer/Extra.asm");
    test::WriteText(extra, "nop\n");
    QString message;
    // This answers the next message box with Ok and captures its text, which lists the names
    // refused as duplicates.
    test::AnswerNextMessageBox(QMessageBox::Ok, &message);
    tree_->AddFilePaths(
        {extra, QFileInfo(projectPath_).absolutePath() + QStringLiteral("/Timer.asm")});
    EXPECT_TRUE(message.contains(QStringLiteral("already exists")));
    EXPECT_TRUE(message.contains(QStringLiteral("Timer.asm")));
    EXPECT_TRUE(Child(tree_->RootIndex(), QStringLiteral("Extra.asm")).isValid());
    // Two files plus Extra.asm make three. The second path was already in the project, so it is
    // not added twice.
    EXPECT_EQ(tree_->Project().Files().size(), 3u);
    // A file at the root is stored with FileSequence ".".
    EXPECT_TRUE(SavedProject().contains(QStringLiteral("[.\\Extra.asm]\r\nFileSequence=.\r\n")));
}

TEST_F(ProjectTreeTest, SetActiveAndFileProperties) {
    const QModelIndex root = tree_->RootIndex();
    const QModelIndex include =
        Child(Child(root, QStringLiteral("Header File")), QStringLiteral("QX107.inc"));
    tree_->setCurrentIndex(include);
    tree_->OnFileProperty();
    CFileProperties* properties = tree_->PropertiesWindow();
    ASSERT_NE(properties, nullptr);
    // While locked, the window shows whichever file is selected instead of staying on the first
    // one.
    properties->SetLocked(true);
    EXPECT_TRUE(properties->FileNameText().endsWith(QStringLiteral("QX107.inc")));
    EXPECT_TRUE(properties->FileSizeText().endsWith(QStringLiteral(" Bytes")));
    EXPECT_EQ(properties->TypeIndex(), 3); // include head file
    EXPECT_FALSE(properties->MainFileChecked());

    // OnSetActive makes the selected file the main one, so the include file turns blue, and the
    // open properties window shows it checked.
    tree_->OnSetActive();
    EXPECT_EQ(tree_->Project().MainFile(), tree_->FileAt(include));
    EXPECT_EQ(Foreground(include), QColor(0, 0, 200));
    EXPECT_TRUE(properties->MainFileChecked());

    // A locked window follows the selection.
    const QModelIndex timer =
        Child(Child(root, QStringLiteral("Source File")), QStringLiteral("Timer.asm"));
    EXPECT_FALSE(timer.data(Qt::ForegroundRole).isValid()); // no longer the main file
    tree_->setCurrentIndex(timer);
    EXPECT_TRUE(properties->FileNameText().endsWith(QStringLiteral("Timer.asm")));
    EXPECT_EQ(properties->TypeIndex(), 2);

    // Set Active on a folder leaves the project without a main file.
    tree_->setCurrentIndex(Child(root, QStringLiteral("Header File")));
    // With a folder selected, OnSetActive clears the main file instead of choosing one.
    tree_->OnSetActive();
    EXPECT_EQ(tree_->Project().MainFile(), nullptr);
    properties->close();
}

// Adding, renaming, moving and removing rows, by command and by key, then
// closing and reopening: the item model tester checks every change, and the
// project holds the arrangement at once, without a save in between.
TEST_F(ProjectTreeTest, ArrangingKeepsTheModelAndTheProjectInStep) {
    const QString extra = dir_.path() + QStringLiteral("/Timer/Extra.asm");
    test::WriteText(extra, "nop\n");
    tree_->AddFilePaths({extra});
    const Index file = Child(tree_->RootIndex(), QStringLiteral("Extra.asm"));
    ASSERT_TRUE(file.isValid());

    tree_->setCurrentIndex(tree_->RootIndex());
    // Lib goes under the root, and Inner under Lib.
    const Index lib = tree_->OnAddFolder(false);
    EditText(lib, QStringLiteral("Lib"));
    tree_->setCurrentIndex(lib);
    const Index inner = tree_->OnAddFolder(false);
    EditText(inner, QStringLiteral("Inner"));
    ASSERT_TRUE(tree_->MoveItem(file, inner));
    const Index header = Child(tree_->RootIndex(), QStringLiteral("Header File"));
    ASSERT_TRUE(tree_->MoveItem(lib, header));
    EXPECT_FALSE(tree_->MoveItem(header, inner)); // below itself
    // The file's FileSequence already names the whole new chain, before any save.
    EXPECT_EQ(tree_->FileAt(file)->FileSequence, ".\\Header File\\Lib\\Inner");
    // The folder Lib comes before the file QX107.inc.
    EXPECT_EQ(ChildTexts(header),
              (QStringList{QStringLiteral("Lib"), QStringLiteral("QX107.inc")}));
    EXPECT_TRUE(tree_->Project().HasUnsavedChanges());

    // Delete on a selected file asks, then the file leaves the project.
    tree_->clearSelection();
    tree_->setCurrentIndex(file);
    test::AnswerNextMessageBox(QMessageBox::Yes);
    QTest::keyClick(tree_.get(), Qt::Key_Delete);
    // The row is gone, so its persistent index is invalid.
    EXPECT_FALSE(file.isValid());
    EXPECT_FALSE(tree_->Project().HasFile(extra.toStdString()));

    tree_->setCurrentIndex(Child(tree_->RootIndex(), QStringLiteral("Source File")));
    tree_->OnRemoveFolder(false);
    EXPECT_EQ(tree_->Project().Files().size(), 1u);
    // Timer.asm, the main file, went out with Source File, which leaves no main file.
    EXPECT_EQ(tree_->Project().MainFile(), nullptr);

    ASSERT_TRUE(tree_->Lifecycle().CloseProject());
    // Closing empties the model.
    EXPECT_EQ(tree_->model()->rowCount(), 0);
    ASSERT_TRUE(tree_->Lifecycle().OpenProject(projectPath_.toStdString()));
    // Source File is missing after reopening, so the arrangement reached the disk before
    // reopening. Lib and Inner, now empty, were not stored.
    EXPECT_EQ(ChildTexts(tree_->RootIndex()), QStringList{QStringLiteral("Header File")});
    EXPECT_FALSE(
        Child(Child(tree_->RootIndex(), QStringLiteral("Header File")), QStringLiteral("Lib"))
            .isValid());
}

TEST(BuildSettingsDialog, ListsAndOutputName) {
    test::Application();
    struct Case {
        const char* text;
        std::vector<std::string> items;
    };
    // Items split at ";" and empty items are dropped. Tracing " a ; b;;c  ;" gives " a", "b", "c",
    // while "" and ";;" give nothing.
    const Case cases[] = {
        {"C:\\inc;D:\\lib;", {"C:\\inc", "D:\\lib"}},
        {" a ; b;;c  ;", {" a", "b", "c"}},
        {"", {}},
        {";;", {}},
        {"DEBUG", {"DEBUG"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBuildSettings::SplitList(QString::fromUtf8(c.text)), c.items) << c.text;

    CProjectMan project;
    project.Include = {"/inc", "/lib"};
    project.Define = {"DEBUG"};
    project.MessageLevel = 1;
    CBuildSettings dialog(project);
    // The lists are shown joined by ";" with a trailing ";".
    EXPECT_EQ(dialog.IncludeEdit()->text(), QStringLiteral("/inc;/lib;"));
    // MessageLevel 1 selects entry 1 of the level list.
    EXPECT_EQ(dialog.LevelList()->currentIndex(), 1);
    // The backslash is dropped while typing, and the text stops at 12 characters.
    QTest::keyClicks(dialog.OutputEdit(), QStringLiteral("ab\\cdefghijklmnop"));
    EXPECT_EQ(dialog.OutputEdit()->text(),
              QStringLiteral("abcdefghijkl")); // no backslash, 12 characters
    dialog.AppendIncludeFolder(QStringLiteral("/more"));
    dialog.MacroEdit()->setText(QStringLiteral("A; B ;"));
    dialog.LevelList()->setCurrentIndex(2);
    dialog.MemoryDumpBox()->setChecked(true);
    // Accepting writes the dialog back into the project: "A; B ;" becomes the two defines "A" and
    // "B".
    dialog.accept();
    EXPECT_EQ(project.Include, (std::vector<std::string>{"/inc", "/lib", "/more"}));
    EXPECT_EQ(project.Define, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(project.OutputName(), "abcdefghijkl");
    EXPECT_EQ(project.MessageLevel, 2);
    // A checked memory-dump box is stored as MemDump 1.
    EXPECT_EQ(project.MemDump, 1);
}

} // namespace
} // namespace zelt
