// The example projects shipped in examples/ open with the real processor
// list of the installation folder and a copy saves back to the same bytes;
// a new project takes its chip files from the installation folder.
#include "ide/project/model/CProcessorCfg.h"
#include "ide/project/model/CProjectLifecycle.h"
#include "ide/project/model/CProjectMan.h"

#include "tests/TempFolder.h"
#include "common/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zelt;
using zelt::test::ReadFile;
using zelt::test::TempFolder;

// Each .zpj below examples has its whole folder copied into a temp folder, so relative sections
// still resolve and Save never touches the source tree. The project must load as Loaded and have
// an assembly main file. It must also yield assembler arguments, name a processor found in the
// installation's list, and save back to the same bytes.
TEST(ExampleProjects, OpenAndSaveBack) {
    const std::filesystem::path examples = std::filesystem::path(ZELT_SOURCE_DIR) / "examples";
    ASSERT_TRUE(std::filesystem::exists(examples / "Timer" / "Timer.zpj"))
        << "the example projects are missing from " << examples;

    CProcessorCfg processors(std::string(ZELT_DIST_DIR) + "/IDE/");
    ASSERT_TRUE(processors.Load()) << "the installation lacks its processor list";
    int projects = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(examples)) {
        if (entry.path().extension() != ".zpj")
            continue;
        ++projects;
        SCOPED_TRACE(entry.path().string());
        TempFolder copy;
        std::filesystem::copy(entry.path().parent_path(), copy.Path(),
                              std::filesystem::copy_options::recursive);
        const std::string path = copy.Path(entry.path().filename().string());

        CProjectMan project;
        ASSERT_EQ(project.Load(path), ProjectLoadStatus::Loaded);
        ASSERT_NE(project.MainFile(), nullptr);
        EXPECT_EQ(project.MainFile()->Type, kFileTypeAssembly);
        EXPECT_FALSE(project.AssemblerArguments().empty());
        EXPECT_NE(processors.Select(project.ProcessorDesc()), nullptr) << project.ProcessorDesc();
        const std::string original = ReadFile(path);
        ASSERT_TRUE(project.Save());
        EXPECT_EQ(ReadFile(path), original);
    }
    // Guards against the walk finding no project file at all, which would otherwise pass with no
    // checks run.
    EXPECT_GT(projects, 0);
}

TEST(InstallationFolder, NewProjectTakesTheChipFilesOfTheInstallation) {
    const std::string install = std::string(ZELT_DIST_DIR) + "/";
    CProcessorCfg processors(install + "IDE/");
    ASSERT_TRUE(processors.Load() && !processors.Processors().empty())
        << "the installation lacks its processor list";

    TempFolder folder;
    CGlobalSettings settings(folder.Path());
    CProjectMan project;
    // Answers no to every question, fails the test on any message shown, and does nothing for the
    // editor and tree calls.
    struct SilentUi : IProjectUi, IProjectDocuments, IProjectPresentation {
        bool AskYesNo(const std::string&, Icon) override { return false; }
        void ShowMessage(const std::string& text, const std::string&, Icon) override {
            ADD_FAILURE() << text;
        }
        std::string ChooseOpenFile(const std::string&, const std::string&) override { return ""; }
        void CollectEditorMarks() override {}
        void StoreTreeLayout() override {}
        bool IsShownInEditor(const ProjectFile&) override { return false; }
        void CloseDocument(ProjectFile&) override {}
        void RebuildTree() override {}
        void AddTreeFolder(const std::string&) override {}
        void AddFileToTree(ProjectFile&) override {}
        void ExpandTree() override {}
        void UpdateCaption() override {}
    } ui;
    // The current directory is restored right after NewProject, before any assert can return
    // early.
    const auto previous = std::filesystem::current_path();
    CProjectLifecycle lifecycle(project, processors, settings, ui, ui, ui, install);
    // Uses the first processor of the installation's list.
    const std::string chip = processors.Processors().front()->Name();
    const bool created = lifecycle.NewProject(folder.Path(), "Chip", chip);
    std::filesystem::current_path(previous);
    ASSERT_TRUE(created);
    // The chip's .inc file is copied from the installation's INC/IC folder into the new project
    // folder and added to the project. An .lcd file is expected only where the installation has
    // one for that chip.
    ASSERT_TRUE(project.HasFile(folder.Path("Chip/" + chip + ".inc")));
    EXPECT_EQ(ReadFile(folder.Path("Chip/" + chip + ".inc")),
              ReadFile(install + "INC/IC/" + chip + ".inc"));
    if (std::filesystem::exists(install + "INC/LCD/" + chip + ".lcd")) {
        EXPECT_TRUE(project.HasFile(folder.Path("Chip/" + chip + ".lcd")));
    }
}
