/*
 * Checks CProjectLifecycle, which creates, opens, saves and closes a CProjectMan project. It
 * reaches the user, the editor documents and the project tree through three interfaces, all played
 * here by one ScriptedUi. The tests read what the calls leave behind: the order of UI calls in the
 * log, the exact questions and messages, and the bytes written to project files. They also check
 * the processor selected in CProcessorCfg, the recent-project list in CGlobalSettings and the
 * working directory.
 */
#include "ide/project/model/CProjectLifecycle.h"

#include "tests/TempFolder.h"
#include "common/Paths.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <set>

using namespace zelt;
using zelt::test::ReadFile;
using zelt::test::TempFolder;

namespace {

// Answers questions from a script (No when it runs out) and records every
// call in order: the questions, the documents and the tree alike.
class ScriptedUi : public IProjectUi, public IProjectDocuments, public IProjectPresentation {
public:
    bool AskYesNo(const std::string& text, Icon) override {
        // The exact question text is kept so tests can compare its wording, such as the overwrite
        // and close prompts.
        questions.push_back(text);
        log.push_back("ask");
        const bool answer = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    }
    void ShowMessage(const std::string& text, const std::string& caption, Icon) override {
        // Caption and text are joined as "caption: text", so a "Warning" caption over the text
        // "Warning:  Master file not found." gives the doubled prefix one test expects.
        messages.push_back(caption.empty() ? text : caption + ": " + text);
        log.push_back("message");
    }
    std::string ChooseOpenFile(const std::string& title, const std::string& filter) override {
        log.push_back("choose " + title + " " + filter);
        return chosenFile;
    }
    void CollectEditorMarks() override { log.push_back("collect"); }
    void StoreTreeLayout() override { log.push_back("layout"); }
    bool IsShownInEditor(const ProjectFile& file) override {
        // Files are matched by name alone, so tests fill shown and open with names such as
        // "main.asm", not full paths.
        return shown.count(FileNamePart(file.Path)) != 0;
    }
    void CloseDocument(ProjectFile& file) override {
        // Only a file listed in open is closed and logged. ScrollLine=77 then appears in a saved
        // project file only if that document was closed before the project was written.
        if (open.erase(FileNamePart(file.Path)) == 0)
            return;
        log.push_back("close " + FileNamePart(file.Path));
        file.ScrollLine = 77; // the document stores its state as it goes
    }
    void RebuildTree() override { log.push_back("rebuild"); }
    void AddTreeFolder(const std::string& name) override { log.push_back("folder " + name); }
    void AddFileToTree(ProjectFile& file) override {
        log.push_back("file " + FileNamePart(file.Path) + " in " + file.FileSequence);
    }
    void ExpandTree() override { log.push_back("expand"); }
    void UpdateCaption() override { log.push_back("caption"); }

    std::deque<bool> answers;
    std::vector<std::string> questions;
    std::vector<std::string> messages;
    std::vector<std::string> log;
    std::set<std::string> shown;
    std::set<std::string> open; // files with a document, shown or not
    std::string chosenFile;
};

class LifecycleTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so folder exists before its paths are taken, and
    // lifecycle comes after the project, processors, settings and ui it is given. Settings and
    // processors share the IDE/ subfolder, and chip files are copied from install/.
    LifecycleTest()
        : settings(folder.Path("IDE/")), processors(folder.Path("IDE/")),
          lifecycle(project, processors, settings, ui, ui, ui, folder.Path("install")) {}

    void SetUp() override {
        // Creating or opening a project changes the working directory, which some tests check;
        // TearDown restores the saved one so it does not carry into the next test.
        previousDirectory = std::filesystem::current_path();
        folder.Write("install/INC/IC/QX101.inc", "QX101 registers\n");
        folder.Write("install/INC/LCD/QX101.lcd", "QX101 segments\n");
        // Only QX101 gets chip files in install/INC, so only a QX101 project copies any; QX202 has
        // none.
        processors.LoadFromText(
            "[QX101]\nProcessor = ZELTMicro16C\n[QX202]\nProcessor = ZELTMicro16\n");
        mainAsm = folder.Write("work/Old/main.asm", "\tnop\n");
        // The old project selects QX202 and names main.asm as its main file, with Opened=1.
        oldProject =
            folder.Write("work/Old/Old.zpj", "[Settings]\r\nProcessorDesc=QX202\r\n"
                                             "[.\\main.asm]\r\nOpened=1\r\nIsMainEntrance=1\r\n");
    }

    void TearDown() override { std::filesystem::current_path(previousDirectory); }

    void OpenOldProject() {
        ASSERT_TRUE(lifecycle.OpenProject(oldProject));
        // The log is cleared so each test sees only the calls its own steps cause.
        ui.log.clear();
    }

    TempFolder folder;
    CGlobalSettings settings;
    CProcessorCfg processors;
    CProjectMan project;
    ScriptedUi ui;
    CProjectLifecycle lifecycle;
    std::filesystem::path previousDirectory;
    std::string mainAsm;
    std::string oldProject;
};

} // namespace

TEST_F(LifecycleTest, NewProjectCopiesTheChipFiles) {
    // The new project gets its own folder, work/Timer/, with the chip's .inc and .lcd copied in
    // and filed under Header File and Source File. It also gets a written project file, QX101
    // selected, a first entry in the recent list, and its folder as the working directory.
    ASSERT_TRUE(lifecycle.NewProject(folder.Path("work"), "Timer", "QX101"));
    const std::string dir = folder.Path("work/Timer/");
    EXPECT_EQ(project.ProjectFilePath(), dir + "Timer.zpj");
    EXPECT_EQ(ReadFile(dir + "QX101.inc"), "QX101 registers\n");
    EXPECT_EQ(ReadFile(dir + "QX101.lcd"), "QX101 segments\n");
    EXPECT_EQ(ReadFile(dir + "Timer.zpj"),
              "; ZELTM16 Project File\r\n\r\n[Settings]\r\nProcessorDesc=QX101\r\nOutputName=\r\n"
              "MessageLevel=0\r\nMemDump=0\r\nHighVoltage=0\r\n\r\n\r\n\r\n\r\n"
              "[.\\QX101.inc]\r\nFileSequence=.\\Header "
              "File\r\nOpened=0\r\nScrollLine=0\r\nIsMainEntrance=0\r\n\r\n"
              "[.\\QX101.lcd]\r\nFileSequence=.\\Source "
              "File\r\nOpened=0\r\nScrollLine=0\r\nIsMainEntrance=0\r\n\r\n");
    EXPECT_EQ(ui.log,
              (std::vector<std::string>{"caption", "rebuild", "folder Source File",
                                        "folder Header File", "file QX101.inc in .\\Header File",
                                        "file QX101.lcd in .\\Source File", "expand"}));
    ASSERT_NE(processors.Selected(), nullptr);
    EXPECT_EQ(processors.Selected()->Name(), "QX101");
    ASSERT_FALSE(settings.LastProjects.empty());
    EXPECT_EQ(settings.LastProjects[0].Path, dir + "Timer.zpj");
    EXPECT_EQ(std::filesystem::current_path().string() + "/", dir);
    EXPECT_EQ(lifecycle.CaptionText(), dir + "Timer.zpj [QX101]");
}

TEST_F(LifecycleTest, NewProjectWithoutChipFilesAndWithAFolderTypedWithoutSeparator) {
    // A name already ending in .zpj is not extended, yet the folder takes the whole name:
    // Bare.zpj/Bare.zpj. QX202 has no chip files, so the project stays empty and nothing is
    // reported.
    ASSERT_TRUE(lifecycle.NewProject(folder.Path("work"), "Bare.zpj", "QX202"));
    EXPECT_EQ(project.ProjectFilePath(), folder.Path("work/Bare.zpj/Bare.zpj"));
    EXPECT_TRUE(project.Files().empty());
    EXPECT_TRUE(ui.messages.empty());

    CProjectMan other;
    ScriptedUi otherUi;
    // A second lifecycle with its own project and UI shares processors and settings; the plain
    // name Plain gets its own folder and .zpj file.
    CProjectLifecycle second(other, processors, settings, otherUi, otherUi, otherUi,
                             folder.Path("install"));
    ASSERT_TRUE(second.NewProject(folder.Path("work"), "Plain", "QX202"));
    EXPECT_EQ(other.ProjectFilePath(), folder.Path("work/Plain/Plain.zpj"));
}

TEST_F(LifecycleTest, NewProjectAsksBeforeOverwriting) {
    const std::string existing = folder.Write("work/Timer/Timer.zpj", "keep me");
    ui.answers = {false};
    EXPECT_FALSE(lifecycle.NewProject(folder.Path("work/"), "Timer", "QX101"));
    EXPECT_EQ(ReadFile(existing), "keep me");
    EXPECT_FALSE(project.IsOpen());
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0],
              existing +
                  "\r\n\r\n\nProject file already exists, Would like to overwrite the file?\r\n");

    ui.answers = {true};
    EXPECT_TRUE(lifecycle.NewProject(folder.Path("work/"), "Timer", "QX101"));
    EXPECT_NE(ReadFile(existing), "keep me");
}

TEST_F(LifecycleTest, NewProjectReportsAFolderItCannotCreate) {
    // A plain file where work/blocker/ should be a folder makes creating the project folder fail;
    // the message gives that folder with its trailing separator.
    folder.Write("work/blocker", "a file where the folder should go");
    EXPECT_FALSE(lifecycle.NewProject(folder.Path("work/blocker/"), "Timer", "QX101"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0],
              "Failed to create directory: \r\n\r\n" + folder.Path("work/blocker/Timer/"));
    EXPECT_FALSE(project.IsOpen());
}

TEST_F(LifecycleTest, NewProjectThatCannotBeWrittenIsNotOpened) {
    // A folder already named Timer.zpj lets the overwrite question come up, and after Yes the
    // write fails. The project stays closed and the recent list stays empty.
    std::filesystem::create_directories(folder.Path("work/Timer/Timer.zpj"));
    ui.answers = {true};
    EXPECT_FALSE(lifecycle.NewProject(folder.Path("work/"), "Timer", "QX101"));
    EXPECT_FALSE(project.IsOpen());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].starts_with("The project file could not be saved:\r\n" +
                                           folder.Path("work/Timer/Timer.zpj")))
        << ui.messages[0];
    EXPECT_TRUE(settings.LastProjects.empty());
}

TEST_F(LifecycleTest, NewProjectWhileAProjectIsOpen) {
    OpenOldProject();
    // main.asm has a document but is not shown in an editor.
    ui.open = {"main.asm"};

    ui.answers = {false};
    EXPECT_FALSE(lifecycle.NewProject(folder.Path("work/"), "Timer", "QX101"));
    EXPECT_EQ(project.ProjectFilePath(), oldProject);
    EXPECT_EQ(ui.questions.back(), "Close current project?    \r\n\r\n" + oldProject);

    // Yes closes the old project with its editors before the new one starts.
    ui.answers = {true};
    // With Yes and main.asm now shown, the old project is written with Opened=1 and ScrollLine=77.
    // So its document was closed and its state stored before the old file was saved.
    ui.shown = {"main.asm"};
    ASSERT_TRUE(lifecycle.NewProject(folder.Path("work/"), "Timer", "QX101"));
    EXPECT_EQ(project.ProjectFilePath(), folder.Path("work/Timer/Timer.zpj"));
    const std::string old = ReadFile(oldProject);
    EXPECT_NE(old.find("Opened=1\r\nScrollLine=77\r\n"), std::string::npos);
    EXPECT_NE(std::find(ui.log.begin(), ui.log.end(), "close main.asm"), ui.log.end());
}

TEST_F(LifecycleTest, OpenProject) {
    // Opening logs only the caption and a tree rebuild, selects the project's processor QX202,
    // puts the file first in the recent list and moves into its folder.
    ASSERT_TRUE(lifecycle.OpenProject(oldProject));
    EXPECT_EQ(ui.log, (std::vector<std::string>{"caption", "rebuild"}));
    EXPECT_EQ(project.MainFile()->Path, mainAsm);
    EXPECT_EQ(project.Files()[0]->Opened, 1) << "the tree opens it and clears the flag";
    ASSERT_NE(processors.Selected(), nullptr);
    EXPECT_EQ(processors.Selected()->Name(), "QX202");
    EXPECT_EQ(settings.LastProjects.at(0).Path, oldProject);
    EXPECT_EQ(std::filesystem::current_path().string() + "/", folder.Path("work/Old/"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LifecycleTest, OpenAnotherProjectAnsweringNoChangesNothing) {
    OpenOldProject();
    const std::string other = folder.Write("work/New/New.zpj", "[Settings]\r\n");
    const std::string before = ReadFile(oldProject);
    ui.answers = {false};
    // After No, OpenProject still returns true but changes nothing: only the question is logged
    // and the old file is not rewritten.
    EXPECT_TRUE(lifecycle.OpenProject(other));
    EXPECT_EQ(project.ProjectFilePath(), oldProject);
    EXPECT_EQ(ui.log, (std::vector<std::string>{"ask"}));
    EXPECT_EQ(ReadFile(oldProject), before);
    EXPECT_EQ(ui.questions.back(),
              "Close current project:\r\n\r\n  " + oldProject +
                  "    \r\n\r\n and open the following project?    \r\n\r\n  " + other);

    ui.answers = {true};
    ui.shown = {"main.asm"};
    EXPECT_TRUE(lifecycle.OpenProject(other));
    EXPECT_EQ(project.ProjectFilePath(), other);
    // New.zpj names no main file, so opening it warns; the old project, closed with main.asm
    // shown, is saved with Opened=1.
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Warning: Warning:  Master file not found."}));
    EXPECT_NE(ReadFile(oldProject).find("Opened=1"), std::string::npos);
}

TEST_F(LifecycleTest, OpenFailures) {
    const std::string missing = folder.Path("work/none.zpj");
    EXPECT_FALSE(lifecycle.OpenProject(missing));
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"File does not exist: \r\n" + missing}));

    // What the file is, when it is not one to read, follows the failure.
    ui.messages.clear();
    const std::string unreadable = folder.Path("work/dir.zpj");
    // A folder named dir.zpj exists but is no regular file, so opening fails and the message adds
    // why the path was not read.
    std::filesystem::create_directories(unreadable);
    EXPECT_FALSE(lifecycle.OpenProject(unreadable));
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Open File failed. \r\n" + unreadable +
                                                     ".\r\n" + unreadable +
                                                     " was not read: it is a folder, not a regular "
                                                     "file."}));
    EXPECT_FALSE(project.IsOpen());
}

TEST_F(LifecycleTest, OpenWithTheDialog) {
    // chosenFile is still unset, so no project opens; the title and filter handed to
    // ChooseOpenFile are logged.
    EXPECT_FALSE(lifecycle.OpenProjectWithDialog());
    EXPECT_EQ(ui.log,
              (std::vector<std::string>{"choose Open Project... ZELTM16 Project File|*.zpj|"}));
    ui.chosenFile = oldProject;
    EXPECT_TRUE(lifecycle.OpenProjectWithDialog());
    EXPECT_EQ(project.ProjectFilePath(), oldProject);
}

TEST_F(LifecycleTest, SaveProjectCollectsThenWrites) {
    EXPECT_FALSE(lifecycle.SaveProject()) << "nothing to save without a project";
    OpenOldProject();
    project.Files()[0]->Bookmarks[4] = 4;
    ASSERT_TRUE(lifecycle.SaveProject());
    // Saving first collects marks from the documents, then stores the tree layout, then writes. A
    // bookmark set on the file directly reaches the file as Bookmark=4.
    EXPECT_EQ(ui.log, (std::vector<std::string>{"collect", "layout"}));
    EXPECT_NE(ReadFile(oldProject).find("Bookmark=4\r\n"), std::string::npos);

    // A project that cannot be written says so.
    std::filesystem::remove_all(folder.Path("work/Old"));
    EXPECT_FALSE(lifecycle.SaveProject());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].starts_with("The project file could not be saved:\r\n" + oldProject))
        << ui.messages[0];
}

TEST_F(LifecycleTest, CloseProjectClosesDocumentsAndRemembersThem) {
    OpenOldProject();
    const std::string asm2 = folder.Write("work/Old/b.asm", "\tnop\n");
    ASSERT_NE(project.AddFile(asm2), nullptr);
    project.Files()[0]->Opened = 0;
    ui.open = {"main.asm", "b.asm"};
    ui.shown = {"b.asm"};

    // Closing stores the tree layout, closes each open document in file order and rebuilds the
    // tree. Opened in the saved file follows what was shown at close time: main.asm, not shown,
    // gets 0 although it had a document, and b.asm gets 1. Both carry ScrollLine=77 from their
    // close.
    ASSERT_TRUE(lifecycle.CloseProject());
    EXPECT_FALSE(project.IsOpen());
    EXPECT_EQ(ui.log,
              (std::vector<std::string>{"layout", "close main.asm", "close b.asm", "rebuild"}));
    const std::string saved = ReadFile(oldProject);
    EXPECT_NE(saved.find("[.\\main.asm]\r\nFileSequence=\r\nOpened=0\r\nScrollLine=77\r\n"),
              std::string::npos);
    EXPECT_NE(saved.find("[.\\b.asm]\r\nFileSequence=\r\nOpened=1\r\nScrollLine=77\r\n"),
              std::string::npos);

    ui.log.clear();
    // With no project open, closing again succeeds without any UI call.
    EXPECT_TRUE(lifecycle.CloseProject());
    EXPECT_TRUE(ui.log.empty());
}

// A project saved while its files are open, then lost with the IDE (a
// crash), opens them again.
TEST_F(LifecycleTest, SaveProjectRecordsWhichFilesAreOpen) {
    OpenOldProject();
    const std::string asm2 = folder.Write("work/Old/b.asm", "\tnop\n");
    ASSERT_NE(project.AddFile(asm2), nullptr);
    project.Files()[0]->Opened = 0; // as the tree leaves it once it opened the file
    ui.shown = {"main.asm"};
    // Opened is written from what the editor shows when saving, not from the flag. main.asm,
    // shown, gets 1 although its flag is 0, and b.asm, not shown, gets 0.
    ASSERT_TRUE(lifecycle.SaveProject());
    const std::string saved = ReadFile(oldProject);
    EXPECT_NE(saved.find("[.\\main.asm]\r\nFileSequence=\r\nOpened=1\r\n"), std::string::npos)
        << saved;
    EXPECT_NE(saved.find("[.\\b.asm]\r\nFileSequence=\r\nOpened=0\r\n"), std::string::npos)
        << saved;
}

TEST_F(LifecycleTest, ProjectSettingStep) {
    OpenOldProject();
    // QX202, the project's processor, is in the list, so the call returns 1. An unknown
    // description gives 0 and is replaced by the first processor, QX101, which is also selected.
    // With no processors at all the call returns -1.
    EXPECT_EQ(lifecycle.BeginProjectSetting(), 1);
    project.SetProcessorDesc("qx999");
    EXPECT_EQ(lifecycle.BeginProjectSetting(), 0);
    EXPECT_EQ(project.ProcessorDesc(), "QX101") << "stored as the dialog opens";
    EXPECT_EQ(processors.Selected()->Name(), "QX101");

    // ApplyProcessor with a known name stores it and shows it in brackets in the caption; an
    // unknown name leaves the caption as the path alone.
    lifecycle.ApplyProcessor("QX202");
    EXPECT_EQ(project.ProcessorDesc(), "QX202");
    EXPECT_EQ(lifecycle.CaptionText(), oldProject + " [QX202]");
    lifecycle.ApplyProcessor("Unknown");
    EXPECT_EQ(lifecycle.CaptionText(), oldProject);

    CProcessorCfg none("/nonexistent/");
    CProjectLifecycle empty(project, none, settings, ui, ui, ui, folder.Path("install"));
    EXPECT_EQ(empty.BeginProjectSetting(), -1);
}

// Blank-only input counts as missing, and the name is trimmed in place. The name is checked before
// the path, so two empty inputs report only the name.
TEST(NewProjectInput, NameAndPathAreRequired) {
    const struct {
        const char* name;
        const char* path;
        const char* message;
        const char* trimmedName;
    } cases[] = {
        {"Timer", "/home/dev/", "", "Timer"},        {"  Timer", "\t/work/", "", "Timer"},
        {"", "/home/dev/", "No Project Name", ""},   {"   ", "/home/dev/", "No Project Name", ""},
        {"Timer", "  ", "No Project Path", "Timer"}, {"", "", "No Project Name", ""},
    };
    for (const auto& c : cases) {
        std::string name = c.name;
        std::string path = c.path;
        EXPECT_EQ(CProjectLifecycle::CheckNewProjectInput(name, path), c.message)
            << c.name << "|" << c.path;
        EXPECT_EQ(name, c.trimmedName);
    }
}

// A project file with lines the reader did not understand is replaced only
// when the user agrees, and its original stays beside it; with no change
// there is nothing to ask and nothing is written.
TEST_F(LifecycleTest, AFileWithUnreadLinesIsReplacedOnlyWhenTheUserAgrees) {
    const std::string original =
        "; my notes about this board\r\n[Settings]\r\nProcessorDesc=QX202\r\n"
        "[.\\main.asm]\r\nOpened=0\r\nIsMainEntrance=1\r\n";
    folder.Write("work/Old/Old.zpj", original);
    const std::string extra = folder.Write("work/Old/extra.asm", "\tnop\n");

    ASSERT_TRUE(lifecycle.OpenProject(oldProject));
    ASSERT_TRUE(lifecycle.CloseProject());
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(ReadFile(oldProject), original);

    ASSERT_TRUE(lifecycle.OpenProject(oldProject));
    project.AddFile(extra);
    ui.answers = {false};
    // Declining makes CloseProject return false; the question names both the project file and the
    // .bak it would keep, and neither file changes.
    EXPECT_FALSE(lifecycle.CloseProject());
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_NE(ui.questions[0].find(oldProject), std::string::npos) << ui.questions[0];
    EXPECT_NE(ui.questions[0].find(oldProject + ".bak"), std::string::npos) << ui.questions[0];
    EXPECT_EQ(ReadFile(oldProject), original);
    EXPECT_FALSE(std::filesystem::exists(oldProject + ".bak"));
    EXPECT_TRUE(ui.messages.empty());

    ASSERT_TRUE(lifecycle.OpenProject(oldProject));
    project.AddFile(extra);
    ui.answers = {true};
    // Agreeing copies the original to the .bak beside it and writes the new project, now listing
    // extra.asm.
    EXPECT_TRUE(lifecycle.SaveProject());
    EXPECT_EQ(ReadFile(oldProject + ".bak"), original);
    EXPECT_NE(ReadFile(oldProject).find("[.\\extra.asm]"), std::string::npos);
    EXPECT_EQ(ui.questions.size(), 2u);
    ASSERT_TRUE(lifecycle.CloseProject()); // written by this program now: no further question
    EXPECT_EQ(ui.questions.size(), 2u);
}
